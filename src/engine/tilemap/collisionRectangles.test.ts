import { describe, expect, it } from 'vitest';
import { mergeTilemapCollisionRectangles } from './collisionRectangles';
import type { TileLayerShape, TilemapShape } from './tilemapShape';

function layer(id: string, rows: string[], overrides: Partial<TileLayerShape> = {}): TileLayerShape {
  return {
    id,
    enabled: true,
    collision: true,
    opacity: 1,
    tiles: rows.join('').split('').map((c) => (c === '#' ? 1 : -1)),
    ...overrides,
  };
}

function tilemap(rows: string[], layers?: TileLayerShape[]): TilemapShape {
  return { tileSize: { x: 16, y: 16 }, columns: rows[0].length, rows: rows.length, layers: layers ?? [layer('a', rows)] };
}

describe('mergeTilemapCollisionRectangles', () => {
  it.each([
    {
      name: 'an L shape merges into a 2 × 1 block and a 1 × 1 block',
      rows: ['##', '#.'],
      merge: true,
      expected: [
        { column: 0, row: 0, columns: 2, rows: 1 },
        { column: 0, row: 1, columns: 1, rows: 1 },
      ],
    },
    {
      name: 'without merging the L shape is three single cells',
      rows: ['##', '#.'],
      merge: false,
      expected: [
        { column: 0, row: 0, columns: 1, rows: 1 },
        { column: 1, row: 0, columns: 1, rows: 1 },
        { column: 0, row: 1, columns: 1, rows: 1 },
      ],
    },
    {
      name: 'a full 4 × 3 area is one rectangle',
      rows: ['####', '####', '####'],
      merge: true,
      expected: [{ column: 0, row: 0, columns: 4, rows: 3 }],
    },
    {
      name: 'a block grows down only while the whole width is solid',
      rows: ['###', '##.', '##.'],
      merge: true,
      expected: [
        { column: 0, row: 0, columns: 3, rows: 1 },
        { column: 0, row: 1, columns: 2, rows: 2 },
      ],
    },
    { name: 'an empty map has no rectangles', rows: ['...', '...'], merge: true, expected: [] },
  ])('$name', ({ rows, merge, expected }) => {
    expect(mergeTilemapCollisionRectangles(tilemap(rows), { collisionLayerIds: [], mergeAdjacent: merge })).toEqual(expected);
  });

  it('covers every solid cell exactly once', () => {
    const rows = ['#.##.#', '######', '.##..#', '####.#'];
    const rects = mergeTilemapCollisionRectangles(tilemap(rows), { mergeAdjacent: true });
    const count = new Map<string, number>();
    for (const r of rects)
      for (let y = r.row; y < r.row + r.rows; y += 1)
        for (let x = r.column; x < r.column + r.columns; x += 1) count.set(`${x},${y}`, (count.get(`${x},${y}`) ?? 0) + 1);
    const solid = rows.flatMap((line, y) => line.split('').flatMap((c, x) => (c === '#' ? [`${x},${y}`] : [])));
    expect([...count.keys()].sort()).toEqual(solid.sort());
    expect([...count.values()].every((n) => n === 1)).toBe(true);
  });

  it('named layers replace the collision flags', () => {
    const solidFlagged = layer('flagged', ['#.'], { collision: true });
    const named = layer('named', ['.#'], { collision: false });
    const map = tilemap(['..'], [solidFlagged, named]);
    expect(mergeTilemapCollisionRectangles(map, { collisionLayerIds: ['named'] })).toEqual([{ column: 1, row: 0, columns: 1, rows: 1 }]);
    expect(mergeTilemapCollisionRectangles(map, { collisionLayerIds: [] })).toEqual([{ column: 0, row: 0, columns: 1, rows: 1 }]);
  });

  it('disabled layers are never solid and short tile lists read as empty', () => {
    const disabled = layer('off', ['##'], { enabled: false });
    const short: TileLayerShape = { id: 'short', enabled: true, collision: true, opacity: 1, tiles: [3] };
    const map = tilemap(['..'], [disabled, short]);
    expect(mergeTilemapCollisionRectangles(map, { mergeAdjacent: true })).toEqual([{ column: 0, row: 0, columns: 1, rows: 1 }]);
  });
});
