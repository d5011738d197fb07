// Tile edits the editor store performs on a Tilemap. Every operation returns a
// new tilemap record (the document is never edited in place) and re-evaluates
// auto-tiling on the layer it touched, so stored tiles are always resolved.
import { createId } from '../../shared/utils/ids';
import { applyAutotile, createAutotileRules, type AutotileRules } from './autotile';
import { gridCount, tileAt, type TileGridVector, type TileLayerShape, type TilemapShape } from './tilemapShape';

export interface TileCell {
  column: number;
  row: number;
}

/** World placement of the Tilemap's entity: rotation in degrees clockwise. */
export interface TilemapWorldPlacement {
  position: TileGridVector;
  rotation: number;
  scale: TileGridVector;
}

export interface ActiveLayerTilemap extends TilemapShape {
  activeLayerId: string;
}

/** A world point in the map's local pixels: minus position, rotated back, divided by scale (0 counts as 1). */
export function worldPointToTilemapLocal(placement: TilemapWorldPlacement, worldPoint: TileGridVector): TileGridVector {
  const dx = worldPoint.x - placement.position.x;
  const dy = worldPoint.y - placement.position.y;
  const radians = (-placement.rotation * Math.PI) / 180;
  const cos = Math.cos(radians);
  const sin = Math.sin(radians);
  const scaleX = placement.scale.x === 0 ? 1 : placement.scale.x;
  const scaleY = placement.scale.y === 0 ? 1 : placement.scale.y;
  return { x: (dx * cos - dy * sin) / scaleX, y: (dx * sin + dy * cos) / scaleY };
}

/** The cell under a world point, or null outside the map. */
export function worldPointToTileCell(
  tilemap: TilemapShape,
  placement: TilemapWorldPlacement,
  worldPoint: TileGridVector,
): TileCell | null {
  const local = worldPointToTilemapLocal(placement, worldPoint);
  const column = Math.floor(local.x / tilemap.tileSize.x);
  const row = Math.floor(local.y / tilemap.tileSize.y);
  if (!Number.isFinite(column) || !Number.isFinite(row)) return null;
  if (column < 0 || row < 0 || column >= gridCount(tilemap.columns) || row >= gridCount(tilemap.rows)) return null;
  return { column, row };
}

function resolvedTiles(tilemap: TilemapShape, layer: TileLayerShape, tiles: number[]): number[] {
  return applyAutotile(tiles, gridCount(tilemap.columns), gridCount(tilemap.rows), layer.autotile);
}

function replaceLayer<T extends TilemapShape>(
  tilemap: T,
  layerId: string,
  change: (layer: TileLayerShape) => TileLayerShape,
): T {
  let found = false;
  const layers = tilemap.layers.map((layer) => {
    if (layer.id !== layerId) return layer;
    found = true;
    return change(layer);
  });
  return found ? { ...tilemap, layers } : tilemap;
}

function fullTileList(tilemap: TilemapShape, layer: TileLayerShape): number[] {
  const columns = gridCount(tilemap.columns);
  const rows = gridCount(tilemap.rows);
  const tiles = new Array<number>(columns * rows);
  for (let index = 0; index < tiles.length; index += 1) tiles[index] = tileAt(layer, columns, index % columns, Math.floor(index / columns));
  return tiles;
}

/** Sets cells of one layer; `tile` −1 erases. Cells outside the map are ignored. */
export function setTilemapCells<T extends TilemapShape>(tilemap: T, layerId: string, cells: readonly TileCell[], tile: number): T {
  const columns = gridCount(tilemap.columns);
  const rows = gridCount(tilemap.rows);
  const inside = cells.filter((cell) => cell.column >= 0 && cell.row >= 0 && cell.column < columns && cell.row < rows);
  if (inside.length === 0) return tilemap;
  const value = tile < 0 ? -1 : Math.floor(tile);
  return replaceLayer(tilemap, layerId, (layer) => {
    const tiles = fullTileList(tilemap, layer);
    for (const cell of inside) tiles[cell.row * columns + cell.column] = value;
    return { ...layer, tiles: resolvedTiles(tilemap, layer, tiles) };
  });
}

/** Every cell of the rectangle spanned by two cells, clamped to the map. */
export function tileRectCells(tilemap: TilemapShape, start: TileCell, end: TileCell): TileCell[] {
  const maxColumn = gridCount(tilemap.columns) - 1;
  const maxRow = gridCount(tilemap.rows) - 1;
  const left = Math.max(0, Math.min(start.column, end.column));
  const right = Math.min(maxColumn, Math.max(start.column, end.column));
  const top = Math.max(0, Math.min(start.row, end.row));
  const bottom = Math.min(maxRow, Math.max(start.row, end.row));
  const cells: TileCell[] = [];
  for (let row = top; row <= bottom; row += 1) for (let column = left; column <= right; column += 1) cells.push({ column, row });
  return cells;
}

export type TileTool = 'paint' | 'erase' | 'rectangle';

/** The paint or erase stroke at one world point on the active layer. */
export function paintTilemapAt<T extends ActiveLayerTilemap>(
  tilemap: T,
  placement: TilemapWorldPlacement,
  worldPoint: TileGridVector,
  tool: TileTool,
  selectedTile: number,
): T {
  const cell = worldPointToTileCell(tilemap, placement, worldPoint);
  if (!cell) return tilemap;
  return setTilemapCells(tilemap, tilemap.activeLayerId, [cell], tool === 'erase' ? -1 : selectedTile);
}

/** Fills the rectangle between two world points with the selected tile on the active layer. */
export function fillTilemapRect<T extends ActiveLayerTilemap>(
  tilemap: T,
  placement: TilemapWorldPlacement,
  worldStart: TileGridVector,
  worldEnd: TileGridVector,
  selectedTile: number,
): T {
  const start = unclampedCell(tilemap, placement, worldStart);
  const end = unclampedCell(tilemap, placement, worldEnd);
  if (!start || !end) return tilemap;
  return setTilemapCells(tilemap, tilemap.activeLayerId, tileRectCells(tilemap, start, end), selectedTile);
}

/** The cell under a world point without the map's limits (a fill dragged past the edge is clamped afterwards). */
function unclampedCell(tilemap: TilemapShape, placement: TilemapWorldPlacement, worldPoint: TileGridVector): TileCell | null {
  const local = worldPointToTilemapLocal(placement, worldPoint);
  const column = Math.floor(local.x / tilemap.tileSize.x);
  const row = Math.floor(local.y / tilemap.tileSize.y);
  return Number.isFinite(column) && Number.isFinite(row) ? { column, row } : null;
}

/** Appends an enabled, non-collision, fully empty layer named "Layer <n>" and makes it active. */
export function addTilemapLayer<T extends ActiveLayerTilemap>(tilemap: T, id: string = createId('tile_layer')): T {
  const cells = gridCount(tilemap.columns) * gridCount(tilemap.rows);
  const layer: TileLayerShape = {
    id,
    name: `Layer ${tilemap.layers.length + 1}`,
    enabled: true,
    collision: false,
    opacity: 1,
    tilesetAssetId: null,
    autotile: createAutotileRules(),
    tiles: new Array<number>(cells).fill(-1),
  };
  return { ...tilemap, layers: [...tilemap.layers, layer], activeLayerId: id };
}

/** Merges changes into a layer; enabled auto-tile rules among them re-evaluate its tiles. */
export function updateTilemapLayer<T extends TilemapShape>(
  tilemap: T,
  layerId: string,
  changes: Partial<Omit<TileLayerShape, 'id'>>,
): T {
  return replaceLayer(tilemap, layerId, (layer) => {
    const merged: TileLayerShape = { ...layer, ...changes, id: layer.id };
    const rules: AutotileRules | undefined = changes.autotile;
    if (rules && rules.enabled) merged.tiles = resolvedTiles(tilemap, merged, fullTileList(tilemap, merged));
    return merged;
  });
}

export function setActiveTilemapLayer<T extends ActiveLayerTilemap>(tilemap: T, layerId: string): T {
  return { ...tilemap, activeLayerId: layerId };
}
