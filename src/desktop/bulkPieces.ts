// Splitting a project document into pieces and joining it again, for the
// loopback channel: a 50 MB document is mostly its `assets`, and handing them
// between the page and its worker one batch at a time keeps every step on the
// page's thread short (each postMessage copies only its own batch).

/** A value with the assets of one of its records taken out, and where they came from. */
export interface DetachedAssets {
  /** The value with that record's `assets` emptied (a shallow copy along the path). */
  shell: unknown;
  /** Keys from the value to the record that held the assets ([] for the value itself). */
  holder: string[] | null;
  assets: unknown[];
}

function isRecord(value: unknown): value is Record<string, unknown> {
  return value !== null && typeof value === 'object' && !Array.isArray(value);
}

/**
 * Finds the assets of a project document given as the value itself, or as one of its members
 * (`{ projectPath, project }`, an opened project's `{ path, project }`). Anything else has none.
 */
export function detachAssets(value: unknown): DetachedAssets {
  if (isRecord(value) && Array.isArray(value.assets)) {
    return { shell: { ...value, assets: [] }, holder: [], assets: value.assets };
  }
  if (isRecord(value)) {
    for (const [key, member] of Object.entries(value)) {
      if (isRecord(member) && Array.isArray(member.assets)) {
        return { shell: { ...value, [key]: { ...member, assets: [] } }, holder: [key], assets: member.assets };
      }
    }
  }
  return { shell: value, holder: null, assets: [] };
}

/** Puts the assets back where `detachAssets` took them from (in place on the shell). */
export function attachAssets(shell: unknown, holder: string[] | null, assets: unknown[]): unknown {
  if (holder === null) return shell;
  let record = shell as Record<string, unknown>;
  for (const key of holder) record = record[key] as Record<string, unknown>;
  record.assets = assets;
  return shell;
}

// A string no document can hold unescaped: JSON text writes U+0000 as "\u0000".
const MARKER = '\u0000velto-assets\u0000';

/**
 * The JSON text of the shell with the assets' JSON texts (or comma-separated runs of them, as
 * texts or Blobs) spliced in where they were taken out, as a list of pieces for a Blob, which
 * never joins them into one string.
 */
export function jsonPieces<P extends string | Blob>(shell: unknown, holder: string[] | null, assetTexts: P[]): Array<string | P> {
  if (holder === null) return [JSON.stringify(shell)];
  const marked = markedShell(shell, holder);
  const text = JSON.stringify(marked);
  const quoted = JSON.stringify(MARKER);
  const at = text.indexOf(quoted);
  const pieces: Array<string | P> = [text.slice(0, at), '['];
  assetTexts.forEach((asset, index) => {
    if (index > 0) pieces.push(',');
    pieces.push(asset);
  });
  pieces.push(']', text.slice(at + quoted.length));
  return pieces;
}

// The shell with the marker where the assets go; only the records along the path are copied.
function markedShell(shell: unknown, holder: string[]): unknown {
  if (holder.length === 0) return { ...(shell as Record<string, unknown>), assets: MARKER };
  const [key, ...rest] = holder;
  const record = shell as Record<string, unknown>;
  return { ...record, [key]: markedShell(record[key], rest) };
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

/** Batches of at most `size` items, in order. */
export function batches<T>(items: T[], size: number): T[][] {
  const result: T[][] = [];
  for (let at = 0; at < items.length; at += size) result.push(items.slice(at, at + size));
  return result;
}
