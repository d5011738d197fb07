import type { EntityData, PrefabData, SceneData } from '../../shared/types';
import { findSceneEntity, getTransform } from '../../shared/utils/transforms';
import { instantiatePrefab } from '../../engine/prefabs/prefabs';
import type { Vector2Like } from '../math/Vector2';
import { cloneRecord, createRuntimeId } from './runtimeIds';

// Structural edits of a running scene: reparenting, destroying, cloning and instantiating.
// They work on the plain scene records; the entity view wraps them with its hooks.

const RUNTIME_ENTITY_PREFIX = 'runtime_entity';

export function requireEntity(scene: SceneData, id: string): EntityData {
  const entity = findSceneEntity(scene, id);
  if (!entity) throw new Error(`Entity ${id} was not found`);
  return entity;
}

function removeId(list: string[], id: string): void {
  const at = list.indexOf(id);
  if (at >= 0) list.splice(at, 1);
}

function detach(scene: SceneData, entity: EntityData): void {
  const parent = entity.parentId ? findSceneEntity(scene, entity.parentId) : undefined;
  if (parent) removeId(parent.children, entity.id);
  else removeId(scene.rootEntityIds, entity.id);
}

export function isSelfOrDescendant(scene: SceneData, ancestorId: string, candidateId: string): boolean {
  const seen = new Set<string>();
  let current: EntityData | undefined = findSceneEntity(scene, candidateId);
  while (current && !seen.has(current.id)) {
    if (current.id === ancestorId) return true;
    seen.add(current.id);
    current = current.parentId ? findSceneEntity(scene, current.parentId) : undefined;
  }
  return false;
}

export function setEntityParent(scene: SceneData, entity: EntityData, parentId: string | null): void {
  if (parentId !== null && isSelfOrDescendant(scene, entity.id, parentId)) {
    throw new Error('An entity cannot be parented to itself or its descendants');
  }
  const parent = parentId === null ? undefined : requireEntity(scene, parentId);
  detach(scene, entity);
  entity.parentId = parent ? parent.id : null;
  if (parent) parent.children.push(entity.id);
  else scene.rootEntityIds.push(entity.id);
}

export function collectSubtreeIds(scene: SceneData, rootId: string): string[] {
  const collected: string[] = [];
  const seen = new Set<string>();
  const visit = (id: string): void => {
    if (seen.has(id)) return;
    seen.add(id);
    collected.push(id);
    const entity = findSceneEntity(scene, id);
    if (entity) for (const childId of entity.children) visit(childId);
  };
  visit(rootId);
  return collected;
}

// Removes the entity and everything below it; returns the removed ids.
export function destroyEntityTree(scene: SceneData, entity: EntityData): string[] {
  const ids = collectSubtreeIds(scene, entity.id);
  detach(scene, entity);
  const doomed = new Set(ids);
  // In place, so that anyone iterating the scene's list sees the removal.
  let kept = 0;
  for (const candidate of scene.entities) {
    if (!doomed.has(candidate.id)) scene.entities[kept++] = candidate;
  }
  scene.entities.length = kept;
  return ids;
}

// Copies the entity and, depth first, its descendants; every copy is named "<name> Copy".
export function cloneEntityTree(scene: SceneData, source: EntityData): string {
  // Check the whole tree before copying anything, so a dangling child id leaves no half-made copy.
  for (const id of collectSubtreeIds(scene, source.id)) requireEntity(scene, id);
  const copyUnder = (original: EntityData, parentId: string | null): string => {
    const copy = cloneRecord(original);
    copy.id = createRuntimeId(RUNTIME_ENTITY_PREFIX);
    copy.parentId = parentId;
    copy.children = [];
    copy.name = `${original.name} Copy`;
    scene.entities.push(copy);
    for (const childId of original.children) {
      const child = requireEntity(scene, childId);
      copy.children.push(copyUnder(child, copy.id));
    }
    return copy.id;
  };
  const parent = source.parentId ? findSceneEntity(scene, source.parentId) : undefined;
  const topId = copyUnder(source, parent ? parent.id : null);
  if (parent) parent.children.push(topId);
  else scene.rootEntityIds.push(topId);
  return topId;
}

export function isPrefabRecord(template: unknown): template is PrefabData {
  return typeof template === 'object' && template !== null && Array.isArray((template as PrefabData).entities);
}

// Prefab instancing into the running scene: the document's own prefab instancing (fresh ids,
// links mapped inside the prefab, the root appended at the top level).
export function instantiatePrefabIntoScene(scene: SceneData, prefab: PrefabData, position?: Vector2Like): string {
  return instantiatePrefab(scene, prefab, position ? { x: position.x, y: position.y } : undefined);
}

export function instantiateEntityRecord(
  scene: SceneData,
  template: EntityData,
  position: Vector2Like | undefined,
  rotation: number | undefined,
): string {
  const copy = cloneRecord(template);
  copy.id = createRuntimeId(RUNTIME_ENTITY_PREFIX);
  copy.parentId = null;
  copy.children = [];
  copy.name = `${template.name} Instance`;
  const transform = getTransform(copy);
  if (transform && position) transform.position = { x: position.x, y: position.y };
  if (transform && rotation !== undefined) transform.rotation = rotation;
  scene.entities.push(copy);
  scene.rootEntityIds.push(copy.id);
  return copy.id;
}
