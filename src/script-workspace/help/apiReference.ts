// The scripting API reference made at build time, and the lookups over it. Imported by the help
// window, the palette and the code editor, each loaded on first use, so the data stays out of the
// editor's first load.
import { API_REFERENCE } from 'virtual:velto-api-reference';
import type { ApiEntry } from './apiReferenceTypes';
import { DEFAULT_SEARCH_LIMIT, resolveApiEntryIn, searchApiEntries } from './apiSearch';

export { API_REFERENCE };

const BY_ID: ReadonlyMap<string, ApiEntry> = new Map(API_REFERENCE.entries.map((entry) => [entry.id, entry]));

export function apiEntry(id: string): ApiEntry | undefined {
  return BY_ID.get(id);
}

export function searchApiReference(query: string, limit = DEFAULT_SEARCH_LIMIT): ApiEntry[] {
  return searchApiEntries(API_REFERENCE.entries, query, limit);
}

export function resolveApiEntry(word: string, qualifier?: string): ApiEntry | null {
  return resolveApiEntryIn(API_REFERENCE.entries, BY_ID, word, qualifier);
}
