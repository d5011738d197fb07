// Painted-tile bounds and hit tests used for selection and picking.
import { gridCount, tileAt, type TileBounds, type TilemapShape, type TileGridVector } from './tilemapShape';

const NEAR_ZERO_SCALE = 0.000001;

function visibleLayers(tilemap: TilemapShape) {
  return tilemap.layers.filter((layer) => layer.enabled && layer.opacity > 0);
}

/** The painted-tile rectangle in unscaled local pixels; the whole map when nothing is painted. */
export function tilemapPaintedBounds(tilemap: TilemapShape): TileBounds {
  const columns = gridCount(tilemap.columns);
  const rows = gridCount(tilemap.rows);
  const { x: tileWidth, y: tileHeight } = tilemap.tileSize;
  let minColumn = Infinity;
  let minRow = Infinity;
  let maxColumn = -Infinity;
  let maxRow = -Infinity;
  for (const layer of visibleLayers(tilemap)) {
    for (let row = 0; row < rows; row += 1) {
      for (let column = 0; column < columns; column += 1) {
        if (tileAt(layer, columns, column, row) < 0) continue;
        minColumn = Math.min(minColumn, column);
        maxColumn = Math.max(maxColumn, column);
        minRow = Math.min(minRow, row);
        maxRow = Math.max(maxRow, row);
      }
    }
  }
  if (minColumn === Infinity) return { left: 0, top: 0, right: columns * tileWidth, bottom: rows * tileHeight };
  return {
    left: minColumn * tileWidth,
    top: minRow * tileHeight,
    right: (maxColumn + 1) * tileWidth,
    bottom: (maxRow + 1) * tileHeight,
  };
}

/** Painted bounds scaled per axis, corners reordered when a scale is negative. */
export function tilemapSelectionBounds(tilemap: TilemapShape, scale: TileGridVector): TileBounds {
  const bounds = tilemapPaintedBounds(tilemap);
  const x1 = bounds.left * scale.x;
  const x2 = bounds.right * scale.x;
  const y1 = bounds.top * scale.y;
  const y2 = bounds.bottom * scale.y;
  return { left: Math.min(x1, x2), top: Math.min(y1, y2), right: Math.max(x1, x2), bottom: Math.max(y1, y2) };
}

/** Whether a local point (already relative to the map's origin, scaled) lands on a visible painted tile. */
export function tilemapHasVisibleTileAt(tilemap: TilemapShape, scale: TileGridVector, point: TileGridVector): boolean {
  // A scale this close to 0 collapses the map: nothing on it can be hit.
  if (Math.abs(scale.x) <= NEAR_ZERO_SCALE || Math.abs(scale.y) <= NEAR_ZERO_SCALE) return false;
  const columns = gridCount(tilemap.columns);
  const rows = gridCount(tilemap.rows);
  const column = Math.floor(point.x / scale.x / tilemap.tileSize.x);
  const row = Math.floor(point.y / scale.y / tilemap.tileSize.y);
  if (!Number.isFinite(column) || !Number.isFinite(row)) return false;
  if (column < 0 || row < 0 || column >= columns || row >= rows) return false;
  return visibleLayers(tilemap).some((layer) => tileAt(layer, columns, column, row) >= 0);
}
