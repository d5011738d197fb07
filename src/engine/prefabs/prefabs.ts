// Prefabs: snapshots of an entity tree, instantiated as independent copies with new ids.
import type { EntityData, PrefabData, SceneData, TransformComponent, Vector2 } from '../../shared/types';
import { cloneValue, createId } from '../../shared/utils';

/** Makes a prefab of the entity and everything below it, keeping the scene's ids and `entities` order. */
export function createPrefab(scene: SceneData, rootEntityId: string, name?: string): PrefabData {
  const byId = new Map<string, EntityData>();
  for (const entity of scene.entities) byId.set(entity.id, entity);
  const collected = new Set<string>();
  const collect = (id: string) => {
    if (collected.has(id)) return;
    if (!byId.has(id)) throw new Error(`Entity ${id} was not found`);
    collected.add(id);
    for (const childId of (byId.get(id) as EntityData).children) collect(childId);
  };
  collect(rootEntityId);
  const root = byId.get(rootEntityId) as EntityData;
  const entities = scene.entities.filter((entity) => collected.has(entity.id)).map((entity) => cloneValue(entity));
  for (const entity of entities) if (entity.id === rootEntityId) entity.parentId = null;
  return {
    schemaVersion: 1,
    id: createId('prefab'),
    name: name ?? root.name,
    rootEntityId,
    entities,
  };
}

/**
 * Adds a copy of the prefab's tree to the scene (the scene record is changed in place) and returns the
 * new root's id. With a position, only the new root's Transform moves.
 */
export function instantiatePrefab(scene: SceneData, prefab: PrefabData, position?: Vector2): string {
  const newIds = new Map<string, string>();
  for (const entity of prefab.entities) newIds.set(entity.id, createId('entity'));
  const copies = prefab.entities.map((entity) => {
    const copy = cloneValue(entity);
    copy.id = newIds.get(entity.id) as string;
    copy.parentId = entity.parentId === null ? null : (newIds.get(entity.parentId) ?? null);
    copy.children = entity.children.filter((childId) => newIds.has(childId)).map((childId) => newIds.get(childId) as string);
    copy.prefab = { prefabId: prefab.id, sourceEntityId: entity.id };
    return copy;
  });
  const rootId = newIds.get(prefab.rootEntityId);
  if (rootId === undefined) throw new Error(`Entity ${prefab.rootEntityId} was not found`);
  const root = copies.find((copy) => copy.id === rootId) as EntityData;
  // The root is top-level in the scene whatever its stored parent was.
  root.parentId = null;
  if (position) {
    const transform = root.components.find((component): component is TransformComponent => component.type === 'Transform');
    if (transform) transform.position = { x: position.x, y: position.y };
  }
  scene.entities.push(...copies);
  scene.rootEntityIds.push(rootId);
  return rootId;
}
