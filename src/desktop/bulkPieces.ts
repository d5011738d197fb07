// Splitting a project document into its assets and the rest, and joining it
// again, for the loopback channel: a 50 MB document is mostly its `assets`,
// which travel as frames of their own (bulkFrames.ts).
import { isRecord } from '../shared/utils/records';

/** A value with the assets of one of its records taken out, and where they came from. */
export interface DetachedAssets {
  /** The value with that record's `assets` emptied (a shallow copy along the path). */
  shell: unknown;
  /** Keys from the value to the record that held the assets ([] for the value itself). */
  holder: string[] | null;
  assets: unknown[];
}

/**
 * Finds the assets of a project document given as the value itself, or as one of its members
 * (`{ projectPath, project }`, an opened project's `{ path, project }`). Anything else has none.
 * The rule is the host's: the value's own `assets` (when it has that member, nothing else), else
 * those of its first member, in the order of the member names, that is a record with a list.
 */
export function detachAssets(value: unknown): DetachedAssets {
  if (!isRecord(value)) return { shell: value, holder: null, assets: [] };
  if ('assets' in value) {
    return Array.isArray(value.assets)
      ? { shell: { ...value, assets: [] }, holder: [], assets: value.assets }
      : { shell: value, holder: null, assets: [] };
  }
  for (const key of Object.keys(value).sort(byCodeUnits)) {
    const member = value[key];
    if (isRecord(member) && Array.isArray(member.assets)) {
      return { shell: { ...value, [key]: { ...member, assets: [] } }, holder: [key], assets: member.assets };
    }
  }
  return { shell: value, holder: null, assets: [] };
}

function byCodeUnits(a: string, b: string): number {
  return a < b ? -1 : a > b ? 1 : 0;
}

/** Puts the assets back where `detachAssets` took them from (in place on the shell). */
export function attachAssets(shell: unknown, holder: string[] | null, assets: unknown[]): unknown {
  if (holder === null) return shell;
  let record = shell as Record<string, unknown>;
  for (const key of holder) record = record[key] as Record<string, unknown>;
  record.assets = assets;
  return shell;
}

// The host answers an asset it made from one the call sent with a reference to the call's asset
// at that index and the members that differ ("$with") or are gone ("$without"), instead of
// sending its data URL back.
const SAME_AS_REQUEST = '$sameAsRequest';
const WITH = '$with';
const WITHOUT = '$without';

function referredAsset(reference: Record<string, unknown>, sent: unknown[]): unknown {
  const index = reference[SAME_AS_REQUEST];
  const base = typeof index === 'number' && Number.isInteger(index) ? sent[index] : undefined;
  const changes = reference[WITH] ?? {};
  const gone = reference[WITHOUT] ?? [];
  if (!isRecord(base) || !isRecord(changes) || !Array.isArray(gone)) {
    throw new Error(`The Velto host referred to an asset the call did not send (${String(index)})`);
  }
  if (reference[WITH] === undefined && gone.length === 0) return base;
  const asset: Record<string, unknown> = { ...base, ...changes };
  for (const key of gone) delete asset[String(key)];
  return asset;
}

/** The answer's assets with each reference to the call's own assets replaced by the asset it names. */
export function resolveRequestReferences(answered: unknown[], sent: unknown[]): unknown[] {
  return answered.map((asset) => {
    if (!isRecord(asset) || !(SAME_AS_REQUEST in asset)) return asset;
    const extra = Object.keys(asset).filter((key) => key !== SAME_AS_REQUEST && key !== WITH && key !== WITHOUT);
    return extra.length > 0 ? asset : referredAsset(asset, sent);
  });
}
