import type { SpriteFrameGroup } from '../../shared/types/assets';

export interface NamedFrame {
  id: string;
  name: string;
}

// A final ".png" is an extension; a final ".3" is the frame number itself (walk.3),
// which "." as a separator must keep.
const FINAL_EXTENSION = /\.(?!\d+$)[^.]*$/;
const NUMBERED_NAME = /^(.*?)([_\-.\s]*)(\d+)$/;
const TRAILING_SEPARATORS = /[_\-.\s]+$/;
const TRAILING_SEPARATORS_AND_DIGITS = /[_\-.\s\d]+$/;
const SEPARATOR_RUNS = /[_\-.\s]+/;

// Digits compare as numbers (run_2 before run_10); case and accents do not count.
const naturalOrder = new Intl.Collator(undefined, { numeric: true, sensitivity: 'base' });

function numberedStem(name: string): string | null {
  const match = NUMBERED_NAME.exec(name.replace(FINAL_EXTENSION, ''));
  if (!match || match[1] === '') return null;
  return match[1];
}

// "player_walk_0.png" gives "Walk": the last word before the number, capitalised.
function groupName(frameName: string): string {
  const base = frameName.replace(FINAL_EXTENSION, '').replace(TRAILING_SEPARATORS_AND_DIGITS, '');
  const pieces = base.split(SEPARATOR_RUNS).filter((piece) => piece !== '');
  const word = pieces.length > 0 ? pieces[pieces.length - 1] : 'Animation';
  return word.charAt(0).toUpperCase() + word.slice(1);
}

/**
 * Groups frames named like a numbered sequence (walk_1, walk_2, ...) so each group
 * can become a clip. Only stems shared by at least two frames form a group.
 */
export function groupSpriteFramesByNamingPattern(frames: readonly NamedFrame[]): SpriteFrameGroup[] {
  const byStem = new Map<string, NamedFrame[]>();
  for (const frame of frames) {
    const stem = numberedStem(frame.name);
    if (stem === null) continue;
    const key = stem.replace(TRAILING_SEPARATORS, '').toLowerCase();
    const members = byStem.get(key);
    if (members) members.push(frame);
    else byStem.set(key, [frame]);
  }

  const groups: SpriteFrameGroup[] = [];
  for (const members of byStem.values()) {
    if (members.length < 2) continue;
    const sorted = members.slice().sort((a, b) => naturalOrder.compare(a.name, b.name));
    groups.push({ name: groupName(members[0].name), frameIds: sorted.map((frame) => frame.id) });
  }
  return groups.sort((a, b) => naturalOrder.compare(a.name, b.name));
}
