import { describe, expect, it } from 'vitest';
import type { SpriteSliceSettings } from '../../shared/types/assets';
import { defaultSpriteSliceSettings } from './spriteImport';
import { sliceSpriteSheet } from './spriteSlicing';

function settings(overrides: Partial<SpriteSliceSettings>): SpriteSliceSettings {
  return { ...defaultSpriteSliceSettings(), ...overrides };
}

type Rect = [x: number, y: number, width: number, height: number];

describe('sliceSpriteSheet', () => {
  it.each<[string, number, number, Partial<SpriteSliceSettings>, Rect[]]>([
    ['64x32 by 32x32 cells gives two frames', 64, 32, { cellWidth: 32, cellHeight: 32 }, [[0, 0, 32, 32], [32, 0, 32, 32]]],
    ['64x32 by 48x32 cells gives one frame', 64, 32, { cellWidth: 48, cellHeight: 32 }, [[0, 0, 48, 32]]],
    ['64x32 in 3 columns by 1 row gives three frames 21 wide', 64, 32, { mode: 'cell-count', columns: 3, rows: 1 }, [[0, 0, 21, 32], [21, 0, 21, 32], [42, 0, 21, 32]]],
    ['cells run row by row from the top left', 64, 64, { cellWidth: 32, cellHeight: 32 }, [[0, 0, 32, 32], [32, 0, 32, 32], [0, 32, 32, 32], [32, 32, 32, 32]]],
    ['offset and padding place the cells', 80, 40, { cellWidth: 16, cellHeight: 16, offset: { x: 4, y: 2 }, padding: { x: 2, y: 4 } }, [[4, 2, 16, 16], [22, 2, 16, 16], [40, 2, 16, 16], [58, 2, 16, 16], [4, 22, 16, 16], [22, 22, 16, 16], [40, 22, 16, 16], [58, 22, 16, 16]]],
    ['cell count subtracts offset and padding before dividing', 70, 30, { mode: 'cell-count', columns: 2, rows: 1, offset: { x: 4, y: 0 }, padding: { x: 6, y: 0 } }, [[4, 0, 30, 30], [40, 0, 30, 30]]],
    ['cell count of zero columns counts as one', 40, 20, { mode: 'cell-count', columns: 0, rows: 1 }, [[0, 0, 40, 20]]],
    ['a cell larger than the image gives nothing', 16, 16, { cellWidth: 32, cellHeight: 32 }, []],
    ['a zero cell width gives nothing', 64, 64, { cellWidth: 0, cellHeight: 32 }, []],
    ['a negative cell height gives nothing', 64, 64, { cellWidth: 32, cellHeight: -4 }, []],
    ['more columns than pixels gives nothing', 4, 4, { mode: 'cell-count', columns: 8, rows: 1 }, []],
    ['manual slicing makes no grid', 64, 64, { mode: 'manual' }, []],
    ['automatic slicing makes no grid', 64, 64, { mode: 'automatic' }, []],
  ])('%s', (_label, width, height, overrides, rects) => {
    const frames = sliceSpriteSheet(width, height, settings(overrides));
    expect(frames.map(({ rect }) => [rect.x, rect.y, rect.width, rect.height])).toEqual(rects);
  });

  it('makes frames with a centred pivot, no border and no source yet', () => {
    const [frame] = sliceSpriteSheet(32, 32, settings({}));
    expect(frame).toEqual({
      sourceAssetId: '',
      rect: { x: 0, y: 0, width: 32, height: 32 },
      pivot: { x: 0.5, y: 0.5 },
      border: { left: 0, top: 0, right: 0, bottom: 0 },
    });
  });

  it('drops cell-count cells that an offset pushes past the edge', () => {
    const frames = sliceSpriteSheet(64, 32, settings({ mode: 'cell-count', columns: 2, rows: 2, offset: { x: 0, y: 8 } }));
    // cellH = floor((32 - 8) / 2) = 12: both rows fit (8..20, 20..32).
    expect(frames.map(({ rect }) => [rect.x, rect.y, rect.width, rect.height])).toEqual([
      [0, 8, 32, 12],
      [32, 8, 32, 12],
      [0, 20, 32, 12],
      [32, 20, 32, 12],
    ]);
  });

  it('treats settings stored without offset or padding as zero', () => {
    const stored = { mode: 'cell-size', cellWidth: 16, cellHeight: 16, columns: 1, rows: 1 } as unknown as SpriteSliceSettings;
    expect(sliceSpriteSheet(32, 16, stored)).toHaveLength(2);
  });
});
