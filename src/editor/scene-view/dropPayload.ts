// The editor's drag payloads as the scene view reads them.
export const ASSETS_MEDIA_TYPE = 'application/x-velto-assets';
export const ASSET_MEDIA_TYPE = 'application/x-velto-asset';
export const PREFAB_MEDIA_TYPE = 'application/x-velto-prefab';
const PLAIN_PREFIX = 'velto-assets:';

export interface PayloadSource {
  types: readonly string[];
  getData(type: string): string;
}

function idList(text: string): string[] | null {
  try {
    const parsed: unknown = JSON.parse(text);
    return Array.isArray(parsed) && parsed.every((id) => typeof id === 'string') ? parsed : null;
  } catch {
    return null;
  }
}

/** Asset ids: the JSON list when present and valid, else the single id, else a "velto-assets:" text. */
export function readAssetIds(source: PayloadSource): string[] {
  const list = source.types.includes(ASSETS_MEDIA_TYPE) ? idList(source.getData(ASSETS_MEDIA_TYPE)) : null;
  if (list) return list;
  const single = source.types.includes(ASSET_MEDIA_TYPE) ? source.getData(ASSET_MEDIA_TYPE).trim() : '';
  if (single) return [single];
  const plain = source.types.includes('text/plain') ? source.getData('text/plain') : '';
  if (plain.startsWith(PLAIN_PREFIX)) return idList(plain.slice(PLAIN_PREFIX.length)) ?? [];
  return [];
}

/** A drag the view accepts: assets, a prefab or files. The data itself is only readable on drop. */
export function isSceneDrop(types: readonly string[]): boolean {
  return types.includes(ASSETS_MEDIA_TYPE) || types.includes(ASSET_MEDIA_TYPE) || types.includes(PREFAB_MEDIA_TYPE) || types.includes('Files');
}
