import type { AssetData } from '../../shared/types/assets';

/** The family a project font is registered under; the id is made safe for CSS font names. */
export function projectFontFamily(asset: Pick<AssetData, 'id'>): string {
  return `VeltoFont_${asset.id.replace(/[^A-Za-z0-9_-]/g, '_')}`;
}

/** The font's name as the inspector shows it: without its font-file extension. */
export function projectFontLabel(asset: Pick<AssetData, 'name'>): string {
  return asset.name.replace(/\.(otf|ttf|woff2?)$/i, '');
}
