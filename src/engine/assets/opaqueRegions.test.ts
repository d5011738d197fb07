import { describe, expect, it } from 'vitest';
import { detectOpaqueSpriteRegions } from './opaqueRegions';

// Rows of a picture: "#" opaque (alpha 255), "." transparent, digits an alpha of that many tens.
function pixelsOf(rows: string[]): { pixels: Uint8ClampedArray; width: number; height: number } {
  const width = rows[0].length;
  const pixels = new Uint8ClampedArray(width * rows.length * 4);
  rows.forEach((row, y) =>
    [...row].forEach((cell, x) => {
      const alpha = cell === '#' ? 255 : cell === '.' ? 0 : Number(cell) * 10;
      pixels.set([200, 100, 50, alpha], (y * width + x) * 4);
    }),
  );
  return { pixels, width, height: rows.length };
}

type Rect = [x: number, y: number, width: number, height: number];

describe('detectOpaqueSpriteRegions', () => {
  it.each<[string, string[], Rect[]]>([
    ['an empty picture has no islands', ['....', '....'], []],
    ['two separate blobs sort top to bottom', ['....##', '....##', '##....', '##....'], [[4, 0, 2, 2], [0, 2, 2, 2]]],
    ['islands on the same row sort left to right', ['#..#', '#..#'], [[0, 0, 1, 2], [3, 0, 1, 2]]],
    ['pixels touching only at corners are separate', ['#.', '.#'], [[0, 0, 1, 1], [1, 1, 1, 1]]],
    ['an island spans its whole bounding box', ['.#..', '.###', '...#'], [[1, 0, 3, 3]]],
    ['a ring is one island', ['###', '#.#', '###'], [[0, 0, 3, 3]]],
    ['islands never wrap across the left and right edges', ['...#', '#...'], [[3, 0, 1, 1], [0, 1, 1, 1]]],
    ['a U shape found from its left arm takes in the right arm', ['#.#', '#.#', '###'], [[0, 0, 3, 3]]],
    ['an island starting lower but further left sorts after a higher one', ['...#', '#..#'], [[3, 0, 1, 2], [0, 1, 1, 1]]],
  ])('%s', (_label, rows, rects) => {
    const { pixels, width, height } = pixelsOf(rows);
    const frames = detectOpaqueSpriteRegions(pixels, width, height);
    expect(frames.map(({ rect }) => [rect.x, rect.y, rect.width, rect.height])).toEqual(rects);
  });

  it.each<[string, number | undefined, Rect[]]>([
    ['the default threshold 16 counts alpha 20 but not 10', undefined, [[1, 0, 1, 1], [3, 0, 1, 1]]],
    ['a threshold of 10 counts alpha 10 too', 10, [[0, 0, 2, 1], [3, 0, 1, 1]]],
    ['a threshold of 200 counts only the opaque pixel', 200, [[3, 0, 1, 1]]],
  ])('%s', (_label, threshold, rects) => {
    const { pixels, width, height } = pixelsOf(['12.#']);
    const frames = detectOpaqueSpriteRegions(pixels, width, height, threshold);
    expect(frames.map(({ rect }) => [rect.x, rect.y, rect.width, rect.height])).toEqual(rects);
  });

  it('makes frames with a centred pivot, no border and no source yet', () => {
    const { pixels, width, height } = pixelsOf(['.#']);
    expect(detectOpaqueSpriteRegions(pixels, width, height)).toEqual([
      { sourceAssetId: '', rect: { x: 1, y: 0, width: 1, height: 1 }, pivot: { x: 0.5, y: 0.5 }, border: { left: 0, top: 0, right: 0, bottom: 0 } },
    ]);
  });

  it('finds one island covering a fully opaque 1024 by 1024 picture', () => {
    const pixels = new Uint8Array(1024 * 1024 * 4).fill(255);
    const frames = detectOpaqueSpriteRegions(pixels, 1024, 1024);
    expect(frames.map(({ rect }) => rect)).toEqual([{ x: 0, y: 0, width: 1024, height: 1024 }]);
  });
});
