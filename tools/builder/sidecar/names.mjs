// Names derived from the application name and from asset records.
import { isObject } from './records.mjs';

/** appName when its trimmed text is not empty, else the project's name, else "Velto Game". */
export function effectiveAppName(options, project) {
  const appName = isObject(options) ? options.appName : undefined;
  if (typeof appName === 'string' && appName.trim() !== '') return appName;
  if (isObject(project) && typeof project.name === 'string') return project.name;
  return 'Velto Game';
}

/** Lower-case ASCII letters and digits with one "-" between runs of anything else. */
export function portableSlug(text) {
  let out = '';
  let separated = false;
  for (const char of text.toLowerCase()) {
    if (/^[a-z0-9]$/.test(char)) {
      out += char;
      separated = false;
    } else if (out !== '' && !separated) {
      out += '-';
      separated = true;
    }
  }
  out = out.replace(/-+$/, '');
  return out === '' ? 'velto-game' : out;
}

function sanitizeFilePart(text) {
  let out = text.replace(/[^A-Za-z0-9._-]/gu, '-');
  while (out.includes('--')) out = out.replace(/--/g, '-');
  out = out.replace(/^[.-]+|[.-]+$/g, '');
  return [...out].slice(0, 120).join('');
}

/** The packaged file name of an asset: sanitised id, "-", sanitised name. */
export function safeAssetFileName(asset) {
  const id = sanitizeFilePart(isObject(asset) && typeof asset.id === 'string' ? asset.id : 'asset') || 'asset';
  const name =
    sanitizeFilePart(isObject(asset) && typeof asset.name === 'string' ? asset.name : 'source.bin') || 'source.bin';
  return `${id}-${name}`;
}
