// Shared pieces of the builder sidecar: its error type and the JSON file form.
export class BuildError extends Error {}

// The longest path, in characters, that an error text quotes; longer ones are
// cut and end in "…", as in the host's own messages.
const QUOTED_PATH_LIMIT = 300;

/** `text` for a message: at most QUOTED_PATH_LIMIT characters. */
export function quotedPath(text) {
  let end = 0;
  for (let count = 0; count < QUOTED_PATH_LIMIT; count += 1) {
    if (end >= text.length) return text;
    end += text.codePointAt(end) > 0xffff ? 2 : 1;
  }
  return end >= text.length ? text : `${text.slice(0, end)}\u2026`;
}

export function isObject(value) {
  return typeof value === 'object' && value !== null && !Array.isArray(value);
}

/** Two-space indented JSON with keys in ascending order and a final line feed, like the host's files. */
export function fileText(value) {
  return `${JSON.stringify(sortKeys(value), null, 2)}\n`;
}

function sortKeys(value) {
  if (Array.isArray(value)) return value.map(sortKeys);
  if (!isObject(value)) return value;
  const out = {};
  for (const key of Object.keys(value).sort()) out[key] = sortKeys(value[key]);
  return out;
}
