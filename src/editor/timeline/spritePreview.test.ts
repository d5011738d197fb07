import { describe, expect, it } from 'vitest';
import type { AssetData } from '../../shared/types';
import { framePixelSize, onionFrames } from './SpritePreview';

describe('sprite preview', () => {
  it.each([
    [3, 8, 1, 1, ['P1', 'N1']],
    [0, 8, 2, 2, ['N1', 'N2']],
    [7, 8, 2, 2, ['P2', 'P1']],
    [2, 4, 4, 4, ['P2', 'P1', 'N1']],
    [2, 4, 0, 0, []],
  ])('onion skin around frame %i of %i with %i before and %i after shows %o', (shown, count, previous, next, labels) => {
    const skins = onionFrames(shown, count, previous, next);
    expect(skins.map((skin) => skin.label)).toEqual(labels);
    expect(skins.every((skin) => skin.index >= 0 && skin.index < count)).toBe(true);
  });

  it('names onion frames by their distance', () => {
    expect(onionFrames(2, 5, 1, 1).map((skin) => [skin.index, skin.title])).toEqual([
      [1, 'Previous frame 1'],
      [3, 'Next frame 1'],
    ]);
  });

  it('sizes a frame by its rectangle, an image by its size, anything else at 64', () => {
    const frame = { spriteFrame: { rect: { x: 0, y: 0, width: 16, height: 24 } } } as unknown as AssetData;
    expect(framePixelSize(frame)).toEqual({ width: 16, height: 24 });
    expect(framePixelSize({ width: 100, height: 50 } as AssetData)).toEqual({ width: 100, height: 50 });
    expect(framePixelSize({} as AssetData)).toEqual({ width: 64, height: 64 });
    expect(framePixelSize(undefined)).toEqual({ width: 64, height: 64 });
  });
});
