import { describe, expect, it } from 'vitest';
import type { AssetData, SpriteImportSettings, SpriteSliceSettings } from '../../shared/types/assets';
import { defaultSpriteImportSettings } from './spriteImport';
import { tilemapTilesetFrames } from './tilemapTileset';

function tileset(width: number, height: number, spriteMode: SpriteImportSettings['spriteMode'] | null, slice: Partial<SpriteSliceSettings> = {}): AssetData {
  const asset: AssetData = { id: 'asset_tiles', name: 'tiles.png', type: 'image', mimeType: 'image/png', src: '', size: 1, width, height };
  if (spriteMode) {
    const defaults = defaultSpriteImportSettings();
    asset.spriteImport = { ...defaults, spriteMode, slice: { ...defaults.slice, ...slice } };
  }
  return asset;
}

function frameOf(id: string, sourceAssetId: string, x: number, y: number, width: number, height: number): AssetData {
  return {
    id,
    name: id,
    type: 'sprite-frame',
    mimeType: 'application/x-velto-sprite-frame',
    src: '',
    size: 0,
    width,
    height,
    spriteFrame: { sourceAssetId, rect: { x, y, width, height }, pivot: { x: 0.5, y: 0.5 }, border: { left: 0, top: 0, right: 0, bottom: 0 } },
  };
}

type Rect = [x: number, y: number, width: number, height: number];
const rects = (frames: Array<{ x: number; y: number; width: number; height: number }>): Rect[] =>
  frames.map(({ x, y, width, height }) => [x, y, width, height]);

describe('tilemapTilesetFrames', () => {
  it.each<[string, AssetData | null, AssetData[], Rect[]]>([
    ['no tileset gives no frames', null, [], []],
    ['a tileset without a size gives no frames', { ...tileset(0, 0, 'multiple'), width: undefined }, [], []],
    ['a zero-height tileset gives no frames', tileset(32, 0, 'multiple'), [], []],
    ['a single sprite is one frame, the whole image', tileset(48, 16, 'single'), [], [[0, 0, 48, 16]]],
    ['an image without import settings is one frame', tileset(48, 16, null), [], [[0, 0, 48, 16]]],
    ['a cell-size sheet gives its grid', tileset(64, 32, 'multiple', { cellWidth: 32, cellHeight: 16 }), [], [[0, 0, 32, 16], [32, 0, 32, 16], [0, 16, 32, 16], [32, 16, 32, 16]]],
    ['a cell-count sheet gives its grid', tileset(60, 20, 'multiple', { mode: 'cell-count', columns: 3, rows: 1 }), [], [[0, 0, 20, 20], [20, 0, 20, 20], [40, 0, 20, 20]]],
    [
      'manual slicing gives the frames cut from this image in asset order',
      tileset(64, 64, 'multiple', { mode: 'manual' }),
      [frameOf('f2', 'asset_tiles', 10, 10, 5, 5), frameOf('other', 'asset_else', 0, 0, 8, 8), frameOf('f1', 'asset_tiles', 0, 0, 4, 4)],
      [[10, 10, 5, 5], [0, 0, 4, 4]],
    ],
    ['automatic slicing without frames falls back to the tile grid', tileset(64, 40, 'multiple', { mode: 'automatic' }), [], [[0, 0, 16, 16], [16, 0, 16, 16], [0, 16, 16, 16], [16, 16, 16, 16]]],
  ])('%s', (_label, asset, assets, expected) => {
    expect(rects(tilemapTilesetFrames(asset, assets, { x: 16, y: 16 }, 2))).toEqual(expected);
  });

  it.each<[string, { x: number; y: number }, number, Rect[]]>([
    ['columns are capped by what fits in the width', { x: 16, y: 32 }, 10, [[0, 0, 16, 32], [16, 0, 16, 32]]],
    ['a tile larger than the image still gives one tile', { x: 100, y: 100 }, 4, [[0, 0, 100, 100]]],
    ['a zero tile size counts as one pixel', { x: 0, y: 32 }, 3, [[0, 0, 1, 32], [1, 0, 1, 32], [2, 0, 1, 32]]],
    ['zero columns still gives one column', { x: 8, y: 32 }, 0, [[0, 0, 8, 32]]],
  ])('fallback grid: %s', (_label, tileSize, columns, expected) => {
    expect(rects(tilemapTilesetFrames(tileset(32, 32, 'multiple', { mode: 'manual' }), [], tileSize, columns))).toEqual(expected);
  });

  it('returns copies, so changing a frame leaves the sprite-frame asset alone', () => {
    const frame = frameOf('f1', 'asset_tiles', 0, 0, 4, 4);
    const [rect] = tilemapTilesetFrames(tileset(8, 8, 'multiple', { mode: 'manual' }), [frame], { x: 8, y: 8 }, 1);
    rect.x = 99;
    expect(frame.spriteFrame?.rect.x).toBe(0);
  });
});
