// Tilemap factory, auto-tile rules and the resize rule.
import type { TilemapAutotile, TilemapComponent, TilemapLayer, Vector2 } from '../../shared/types';
import { createId } from '../../shared/utils';
import { vec } from './factories';

export const EMPTY_TILE = -1;
const RULE_TILE_COUNT = 16;

export function createAutotileRules(baseTile = 0, enabled = false): TilemapAutotile {
  const base = Math.max(0, Math.floor(baseTile));
  const ruleTiles = new Array<number>(RULE_TILE_COUNT);
  for (let i = 0; i < RULE_TILE_COUNT; i += 1) ruleTiles[i] = base + i;
  return { enabled, baseTile: base, ruleTiles };
}

export function createTilemapLayer(name: string, cellCount: number): TilemapLayer {
  return {
    id: createId('tile_layer'),
    name,
    enabled: true,
    collision: false,
    opacity: 1,
    tilesetAssetId: null,
    autotile: createAutotileRules(),
    tiles: new Array<number>(Math.max(0, cellCount)).fill(EMPTY_TILE),
  };
}

export function createTilemap(columns = 20, rows = 12, tileSize: Vector2 = vec(32, 32)): TilemapComponent {
  const layer = createTilemapLayer('Base', gridCellCount(columns, rows));
  return {
    type: 'Tilemap',
    enabled: true,
    sortingLayer: 0,
    tileSize: vec(tileSize.x, tileSize.y),
    columns,
    rows,
    tilesetAssetId: null,
    tilesetColumns: 8,
    activeLayerId: layer.id,
    layers: [layer],
  };
}

function gridCellCount(columns: number, rows: number): number {
  const count = columns * rows;
  return Number.isFinite(count) && count > 0 ? Math.floor(count) : 0;
}

/** Grid sizes are whole numbers of at least 1. */
export function clampTilemapDimension(value: number): number {
  return Number.isFinite(value) ? Math.max(1, Math.round(value)) : 1;
}

/**
 * Rebuilds every layer's cells for the new grid and copies each cell that lies inside both the old
 * and the new grid to the same column and row. Returns a new tilemap; the argument is not changed.
 */
export function resizeTilemap(tilemap: TilemapComponent, columns: number, rows: number): TilemapComponent {
  const newColumns = clampTilemapDimension(columns);
  const newRows = clampTilemapDimension(rows);
  const oldColumns = tilemap.columns;
  const keptColumns = Math.min(oldColumns, newColumns);
  const keptRows = Math.min(tilemap.rows, newRows);
  const layers = tilemap.layers.map((layer) => {
    const tiles = new Array<number>(newColumns * newRows).fill(EMPTY_TILE);
    for (let row = 0; row < keptRows; row += 1) {
      for (let column = 0; column < keptColumns; column += 1) {
        const value = layer.tiles[row * oldColumns + column];
        if (value !== undefined) tiles[row * newColumns + column] = value;
      }
    }
    return { ...layer, tiles };
  });
  return { ...tilemap, columns: newColumns, rows: newRows, layers };
}
