// One tile brush stroke, from pointer-down to pointer-up. The stroke copies the
// active layer's tiles once when it begins and then changes only the cells it
// touches: each painted cell costs the cell, its auto-tile neighbours and the
// path of records down to the layer, never a copy of the document or of the
// layer again. Earlier documents keep the original tiles: the history records
// the document from before the stroke (one transaction), and the copied list is
// only ever seen by documents made during the stroke.
import type { EntityData, ProjectData, SceneData, TilemapComponent, TilemapLayer, Vector2 } from '../../shared/types';
import { resolveWorldTransform } from '../../shared/utils/transforms';
import { autotileMask } from '../../engine/tilemap/autotile';
import { gridCount, tileAt } from '../../engine/tilemap/tilemapShape';
import { worldPointToTileCell, type TileTool } from '../../engine/tilemap/cellOperations';

export interface TileStroke {
  sceneId: string;
  entityId: string;
  layerId: string;
  /** The stroke's own copy of the layer's tiles, changed in place cell by cell. */
  tiles: number[];
}

function activeScene(project: ProjectData, sceneId: string): SceneData | undefined {
  return project.scenes.find((scene) => scene.id === sceneId);
}

function tilemapOf(entity: EntityData): TilemapComponent | undefined {
  return entity.components.find((component): component is TilemapComponent => component.type === 'Tilemap');
}

/** Starts a stroke on the entity's active tile layer, or null when it has no Tilemap or no active layer. */
export function beginTileStroke(project: ProjectData, entityId: string): TileStroke | null {
  const scene = activeScene(project, project.activeSceneId);
  const entity = scene?.entities.find((candidate) => candidate.id === entityId);
  const tilemap = entity ? tilemapOf(entity) : undefined;
  const layer = tilemap?.layers.find((candidate) => candidate.id === tilemap.activeLayerId);
  if (!scene || !tilemap || !layer) return null;
  const columns = gridCount(tilemap.columns);
  const count = columns * gridCount(tilemap.rows);
  const tiles = new Array<number>(count);
  for (let index = 0; index < count; index += 1) tiles[index] = tileAt(layer, columns, index % columns, Math.floor(index / columns));
  return { sceneId: scene.id, entityId, layerId: layer.id, tiles };
}

const NEIGHBOURHOOD = [
  [0, 0],
  [0, -1],
  [1, 0],
  [0, 1],
  [-1, 0],
] as const;

/**
 * Sets one cell and re-resolves the auto-tiles of it and its four neighbours
 * (nothing further away can change). Answers whether any stored tile changed.
 */
function setCell(tiles: number[], layer: TilemapLayer, columns: number, rows: number, column: number, row: number, value: number): boolean {
  let changed = tiles[row * columns + column] !== value;
  tiles[row * columns + column] = value;
  const rules = layer.autotile;
  if (!rules?.enabled) return changed;
  for (const [dx, dy] of NEIGHBOURHOOD) {
    const x = column + dx;
    const y = row + dy;
    if (x < 0 || y < 0 || x >= columns || y >= rows) continue;
    const index = y * columns + x;
    if (tiles[index] < 0) continue;
    const ruleTile = rules.ruleTiles[autotileMask(tiles, columns, rows, x, y)];
    const resolved = typeof ruleTile === 'number' && Number.isFinite(ruleTile) ? ruleTile : rules.baseTile;
    if (tiles[index] !== resolved) changed = true;
    tiles[index] = resolved;
  }
  return changed;
}

/** The project with one entity's Tilemap replaced; every record off that path is shared. */
function withTilemap(project: ProjectData, scene: SceneData, entity: EntityData, tilemap: TilemapComponent): ProjectData {
  const components = entity.components.map((component) => (component.type === 'Tilemap' ? tilemap : component));
  const nextEntity: EntityData = { ...entity, components };
  const entities = scene.entities.map((candidate) => (candidate === entity ? nextEntity : candidate));
  const nextScene: SceneData = { ...scene, entities };
  return { ...project, scenes: project.scenes.map((candidate) => (candidate === scene ? nextScene : candidate)) };
}

/**
 * Paints (or erases) the cell under a world point. Returns the same project
 * when nothing changed: outside the grid, the layer gone, or the cell already
 * holding that tile.
 */
export function paintStrokeCell(stroke: TileStroke, project: ProjectData, worldPoint: Vector2, tool: TileTool, selectedTile: number): ProjectData {
  const scene = activeScene(project, stroke.sceneId);
  const entity = scene?.entities.find((candidate) => candidate.id === stroke.entityId);
  const tilemap = entity ? tilemapOf(entity) : undefined;
  const layer = tilemap?.layers.find((candidate) => candidate.id === stroke.layerId);
  if (!scene || !entity || !tilemap || !layer) return project;
  const world = resolveWorldTransform(entity, scene);
  if (!world) return project;
  const cell = worldPointToTileCell(tilemap, world, worldPoint);
  if (!cell) return project;
  const columns = gridCount(tilemap.columns);
  const rows = gridCount(tilemap.rows);
  const value = tool === 'erase' ? -1 : Math.max(0, Math.floor(selectedTile));
  const changed = setCell(stroke.tiles, layer, columns, rows, cell.column, cell.row, value);
  if (!changed) return project;
  const layers = tilemap.layers.map((candidate) => (candidate === layer ? { ...layer, tiles: stroke.tiles } : candidate));
  return withTilemap(project, scene, entity, { ...tilemap, layers });
}
