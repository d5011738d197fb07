import { cloneValue } from '../../shared/utils/clone';
import { createId } from '../../shared/utils/ids';

// Identifiers of records the runtime makes while a game plays: the prefix, "_" and a random UUID.
export function createRuntimeId(prefix: string): string {
  return createId(prefix);
}

export function cloneRecord<T>(value: T): T {
  return cloneValue(value);
}
