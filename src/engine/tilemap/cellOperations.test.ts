import { describe, expect, it } from 'vitest';
import { createAutotileRules } from './autotile';
import {
  addTilemapLayer,
  fillTilemapRect,
  paintTilemapAt,
  updateTilemapLayer,
  worldPointToTileCell,
  type ActiveLayerTilemap,
  type TilemapWorldPlacement,
} from './cellOperations';
import { tilemapHasVisibleTileAt, tilemapSelectionBounds } from './visibleTiles';
import { resizeTilemap } from './index';
import type { TilemapComponent } from '../../shared/types';

const identity: TilemapWorldPlacement = { position: { x: 0, y: 0 }, rotation: 0, scale: { x: 1, y: 1 } };

function emptyMap(columns: number, rows: number, autotile = false): ActiveLayerTilemap {
  return {
    tileSize: { x: 32, y: 32 },
    columns,
    rows,
    activeLayerId: 'base',
    layers: [
      {
        id: 'base',
        name: 'Base',
        enabled: true,
        collision: false,
        opacity: 1,
        autotile: createAutotileRules(0, autotile),
        tiles: new Array(columns * rows).fill(-1),
      },
    ],
  };
}

describe('worldPointToTileCell', () => {
  it.each([
    { name: 'inside the first cell', placement: identity, point: { x: 5, y: 31 }, cell: { column: 0, row: 0 } },
    { name: 'offset by the entity position', placement: { ...identity, position: { x: 100, y: 50 } }, point: { x: 140, y: 90 }, cell: { column: 1, row: 1 } },
    { name: 'scaled twice as large', placement: { ...identity, scale: { x: 2, y: 2 } }, point: { x: 70, y: 10 }, cell: { column: 1, row: 0 } },
    { name: 'rotated 90 degrees clockwise', placement: { ...identity, rotation: 90 }, point: { x: -10, y: 40 }, cell: { column: 1, row: 0 } },
    { name: 'zero scale counts as 1', placement: { ...identity, scale: { x: 0, y: 0 } }, point: { x: 40, y: 40 }, cell: { column: 1, row: 1 } },
    { name: 'left of the map', placement: identity, point: { x: -1, y: 5 }, cell: null },
    { name: 'past the last column', placement: identity, point: { x: 4 * 32, y: 5 }, cell: null },
  ])('$name', ({ placement, point, cell }) => {
    expect(worldPointToTileCell(emptyMap(4, 3), placement, point)).toEqual(cell);
  });
});

describe('painting with auto-tiling', () => {
  it('re-evaluates neighbours after each stroke and after erasing', () => {
    let map = emptyMap(3, 1, true);
    map = paintTilemapAt(map, identity, { x: 5, y: 5 }, 'paint', 9);
    expect(map.layers[0].tiles).toEqual([0, -1, -1]);
    map = paintTilemapAt(map, identity, { x: 37, y: 5 }, 'paint', 9);
    expect(map.layers[0].tiles).toEqual([2, 8, -1]);
    map = paintTilemapAt(map, identity, { x: 70, y: 5 }, 'paint', 9);
    expect(map.layers[0].tiles).toEqual([2, 10, 8]);
    map = paintTilemapAt(map, identity, { x: 37, y: 5 }, 'erase', 9);
    expect(map.layers[0].tiles).toEqual([0, -1, 0]);
  });

  it('paints the selected tile as is without auto-tiling and ignores points outside', () => {
    const map = paintTilemapAt(emptyMap(2, 1), identity, { x: 40, y: 1 }, 'paint', 7);
    expect(map.layers[0].tiles).toEqual([-1, 7]);
    const outside = paintTilemapAt(map, identity, { x: 400, y: 1 }, 'paint', 7);
    expect(outside).toBe(map);
  });

  it('does not change the record it was given', () => {
    const before = emptyMap(2, 1);
    paintTilemapAt(before, identity, { x: 1, y: 1 }, 'paint', 3);
    expect(before.layers[0].tiles).toEqual([-1, -1]);
  });
});

describe('fillTilemapRect', () => {
  it.each([
    { name: 'fills the rectangle between two cells', start: { x: 40, y: 40 }, end: { x: 5, y: 5 }, filled: [0, 1, 3, 4] },
    { name: 'clamps a drag past the edge to the map', start: { x: 70, y: 5 }, end: { x: 500, y: 500 }, filled: [2, 5] },
    { name: 'a rectangle wholly outside fills nothing', start: { x: 200, y: 5 }, end: { x: 300, y: 40 }, filled: [] },
  ])('$name', ({ start, end, filled }) => {
    const map = fillTilemapRect(emptyMap(3, 2), identity, start, end, 4);
    const painted = map.layers[0].tiles.flatMap((t, i) => (t >= 0 ? [i] : []));
    expect(painted).toEqual(filled);
  });
});

describe('layers', () => {
  it('adds an empty, enabled layer named after the new count and makes it active', () => {
    const map = addTilemapLayer(emptyMap(2, 2), 'tile_layer_x');
    expect(map.layers).toHaveLength(2);
    expect(map.layers[1]).toMatchObject({ id: 'tile_layer_x', name: 'Layer 2', enabled: true, collision: false, opacity: 1 });
    expect(map.layers[1].tiles).toEqual([-1, -1, -1, -1]);
    expect(map.layers[1].autotile?.enabled).toBe(false);
    expect(map.activeLayerId).toBe('tile_layer_x');
  });

  it('new layer ids carry the layer prefix and a UUID', () => {
    const map = addTilemapLayer(emptyMap(1, 1));
    expect(map.layers[1].id).toMatch(/^tile_layer_[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/);
  });

  it('enabling auto-tile rules through an update re-evaluates the layer', () => {
    const painted = paintTilemapAt(paintTilemapAt(emptyMap(2, 1), identity, { x: 1, y: 1 }, 'paint', 5), identity, { x: 33, y: 1 }, 'paint', 5);
    const updated = updateTilemapLayer(painted, 'base', { autotile: createAutotileRules(0, true) });
    expect(updated.layers[0].tiles).toEqual([2, 8]);
    const renamed = updateTilemapLayer(painted, 'base', { name: 'Ground' });
    expect(renamed.layers[0]).toMatchObject({ name: 'Ground', tiles: [5, 5] });
  });
});

describe('resizeTilemap', () => {
  it('shrinking keeps the left part and growing back leaves the rest empty', () => {
    const map = emptyMap(4, 2);
    map.layers[0].tiles = [0, 1, 2, 3, 4, 5, 6, 7];
    const shrunk = resizeTilemap(map as unknown as TilemapComponent, 2, 2);
    expect(shrunk.layers[0].tiles).toEqual([0, 1, 4, 5]);
    const grown = resizeTilemap(shrunk, 4, 3);
    expect(grown.layers[0].tiles).toEqual([0, 1, -1, -1, 4, 5, -1, -1, -1, -1, -1, -1]);
    expect([grown.columns, grown.rows]).toEqual([4, 3]);
  });

  it.each([
    { columns: 0, rows: -3, expected: [1, 1] },
    { columns: 2.6, rows: 1.2, expected: [3, 1] },
  ])('rounds $columns × $rows to at least 1 × 1', ({ columns, rows, expected }) => {
    const resized = resizeTilemap(emptyMap(2, 2) as unknown as TilemapComponent, columns, rows);
    expect([resized.columns, resized.rows]).toEqual(expected);
    expect(resized.layers[0].tiles).toHaveLength(expected[0] * expected[1]);
  });
});

describe('visible tiles', () => {
  function paintedMap(): ActiveLayerTilemap {
    const map = emptyMap(4, 3);
    map.layers[0].tiles[1 * 4 + 2] = 0; // cell (2, 1)
    return map;
  }

  it.each([
    { name: 'the painted cell at scale 1', scale: { x: 1, y: 1 }, bounds: { left: 64, top: 32, right: 96, bottom: 64 } },
    { name: 'a negative x scale reorders the corners', scale: { x: -2, y: 1 }, bounds: { left: -192, top: 32, right: -128, bottom: 64 } },
  ])('selection bounds: $name', ({ scale, bounds }) => {
    expect(tilemapSelectionBounds(paintedMap(), scale)).toEqual(bounds);
  });

  it('selection bounds are the whole map when nothing visible is painted', () => {
    const hidden = paintedMap();
    hidden.layers[0].opacity = 0;
    expect(tilemapSelectionBounds(hidden, { x: 1, y: 1 })).toEqual({ left: 0, top: 0, right: 128, bottom: 96 });
  });

  it.each([
    { name: 'on the painted cell', scale: { x: 1, y: 1 }, point: { x: 70, y: 40 }, hit: true },
    { name: 'on an empty cell', scale: { x: 1, y: 1 }, point: { x: 10, y: 10 }, hit: false },
    { name: 'scaled down by half', scale: { x: 0.5, y: 0.5 }, point: { x: 35, y: 20 }, hit: true },
    { name: 'a near-zero scale never hits', scale: { x: 0.0000001, y: 1 }, point: { x: 0, y: 40 }, hit: false },
    { name: 'a scale of exactly 0.000001 counts as zero', scale: { x: 1, y: -0.000001 }, point: { x: 70, y: -0.00004 }, hit: false },
    { name: 'a small scale just above the limit still hits', scale: { x: 0.00001, y: 1 }, point: { x: 0.0007, y: 40 }, hit: true },
    { name: 'outside the map', scale: { x: 1, y: 1 }, point: { x: -5, y: 40 }, hit: false },
  ])('hit test $name', ({ scale, point, hit }) => {
    expect(tilemapHasVisibleTileAt(paintedMap(), scale, point)).toBe(hit);
  });
});
