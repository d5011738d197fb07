// The scripting API's grid navigation: paths across a Tilemap's cells, whose painted cells of
// wall layers block the way, in world positions of cell centres.
import type { TilemapComponent } from '../../shared/types';
import { findGridPath, type GridCell } from '../../engine/navigation/GridPathfinding';
import type { RuntimeEntity } from '../core/RuntimeEntity';
import { Vector2, type Vector2Like } from '../math/Vector2';

export interface NavigationPathOptions {
  /** Tilemap layer ids that count as walls; empty or absent: the enabled layers marked for collision. */
  collisionLayerIds?: string[];
  allowDiagonal?: boolean;
  maxVisited?: number;
}

export interface NavigationApi {
  findPath(tilemapEntity: RuntimeEntity, startWorld: Vector2Like, goalWorld: Vector2Like, options?: NavigationPathOptions): Vector2[];
  isWalkable(tilemapEntity: RuntimeEntity, worldPosition: Vector2Like, options?: NavigationPathOptions): boolean;
  worldToCell(tilemapEntity: RuntimeEntity, worldPosition: Vector2Like): GridCell;
  cellToWorld(tilemapEntity: RuntimeEntity, cell: GridCell): Vector2;
}

function requireTilemap(entity: RuntimeEntity): TilemapComponent {
  const tilemap = entity.getComponent('Tilemap') as TilemapComponent | undefined;
  if (!tilemap || !tilemap.enabled) throw new Error(`${entity.name} does not have an enabled Tilemap component`);
  return tilemap;
}

/** Whether a cell is outside the map or painted on any wall layer. */
function wallTest(tilemap: TilemapComponent, options: NavigationPathOptions | undefined): (cell: GridCell) => boolean {
  const listed = options?.collisionLayerIds ?? [];
  const walls = tilemap.layers.filter((layer) => layer.enabled && (listed.length > 0 ? listed.includes(layer.id) : layer.collision));
  return (cell) => {
    if (cell.x < 0 || cell.y < 0 || cell.x >= tilemap.columns || cell.y >= tilemap.rows) return true;
    const index = cell.y * tilemap.columns + cell.x;
    return walls.some((layer) => (layer.tiles[index] ?? -1) >= 0);
  };
}

function cellOf(entity: RuntimeEntity, tilemap: TilemapComponent, worldPosition: Vector2Like): GridCell {
  const local = entity.transform.worldToLocal(worldPosition);
  return { x: Math.floor(local.x / tilemap.tileSize.x), y: Math.floor(local.y / tilemap.tileSize.y) };
}

function centreOf(entity: RuntimeEntity, tilemap: TilemapComponent, cell: GridCell): Vector2 {
  return entity.transform.localToWorld({ x: (cell.x + 0.5) * tilemap.tileSize.x, y: (cell.y + 0.5) * tilemap.tileSize.y });
}

export function createNavigationApi(): NavigationApi {
  return {
    findPath(tilemapEntity, startWorld, goalWorld, options) {
      const tilemap = requireTilemap(tilemapEntity);
      const path = findGridPath({
        columns: tilemap.columns,
        rows: tilemap.rows,
        start: cellOf(tilemapEntity, tilemap, startWorld),
        goal: cellOf(tilemapEntity, tilemap, goalWorld),
        isBlocked: wallTest(tilemap, options),
        allowDiagonal: options?.allowDiagonal,
        maxVisited: options?.maxVisited,
      });
      return path.map((cell) => centreOf(tilemapEntity, tilemap, cell));
    },
    isWalkable(tilemapEntity, worldPosition, options) {
      const tilemap = requireTilemap(tilemapEntity);
      return !wallTest(tilemap, options)(cellOf(tilemapEntity, tilemap, worldPosition));
    },
    worldToCell(tilemapEntity, worldPosition) {
      return cellOf(tilemapEntity, requireTilemap(tilemapEntity), worldPosition);
    },
    cellToWorld(tilemapEntity, cell) {
      return centreOf(tilemapEntity, requireTilemap(tilemapEntity), cell);
    },
  };
}
