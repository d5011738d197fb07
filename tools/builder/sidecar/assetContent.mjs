// What an asset record holds itself, and whether a project's assets can be packaged.
import path from 'node:path';
import { BuildError, isObject } from './records.mjs';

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
  const body = src.slice(comma + 1);
  if (header.endsWith(';base64')) {
    if (!/^[A-Za-z0-9+/]*={0,2}$/.test(body) || body.length % 4 !== 0) {
      throw new BuildError(`Invalid base64 data in asset ${displayName(asset)}`);
    }
    return Buffer.from(body, 'base64');
  }
  return percentDecode(body);
}

function percentDecode(text) {
  const bytes = Buffer.from(text, 'utf8');
  const out = [];
  for (let i = 0; i < bytes.length; i += 1) {
    if (bytes[i] !== 0x25) {
      out.push(bytes[i]);
      continue;
    }
    const hex = bytes.subarray(i + 1, i + 3).toString('latin1');
    if (hex.length < 2) throw new BuildError('Invalid percent-encoded data URL');
    if (!/^[0-9A-Fa-f]{2}$/.test(hex)) throw new BuildError('invalid digit found in string');
    out.push(parseInt(hex, 16));
    i += 2;
  }
  return Buffer.from(out);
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
    throw new BuildError(`Invalid asset path: ${src}`);
  }
}
