// Ranked search over the scripting API reference and the resolution of a word (with an optional
// qualifier before a period) to the one entry it means.
import type { ApiEntry } from './apiReferenceTypes';

export const DEFAULT_SEARCH_LIMIT = 80;

function haystack(entry: ApiEntry): string {
  return [entry.qualifiedName, entry.category, entry.kind, entry.description, ...entry.examples].join(' ').toLowerCase();
}

/** The score of an entry for a trimmed, lower-case query; below 0 when it does not match. */
export function scoreApiEntry(entry: ApiEntry, query: string): number {
  if (!query) return entry.parentName ? 20 : 40;
  if (query === 'example' && entry.examples.length > 0) return 850;
  const qualified = entry.qualifiedName.toLowerCase();
  const name = entry.name.toLowerCase();
  if (qualified === query) return 1000;
  if (name === query) return 900;
  if (qualified.startsWith(query)) return 800 - qualified.length;
  if (name.startsWith(query)) return 760 - name.length;
  const text = haystack(entry);
  const found = text.indexOf(query);
  if (found >= 0) return 600 - found;
  // Every character in order, each after the previous one; the gaps cost.
  let from = 0;
  let gaps = 0;
  for (const character of query) {
    const at = text.indexOf(character, from);
    if (at < 0) return -1;
    gaps += at - from;
    from = at + 1;
  }
  return 300 - gaps;
}

export function searchApiEntries(entries: readonly ApiEntry[], query: string, limit = DEFAULT_SEARCH_LIMIT): ApiEntry[] {
  const q = query.trim().toLowerCase();
  return entries
    .map((entry) => ({ entry, score: scoreApiEntry(entry, q) }))
    .filter((item) => item.score >= 0)
    .sort((a, b) => b.score - a.score || a.entry.qualifiedName.localeCompare(b.entry.qualifiedName))
    .slice(0, limit)
    .map((item) => item.entry);
}

export function resolveApiEntryIn(entries: readonly ApiEntry[], byId: ReadonlyMap<string, ApiEntry>, word: string, qualifier?: string): ApiEntry | null {
  if (qualifier) {
    const qualified = byId.get(`${qualifier}.${word}`);
    if (qualified) return qualified;
  }
  return (
    entries.find((entry) => entry.name === word && entry.parentName !== undefined) ??
    byId.get(word) ??
    searchApiEntries(entries, word, 1)[0] ??
    null
  );
}

/**
 * The word at a column of a line and the identifier before it when a "." (spaces allowed)
 * separates them: `Save . has` at "has" gives { word: "has", qualifier: "Save" }.
 */
export function wordAndQualifier(line: string, column: number): { word: string; qualifier?: string } | null {
  const index = Math.max(0, column - 1);
  const isWord = (character: string | undefined) => character !== undefined && /[A-Za-z0-9_$]/.test(character);
  let start = index;
  let end = index;
  if (!isWord(line[start]) && isWord(line[start - 1])) start -= 1;
  if (!isWord(line[start])) return null;
  while (isWord(line[start - 1])) start -= 1;
  end = start;
  while (isWord(line[end])) end += 1;
  const word = line.slice(start, end);
  const before = /([A-Za-z_$][A-Za-z0-9_$]*)\s*\.\s*$/.exec(line.slice(0, start));
  return before ? { word, qualifier: before[1] } : { word };
}
