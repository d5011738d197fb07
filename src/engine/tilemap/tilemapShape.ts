// The fields of a Tilemap component that tile operations read. The document's
// TilemapComponent and TilemapLayer records satisfy these shapes.
import type { AutotileRules } from './autotile';

export interface TileGridVector {
  x: number;
  y: number;
}

export interface TileLayerShape {
  id: string;
  name?: string;
  enabled: boolean;
  collision: boolean;
  opacity: number;
  tilesetAssetId?: string | null;
  autotile?: AutotileRules;
  tiles: number[];
}

export interface TilemapShape {
  tileSize: TileGridVector;
  columns: number;
  rows: number;
  layers: TileLayerShape[];
}

export interface TileCollisionRectangle {
  column: number;
  row: number;
  columns: number;
  rows: number;
}

export interface TilemapTilesetFrame {
  x: number;
  y: number;
  width: number;
  height: number;
}

/** A local rectangle by its edges. */
export interface TileBounds {
  left: number;
  top: number;
  right: number;
  bottom: number;
}

/** The tile at a cell; a missing entry reads as empty (−1). */
export function tileAt(layer: Pick<TileLayerShape, 'tiles'>, columns: number, column: number, row: number): number {
  const tile = layer.tiles[row * columns + column];
  return typeof tile === 'number' && Number.isFinite(tile) ? tile : -1;
}

/** A whole-number grid dimension of at least 1. */
export function gridCount(value: number): number {
  return Number.isFinite(value) ? Math.max(1, Math.floor(value)) : 1;
}
