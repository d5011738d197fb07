import type { SpriteImportSettings, SpriteSliceSettings } from '../../shared/types/assets';

export function defaultSpriteSliceSettings(): SpriteSliceSettings {
  return {
    mode: 'cell-size',
    cellWidth: 32,
    cellHeight: 32,
    columns: 1,
    rows: 1,
    offset: { x: 0, y: 0 },
    padding: { x: 0, y: 0 },
  };
}

/** Fresh settings every call, so callers can change them freely. */
export function defaultSpriteImportSettings(): SpriteImportSettings {
  return {
    textureType: 'sprite',
    spriteMode: 'single',
    pixelsPerUnit: 100,
    filterMode: 'nearest',
    wrapMode: 'clamp',
    slice: defaultSpriteSliceSettings(),
  };
}
