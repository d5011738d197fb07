// Which console entries are shown, and how their time reads.
import type { ConsoleEntry, ConsoleLevel } from '../store';

/** Entries of a shown level whose "<source> <message>" contains the filter text, case ignored. */
export function visibleConsoleEntries(
  entries: readonly ConsoleEntry[],
  shown: Record<ConsoleLevel, boolean>,
  filter: string,
): ConsoleEntry[] {
  const needle = filter.toLowerCase();
  return entries.filter((entry) => shown[entry.level] && `${entry.source ?? ''} ${entry.message}`.toLowerCase().includes(needle));
}

const two = (value: number) => String(value).padStart(2, '0');

/** Hours, minutes and seconds of the local time, two digits each. */
export function consoleTime(timestamp: number): string {
  const date = new Date(timestamp);
  return `${two(date.getHours())}:${two(date.getMinutes())}:${two(date.getSeconds())}`;
}
