// The console's one rule: the newest 300 entries are kept.
import type { ConsoleEntry, ConsoleLevel } from './editorStoreTypes';
import type { ScriptSourceLocation } from '../../shared/types';

export const MAX_CONSOLE_ENTRIES = 300;

export function createConsoleEntry(
  level: ConsoleLevel,
  message: string,
  timestamp: number,
  source?: string,
  location?: ScriptSourceLocation,
): ConsoleEntry {
  const entry: ConsoleEntry = { id: crypto.randomUUID(), level, message, timestamp };
  if (source !== undefined) entry.source = source;
  if (location !== undefined) entry.location = location;
  return entry;
}

export function appendConsoleEntry(entries: readonly ConsoleEntry[], entry: ConsoleEntry): ConsoleEntry[] {
  const next = entries.length >= MAX_CONSOLE_ENTRIES ? entries.slice(entries.length - MAX_CONSOLE_ENTRIES + 1) : [...entries];
  next.push(entry);
  return next;
}

