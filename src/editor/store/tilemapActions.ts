// Tile painting on a Tilemap component of the active scene. Cells are found
// through the entity's world placement, so painting a moved, turned or scaled
// map lands under the pointer.
import type { TilemapComponent, Vector2 } from '../../shared/types';
import {
  addTilemapLayer,
  fillTilemapRect,
  paintTilemapAt,
  setActiveTilemapLayer,
  updateTilemapLayer,
  type TilemapWorldPlacement,
} from '../../engine/tilemap';
import { resolveWorldTransform } from '../../shared/utils';
import type { TilemapActions } from './editorStoreTypes';
import { activeSceneIndex, replaceScene, type StoreContext } from './storeContext';

export function createTilemapActions(ctx: StoreContext): TilemapActions {
  /** Replaces the entity's Tilemap by `change(tilemap, placement)`; nothing when it has none or nothing changed. */
  const editTilemap = (
    entityId: string,
    change: (tilemap: TilemapComponent, placement: TilemapWorldPlacement) => TilemapComponent,
  ) => {
    const { project } = ctx.get();
    const scene = project.scenes[activeSceneIndex(project)];
    const entity = scene.entities.find((candidate) => candidate.id === entityId);
    const tilemap = entity?.components.find((component): component is TilemapComponent => component.type === 'Tilemap');
    if (!entity || !tilemap) return;
    const world = resolveWorldTransform(entity, scene);
    const placement: TilemapWorldPlacement = world
      ? { position: world.position, rotation: world.rotation, scale: world.scale }
      : { position: { x: 0, y: 0 }, rotation: 0, scale: { x: 1, y: 1 } };
    const next = change(tilemap, placement);
    if (next === tilemap) return;
    // The tile operations already return a new Tilemap that shares its unchanged layers; putting it
    // in place by a path copy (instead of a Scene operation, which deep-copies the entity and the
    // component) keeps one brush cell on a large map from copying every layer twice.
    const index = activeSceneIndex(project);
    const entities = scene.entities.map((candidate) =>
      candidate === entity
        ? { ...entity, components: entity.components.map((component) => (component === tilemap ? next : component)) }
        : candidate,
    );
    ctx.commit(replaceScene(project, index, { ...scene, entities }));
  };

  const hasActiveLayer = (tilemap: TilemapComponent) => tilemap.layers.some((layer) => layer.id === tilemap.activeLayerId);

  return {
    paintTileAt(entityId, worldPoint: Vector2) {
      const { tilemapTool, selectedTile } = ctx.get();
      editTilemap(entityId, (tilemap, placement) =>
        hasActiveLayer(tilemap) ? paintTilemapAt(tilemap, placement, worldPoint, tilemapTool, selectedTile) : tilemap,
      );
    },

    fillTileRect(entityId, startWorld, endWorld) {
      const { selectedTile } = ctx.get();
      editTilemap(entityId, (tilemap, placement) =>
        hasActiveLayer(tilemap) ? fillTilemapRect(tilemap, placement, startWorld, endWorld, selectedTile) : tilemap,
      );
    },

    addTilemapLayer(entityId) {
      editTilemap(entityId, (tilemap) => addTilemapLayer(tilemap));
    },

    updateTilemapLayer(entityId, layerId, update) {
      editTilemap(entityId, (tilemap) => updateTilemapLayer(tilemap, layerId, update));
    },

    setActiveTilemapLayer(entityId, layerId) {
      editTilemap(entityId, (tilemap) => setActiveTilemapLayer(tilemap, layerId));
    },
  };
}
