// Script asset records as the editor keeps them: the file name, the source as text and as a
// percent-encoded data URL with its UTF-8 size, and the compiler's output.
import type { AssetData } from '../shared/types';
import { createId } from '../shared/utils';
import { compileScriptAsset } from './compiler/compileScriptAsset';

const SCRIPT_EXTENSION = /\.(ts|tsx|mts|cts)$/i;
export const SCRIPT_MIME_TYPE = 'text/typescript';

/** The trimmed name without a TypeScript extension ("NewScript" when nothing is left), plus ".ts". */
export function scriptFileName(name: string): string {
  const base = name.trim().replace(SCRIPT_EXTENSION, '');
  return `${base || 'NewScript'}.ts`;
}

export function scriptSourceDataUrl(sourceText: string): string {
  return `data:${SCRIPT_MIME_TYPE};charset=utf-8,${encodeURIComponent(sourceText)}`;
}

/** The asset with `sourceText`, `src` and `size` taken from the given source (not yet compiled). */
export function withScriptSource(asset: AssetData, sourceText: string): AssetData {
  return {
    ...asset,
    sourceText,
    src: scriptSourceDataUrl(sourceText),
    size: new TextEncoder().encode(sourceText).length,
  };
}

/** A new script asset named after `name` holding `sourceText`, compiled. */
export function createCompiledScriptAsset(name: string, sourceText: string): Promise<AssetData> {
  const asset: AssetData = { id: createId('asset'), name: scriptFileName(name), type: 'script', mimeType: SCRIPT_MIME_TYPE, src: '', size: 0 };
  return compileScriptAsset(withScriptSource(asset, sourceText));
}

/** The asset with its source replaced and compiled again. */
export function recompileScriptAsset(asset: AssetData, sourceText: string): Promise<AssetData> {
  return compileScriptAsset(withScriptSource(asset, sourceText));
}
