// Small readers for values of unknown shape, so that loaders guard wrongly typed fields instead of
// failing with a TypeError.
import type { Vector2 } from '../types';

export type PlainRecord = Record<string, unknown>;

export function isRecord(value: unknown): value is PlainRecord {
  return value !== null && typeof value === 'object' && !Array.isArray(value);
}

export function isFiniteNumber(value: unknown): value is number {
  return typeof value === 'number' && Number.isFinite(value);
}

export function isVector2(value: unknown): value is Vector2 {
  return isRecord(value) && typeof value.x === 'number' && typeof value.y === 'number';
}

export function hasOwn(record: object, key: string): boolean {
  return Object.prototype.hasOwnProperty.call(record, key);
}

/** Sets an own data property, also for the key "__proto__" (which plain assignment would turn into a prototype change). */
export function setOwn(record: PlainRecord, key: string, value: unknown): void {
  if (key === '__proto__') {
    Object.defineProperty(record, key, { value, enumerable: true, writable: true, configurable: true });
  } else {
    record[key] = value;
  }
}

/** The defaults overlaid by every stored field that is not undefined; the stored fields win. */
export function overlay<T extends object>(defaults: T, stored: PlainRecord): T {
  // Object spread defines own data properties, so a stored "__proto__" key stays data.
  const result = { ...defaults, ...stored } as PlainRecord;
  for (const key in stored) {
    // Parsed JSON never holds undefined; in-memory records may, and a hole must not hide a default.
    if (stored[key] === undefined) {
      if (hasOwn(defaults, key)) result[key] = (defaults as PlainRecord)[key];
      else delete result[key];
    }
  }
  return result as T;
}
