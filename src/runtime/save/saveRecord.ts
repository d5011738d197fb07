// Save records to and from text. Anything but a JSON object counts as no record at all.
import type { SaveData } from './saveTypes';

export function parseSaveRecord(text: string | null | undefined): SaveData {
  if (typeof text !== 'string' || text === '') return {};
  try {
    const parsed: unknown = JSON.parse(text);
    return parsed !== null && typeof parsed === 'object' && !Array.isArray(parsed) ? (parsed as SaveData) : {};
  } catch {
    return {};
  }
}

/** The record's JSON text, or null when a value cannot be written (a cycle, a BigInt). */
export function saveRecordText(data: SaveData): string | null {
  try {
    return JSON.stringify(data);
  } catch {
    return null;
  }
}
