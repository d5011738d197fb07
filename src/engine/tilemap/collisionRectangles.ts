// Solid tilemap cells merged greedily into non-overlapping rectangles for the
// physics world and the editor's collider outlines. Run on rebuilds only.
import { gridCount, tileAt, type TileCollisionRectangle, type TilemapShape } from './tilemapShape';

export interface TilemapColliderShape {
  collisionLayerIds?: string[];
  mergeAdjacent?: boolean;
}

/** The collider's named layers when it names any, else the layers flagged for collision; enabled ones only. */
function collisionLayers(tilemap: TilemapShape, collider: TilemapColliderShape) {
  const named = Array.isArray(collider.collisionLayerIds) ? collider.collisionLayerIds : [];
  if (named.length > 0) return tilemap.layers.filter((layer) => layer.enabled && named.includes(layer.id));
  return tilemap.layers.filter((layer) => layer.enabled && layer.collision);
}

export function mergeTilemapCollisionRectangles(
  tilemap: TilemapShape,
  collider: TilemapColliderShape,
): TileCollisionRectangle[] {
  const columns = gridCount(tilemap.columns);
  const rows = gridCount(tilemap.rows);
  const layers = collisionLayers(tilemap, collider);
  const solid = new Uint8Array(columns * rows);
  for (let row = 0; row < rows; row += 1) {
    for (let column = 0; column < columns; column += 1) {
      if (layers.some((layer) => tileAt(layer, columns, column, row) >= 0)) solid[row * columns + column] = 1;
    }
  }
  const covered = new Uint8Array(columns * rows);
  const free = (column: number, row: number) => solid[row * columns + column] === 1 && covered[row * columns + column] === 0;
  const merge = collider.mergeAdjacent !== false;
  const rectangles: TileCollisionRectangle[] = [];
  for (let row = 0; row < rows; row += 1) {
    for (let column = 0; column < columns; column += 1) {
      if (!free(column, row)) continue;
      let width = 1;
      let height = 1;
      if (merge) {
        while (column + width < columns && free(column + width, row)) width += 1;
        while (row + height < rows) {
          let full = true;
          for (let c = column; c < column + width; c += 1) {
            if (!free(c, row + height)) {
              full = false;
              break;
            }
          }
          if (!full) break;
          height += 1;
        }
      }
      for (let r = row; r < row + height; r += 1) covered.fill(1, r * columns + column, r * columns + column + width);
      rectangles.push({ column, row, columns: width, rows: height });
    }
  }
  return rectangles;
}
