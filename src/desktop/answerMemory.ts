// What the page remembers of the host's last loopback answer that carried
// assets (an opened or saved project), so that its next call sends each asset
// that is still equal to one of those as a reference the host resolves from
// its own copy, instead of 50 MB of data URLs again. The host numbers its
// answers; a reference names the number, so a reference to anything but the
// host's last answer is refused and the call is made again in full.
import { isRecord } from '../shared/utils/records';

// Strings this long (data URLs, source texts) are compared by identity first, which is
// immediate for the strings the answer itself held; the rest of an asset is compared as
// its JSON text.
const LONG_TEXT = 1024;

export const SAME_AS_ANSWER = '$sameAsAnswer';

interface AssetPrint {
  long: Array<[string, string]>;
  rest: string;
}

function printOf(asset: Record<string, unknown>): AssetPrint {
  const long: Array<[string, string]> = [];
  const rest: Record<string, unknown> = {};
  for (const [key, value] of Object.entries(asset)) {
    if (typeof value === 'string' && value.length >= LONG_TEXT) long.push([key, value]);
    else rest[key] = value;
  }
  return { long, rest: JSON.stringify(rest) };
}

function samePrint(a: AssetPrint, b: AssetPrint): boolean {
  if (a.rest !== b.rest || a.long.length !== b.long.length) return false;
  return a.long.every(([key, value], index) => b.long[index][0] === key && b.long[index][1] === value);
}

interface RememberedAnswer {
  number: number;
  byId: Map<string, { index: number; print: AssetPrint }>;
}

export class AnswerMemory {
  #answer: RememberedAnswer | null = null;

  /** Remembers the assets of the host's answer `number`, as the page now holds them. */
  remember(number: number, assets: unknown[]): void {
    const byId = new Map<string, { index: number; print: AssetPrint }>();
    assets.forEach((asset, index) => {
      if (isRecord(asset) && typeof asset.id === 'string' && !byId.has(asset.id)) byId.set(asset.id, { index, print: printOf(asset) });
    });
    this.#answer = { number, byId };
  }

  forget(): void {
    this.#answer = null;
  }

  /** The assets to send: each equal to one of the remembered answer's becomes a reference to it. */
  references(assets: unknown[]): unknown[] {
    const answer = this.#answer;
    if (answer === null) return assets;
    return assets.map((asset) => {
      if (!isRecord(asset) || typeof asset.id !== 'string') return asset;
      const known = answer.byId.get(asset.id);
      if (!known || !samePrint(known.print, printOf(asset))) return asset;
      return { [SAME_AS_ANSWER]: [answer.number, known.index] };
    });
  }
}
