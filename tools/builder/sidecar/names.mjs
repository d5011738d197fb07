// Names derived from the application name and from asset records. The host's
// portable export applies the same rules; both test suites run the one table
// of cases in ../shared-cases/build-rules.json.
import { isObject } from './records.mjs';

// The longest application name, in characters, that names are made from: the
// limit of a bundle name. Longer names are cut before any name is derived.
export const APP_NAME_LIMIT = 100;

const EDGE_WHITE_SPACE = /^\p{White_Space}+|\p{White_Space}+$/gu;

/** `text` without Unicode white space (the White_Space property) at either end. */
export function trimWhiteSpace(text) {
  return text.replace(EDGE_WHITE_SPACE, '');
}

/** appName when its trimmed text is not empty (untrimmed), else the project's name, else "Velto Game". */
export function effectiveAppName(options, project) {
  const appName = isObject(options) ? options.appName : undefined;
  if (typeof appName === 'string' && trimWhiteSpace(appName) !== '') return appName;
  if (isObject(project) && typeof project.name === 'string') return project.name;
  return 'Velto Game';
}

/** The first `limit` characters (code points) of `text`, read no further than needed. */
export function firstCharacters(text, limit) {
  let end = 0;
  for (let count = 0; count < limit && end < text.length; count += 1) {
    end += text.codePointAt(end) > 0xffff ? 2 : 1;
  }
  return text.slice(0, end);
}

function isAsciiLetterOrDigit(code) {
  return (code >= 0x61 && code <= 0x7a) || (code >= 0x30 && code <= 0x39);
}

/** Lower-case ASCII letters and digits with one "-" between runs of anything else; "velto-game" when empty. */
export function portableSlug(text) {
  const lower = firstCharacters(text, APP_NAME_LIMIT).toLowerCase();
  let out = '';
  let separated = false;
  for (let i = 0; i < lower.length; i += 1) {
    const code = lower.charCodeAt(i);
    if (isAsciiLetterOrDigit(code)) {
      out += lower[i];
      separated = false;
    } else if (out !== '' && !separated) {
      // Both halves of a surrogate pair land here; the second finds the run begun.
      out += '-';
      separated = true;
    }
  }
  if (out.endsWith('-')) out = out.slice(0, -1);
  return out === '' ? 'velto-game' : out;
}

function sanitizeFilePart(text) {
  let out = '';
  for (const char of text) {
    const next = /^[A-Za-z0-9._-]$/.test(char) ? char : '-';
    if (next === '-' && out.endsWith('-')) continue;
    out += next;
  }
  out = out.replace(/^[.-]+/, '');
  let end = out.length;
  while (end > 0 && (out[end - 1] === '.' || out[end - 1] === '-')) end -= 1;
  return out.slice(0, Math.min(end, 120));
}

/** The packaged file name of an asset: sanitised id, "-", sanitised name. */
export function safeAssetFileName(asset) {
  const id = sanitizeFilePart(isObject(asset) && typeof asset.id === 'string' ? asset.id : 'asset') || 'asset';
  const name =
    sanitizeFilePart(isObject(asset) && typeof asset.name === 'string' ? asset.name : 'source.bin') || 'source.bin';
  return `${id}-${name}`;
}

/** The form in which two file names count as one: ASCII case folded, as macOS folders compare them. */
export function foldedFileName(name) {
  return name.replace(/[A-Z]/g, (c) => c.toLowerCase());
}

/** `name`, or the first free "<stem>-2<ext>", "<stem>-3<ext>", ... when `taken` has it; the result joins `taken`. */
export function claimUniqueName(name, taken) {
  if (!taken.has(foldedFileName(name))) {
    taken.add(foldedFileName(name));
    return name;
  }
  const base = name.lastIndexOf('/') + 1;
  let dot = name.lastIndexOf('.');
  if (dot <= base) dot = name.length;
  for (let suffix = 2; ; suffix += 1) {
    const candidate = `${name.slice(0, dot)}-${suffix}${name.slice(dot)}`;
    if (!taken.has(foldedFileName(candidate))) {
      taken.add(foldedFileName(candidate));
      return candidate;
    }
  }
}
