// Entity and component edits on the active scene, the clipboard and the
// selection-wide commands (duplicate, copy, paste, delete).
import type { EntityData, ProjectData, SceneData, TransformComponent, Vector2 } from '../../shared/types';
import { errorMessage } from '../../shared/utils/errors';
import { createScript, createSpriteRenderer, createTextRenderer } from '../../engine/components';
import { createPrefab, instantiatePrefab } from '../../engine/prefabs/prefabs';
import { Scene } from '../../engine/core/Scene';
import { getTransform } from '../../shared/utils';
import type { EntityActions } from './editorStoreTypes';
import { snapPoint } from './snapping';
import {
  activeSceneIndex,
  countLabel,
  editActiveScene,
  replaceScene,
  type StoreContext,
} from './storeContext';

const PASTE_OFFSET = 32;
const DUPLICATE_OFFSET = 32;
const SPRITE_FIT = 180;
const EXISTING_ASSET_TINT = '#fefefe';

function activeSceneData(project: ProjectData): SceneData {
  return project.scenes[activeSceneIndex(project)];
}

/** The selected ids that exist and have no selected ancestor, in selection order. */
export function topLevelSelection(scene: SceneData, selectedIds: readonly string[]): string[] {
  const byId = new Map(scene.entities.map((entity) => [entity.id, entity]));
  const selected = new Set(selectedIds);
  const hasSelectedAncestor = (entity: EntityData): boolean => {
    const seen = new Set<string>();
    let parentId = entity.parentId;
    while (parentId !== null && !seen.has(parentId)) {
      if (selected.has(parentId)) return true;
      seen.add(parentId);
      parentId = byId.get(parentId)?.parentId ?? null;
    }
    return false;
  };
  return [...new Set(selectedIds)].filter((id) => {
    const entity = byId.get(id);
    return entity !== undefined && !hasSelectedAncestor(entity);
  });
}

function withPosition(transform: TransformComponent, position: Vector2): TransformComponent {
  return { ...transform, position: { x: position.x, y: position.y } };
}

function fileBaseName(name: string): string {
  const dot = name.lastIndexOf('.');
  return dot > 0 ? name.slice(0, dot) : name;
}

export function createEntityActions(ctx: StoreContext): EntityActions {
  const snapped = (position: Vector2) => {
    const { snapEnabled, project } = ctx.get();
    return snapPoint(position, snapEnabled, project.settings.gridSize);
  };

  /** Adds an entity to the active scene, selects it and announces it. */
  const addEntity = (name: string, build: (scene: Scene) => EntityData): string => {
    const id = editActiveScene(ctx, build, null, (entity) => ({ selectedIds: [entity.id], activeColliderId: null })).id;
    ctx.log('info', `${name} added to scene`, 'Hierarchy');
    return id;
  };

  return {
    updateEntity(id, update) {
      editActiveScene(ctx, (scene) => scene.updateEntity(id, update), `entity:${id}`);
    },

    moveEntity(id, position) {
      const scene = activeSceneData(ctx.get().project);
      const entity = scene.entities.find((candidate) => candidate.id === id);
      const transform = entity ? getTransform(entity) : undefined;
      if (!entity) throw new Error(`Entity ${id} was not found`);
      if (!transform) return;
      const target = snapped(position);
      editActiveScene(ctx, (edit) => edit.updateComponent(id, withPosition(transform, target)), `move:${id}`);
    },

    updateComponent(entityId, component) {
      const instance = (component as { id?: unknown }).id;
      const slot = typeof instance === 'string' && instance !== '' ? instance : component.type;
      editActiveScene(ctx, (scene) => scene.updateComponent(entityId, component), `component:${entityId}:${slot}`);
    },

    removeComponent(entityId, type, componentId) {
      if (type === 'Transform') return;
      editActiveScene(ctx, (scene) => scene.removeComponent(entityId, type, componentId), `component:remove:${entityId}:${type}`);
    },

    addScriptComponent(entityId, scriptAssetId = null) {
      editActiveScene(ctx, (scene) => scene.updateComponent(entityId, createScript(scriptAssetId)), `script:add:${entityId}`);
    },

    removeScriptComponent(entityId, componentId) {
      editActiveScene(ctx, (scene) => scene.removeComponent(entityId, 'Script', componentId), `script:remove:${entityId}:${componentId}`);
    },

    moveScriptComponent(entityId, componentId, direction) {
      editActiveScene(
        ctx,
        (scene) => scene.moveScriptComponent(entityId, componentId, direction),
        `script:move:${entityId}:${componentId}`,
      );
    },

    createEmptyEntity(parentId = null) {
      return addEntity('Game Object', (scene) => scene.createEntity('Game Object', parentId));
    },

    createSpriteEntity(assetId, position) {
      const { project } = ctx.get();
      const asset = assetId === null ? undefined : project.assets.find((candidate) => candidate.id === assetId);
      let size: Vector2 = { x: 96, y: 96 };
      if (asset && typeof asset.width === 'number' && typeof asset.height === 'number' && asset.width > 0 && asset.height > 0) {
        const scale = Math.min(1, SPRITE_FIT / Math.max(asset.width, asset.height));
        size = { x: Math.round(asset.width * scale), y: Math.round(asset.height * scale) };
      }
      const renderer = createSpriteRenderer(assetId, size);
      if (asset) renderer.tint = EXISTING_ASSET_TINT;
      const name = asset ? fileBaseName(asset.name) : 'Sprite';
      const at = snapped(position);
      return addEntity(name, (scene) => {
        const entity = scene.createEntity(name, null, [renderer]);
        const transform = getTransform(entity);
        if (transform) scene.updateComponent(entity.id, withPosition(transform, at));
        return entity;
      });
    },

    createTextEntity(text, position, parentId = null) {
      const at = snapped(position);
      return addEntity('Text', (scene) => {
        const entity = scene.createEntity('Text', parentId, [createTextRenderer(text)]);
        const transform = getTransform(entity);
        if (transform) scene.updateComponent(entity.id, withPosition(transform, at));
        return entity;
      });
    },

    duplicateSelection() {
      const { project, selectedIds } = ctx.get();
      if (selectedIds.length === 0) return;
      const ids = topLevelSelection(activeSceneData(project), selectedIds);
      if (ids.length === 0) return;
      editActiveScene(
        ctx,
        (scene) =>
          ids.map((id) => {
            const copy = scene.duplicate(id);
            const transform = getTransform(copy);
            if (transform) {
              const moved = { x: transform.position.x + DUPLICATE_OFFSET, y: transform.position.y + DUPLICATE_OFFSET };
              scene.updateComponent(copy.id, withPosition(transform, moved));
            }
            return copy.id;
          }),
        null,
        (copies) => ({ selectedIds: copies, activeColliderId: null }),
      );
    },

    copySelection() {
      const { project, selectedIds } = ctx.get();
      const scene = activeSceneData(project);
      const prefabs = topLevelSelection(scene, selectedIds).map((id) => createPrefab(scene, id, 'Clipboard'));
      if (prefabs.length === 0) return;
      ctx.clipboard.prefabs = prefabs;
      ctx.clipboard.pasteCounter = 1;
      ctx.log('info', `${countLabel(prefabs.length, 'object')} copied`, 'Edit');
    },

    pasteClipboard(parentId = null) {
      const { prefabs } = ctx.clipboard;
      if (prefabs.length === 0) return;
      const offset = PASTE_OFFSET * ctx.clipboard.pasteCounter;
      const { project } = ctx.get();
      const index = activeSceneIndex(project);
      const source = project.scenes[index];
      // instantiatePrefab appends to the scene record it is given: hand it fresh lists.
      const working: SceneData = { ...source, entities: [...source.entities], rootEntityIds: [...source.rootEntityIds] };
      const roots = prefabs.map((prefab) => {
        const root = prefab.entities.find((entity) => entity.id === prefab.rootEntityId);
        const stored = root ? getTransform(root)?.position : undefined;
        const position = stored ? { x: stored.x + offset, y: stored.y + offset } : undefined;
        return instantiatePrefab(working, prefab, position);
      });
      const scene = new Scene(working);
      if (parentId !== null && scene.hasEntity(parentId)) for (const root of roots) scene.reparent(root, parentId);
      const clipboardIds = new Set(prefabs.map((prefab) => prefab.id));
      for (const entity of working.entities) {
        if (entity.prefab && clipboardIds.has(entity.prefab.prefabId)) scene.updateEntity(entity.id, { prefab: undefined });
      }
      ctx.clipboard.pasteCounter += 1;
      ctx.commit(replaceScene(project, index, scene.serialize()), null, { selectedIds: roots, activeColliderId: null });
      ctx.log('info', `${countLabel(roots.length, 'object')} pasted`, 'Edit');
    },

    deleteSelection() {
      const { selectedIds } = ctx.get();
      if (selectedIds.length === 0) return;
      editActiveScene(
        ctx,
        (scene) => {
          for (const id of selectedIds) if (scene.hasEntity(id)) scene.delete(id);
        },
        null,
        () => ({ selectedIds: [], activeColliderId: null }),
      );
    },

    reparentEntity(id, parentId) {
      try {
        editActiveScene(ctx, (scene) => scene.reparent(id, parentId));
      } catch (reason) {
        ctx.log('error', errorMessage(reason, 'Unable to reparent entity'));
      }
    },
  };
}
