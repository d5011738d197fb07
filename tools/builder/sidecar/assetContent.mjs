// What an asset record holds itself, and whether a project's assets can be packaged.
import path from 'node:path';
import { BuildError, isObject, quotedPath } from './records.mjs';

const TEXT_ASSET_TYPES = new Set(['json', 'script', 'tilemap']);

/** The bytes an asset record holds itself (text of a text asset, or an inline data URL), or null. */
export function assetSourceBytes(asset) {
  if (!isObject(asset)) return null;
  if (TEXT_ASSET_TYPES.has(asset.type) && typeof asset.sourceText === 'string') {
    return Buffer.from(asset.sourceText, 'utf8');
  }
  const src = asset.src;
  if (typeof src !== 'string' || src.length <= 4 || !src.startsWith('data:')) return null;
  const comma = src.indexOf(',');
  if (comma < 0) throw new BuildError('Invalid asset data URL');
  const header = src.slice(0, comma);
  const body = Buffer.from(src.slice(comma + 1), 'utf8');
  return header.endsWith(';base64') ? decodeBase64(body) : percentDecode(body);
}

const BASE64_ALPHABET = 'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/';
const BASE64_VALUES = new Int16Array(256).fill(-1);
for (let i = 0; i < BASE64_ALPHABET.length; i += 1) BASE64_VALUES[BASE64_ALPHABET.charCodeAt(i)] = i;

/** Strict base64: whole groups, "=" only as final padding, zero bits after the last byte; offsets count bytes. */
export function decodeBase64(bytes) {
  if (bytes.length % 4 !== 0) throw new BuildError(`Invalid base64 length ${bytes.length}`);
  if (bytes.length === 0) return Buffer.alloc(0);
  const padding = bytes[bytes.length - 1] === 0x3d ? (bytes[bytes.length - 2] === 0x3d ? 2 : 1) : 0;
  const out = Buffer.alloc((bytes.length / 4) * 3 - padding);
  const symbol = (at) => {
    const value = BASE64_VALUES[bytes[at]];
    if (value < 0) throw new BuildError(`Invalid base64 symbol ${bytes[at]} at offset ${at}`);
    return value;
  };
  const fullGroups = bytes.length / 4 - (padding ? 1 : 0);
  let o = 0;
  for (let g = 0; g < fullGroups; g += 1) {
    const at = g * 4;
    const group = (symbol(at) << 18) | (symbol(at + 1) << 12) | (symbol(at + 2) << 6) | symbol(at + 3);
    out[o++] = group >> 16;
    out[o++] = (group >> 8) & 0xff;
    out[o++] = group & 0xff;
  }
  if (padding) {
    const at = bytes.length - 4;
    const symbols = 4 - padding;
    let group = 0;
    for (let i = 0; i < symbols; i += 1) group |= symbol(at + i) << (18 - 6 * i);
    if (group & (padding === 2 ? 0xffff : 0xff)) {
      throw new BuildError(`Invalid base64 last symbol at offset ${at + symbols - 1}`);
    }
    out[o++] = group >> 16;
    if (padding === 1) out[o++] = (group >> 8) & 0xff;
  }
  return out;
}

function hexValue(byte) {
  if (byte >= 0x30 && byte <= 0x39) return byte - 0x30;
  if (byte >= 0x61 && byte <= 0x66) return byte - 0x61 + 10;
  if (byte >= 0x41 && byte <= 0x46) return byte - 0x41 + 10;
  return -1;
}

/** Percent-decoding of a plain data URL's UTF-8 bytes; an escape whose two bytes end inside a character has no pair. */
export function percentDecode(bytes) {
  const out = Buffer.alloc(bytes.length);
  let o = 0;
  for (let i = 0; i < bytes.length; i += 1) {
    if (bytes[i] !== 0x25) {
      out[o++] = bytes[i];
      continue;
    }
    const end = i + 3;
    if (end > bytes.length || (end < bytes.length && (bytes[end] & 0xc0) === 0x80)) {
      throw new BuildError('Invalid percent-encoded data URL');
    }
    const high = hexValue(bytes[i + 1]);
    const low = hexValue(bytes[i + 2]);
    if (high < 0 || low < 0) throw new BuildError('invalid digit found in string');
    out[o++] = high * 16 + low;
    i += 2;
  }
  return out.subarray(0, o);
}

function displayName(asset) {
  return isObject(asset) && typeof asset.name === 'string' ? asset.name : 'asset';
}

function isScriptReady(asset) {
  if (typeof asset.compiledSource !== 'string' || asset.compiledSource === '') return false;
  return !Array.isArray(asset.diagnostics) || asset.diagnostics.length === 0;
}

/** The same checks as the host's portable export: nothing missing, every script compiled cleanly. */
export function checkAssetsPackable(project) {
  if (!Array.isArray(project.assets)) return;
  for (const asset of project.assets) {
    const name = displayName(asset);
    if (isObject(asset) && asset.missing === true) {
      throw new BuildError(`Cannot build while asset source files are missing: ${name}`);
    }
    if (!isObject(asset) || asset.type !== 'script') continue;
    if (asset.sourceChanged === true) {
      throw new BuildError(`Cannot build script changed outside the editor: ${name}. Reimport and save the project first.`);
    }
    if (!isScriptReady(asset)) throw new BuildError(`Cannot build while script has errors: ${name}`);
  }
}

// A `src` that stays a reference must be a URL with a scheme or a plain
// relative path; anything absolute or with "." / ".." parts could point the
// game at files outside its folder.
export function checkKeptSource(asset) {
  const src = asset.src;
  if (typeof src !== 'string' || src === '' || /^[A-Za-z][A-Za-z0-9+.-]*:/.test(src)) return;
  const relative = src.startsWith('./') ? src.slice(2) : src;
  const parts = relative.split(/[/\\]/);
  if (path.isAbsolute(relative) || relative.startsWith('\\') || parts.some((p) => p === '' || p === '.' || p === '..')) {
    throw new BuildError(`Invalid asset path: ${quotedPath(src)}`);
  }
}
