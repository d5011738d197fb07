// Deep copy of plain JSON-shaped values (records, arrays, strings, numbers, booleans, null).
// Every record entering or leaving the document is copied so that no caller shares mutable state with it.

export function cloneValue<T>(value: T): T {
  return copy(value) as T;
}

function copy(value: unknown): unknown {
  if (value === null || typeof value !== 'object') return value;
  if (Array.isArray(value)) {
    const result = new Array<unknown>(value.length);
    for (let i = 0; i < value.length; i += 1) result[i] = copy(value[i]);
    return result;
  }
  const source = value as Record<string, unknown>;
  const result: Record<string, unknown> = {};
  for (const key in source) {
    if (!Object.prototype.hasOwnProperty.call(source, key)) continue;
    // JSON.parse makes "__proto__" an ordinary own key; plain assignment would set the copy's
    // prototype instead, so that key is defined as data.
    if (key === '__proto__') {
      Object.defineProperty(result, key, { value: copy(source[key]), enumerable: true, writable: true, configurable: true });
    } else {
      result[key] = copy(source[key]);
    }
  }
  return result;
}
