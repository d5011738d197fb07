// The hierarchy invariants of a scene, checked in a fixed order; the first failed check throws.
import type { EntityData, SceneData } from '../../shared/types';
import { isRecord } from '../../shared/utils';

const listOf = (value: unknown): unknown[] => (Array.isArray(value) ? value : []);

function hasTransform(entity: EntityData): boolean {
  return listOf(entity.components).some((component) => isRecord(component) && component.type === 'Transform');
}

/**
 * Throws the message of the first broken invariant: duplicate ids, then per entity (in `entities`
 * order) its Transform, parent, children and parent chain, then the root list.
 */
export function validateSceneData(scene: SceneData): void {
  const entities = listOf(scene.entities) as EntityData[];
  const byId = new Map<unknown, EntityData>();
  for (const entity of entities) {
    const id = isRecord(entity) ? entity.id : undefined;
    if (byId.has(id)) throw new Error('Scene contains duplicate entity IDs');
    byId.set(id, entity);
  }

  // Entities whose parent chain is already known to end at a root: keeps the cycle walk linear.
  const acyclic = new Set<EntityData>();
  for (const entity of entities) {
    const id = isRecord(entity) ? entity.id : undefined;
    if (!isRecord(entity) || !hasTransform(entity)) throw new Error(`Entity ${String(id)} is missing Transform`);
    if (entity.parentId !== null && !byId.has(entity.parentId)) {
      throw new Error(`Entity ${String(id)} references a missing parent`);
    }
    for (const childId of listOf(entity.children)) {
      const child = byId.get(childId);
      if (!child) throw new Error(`Entity ${String(id)} references a missing child`);
      if (child.parentId !== id) throw new Error(`Entity ${String(childId)} has an inconsistent parent relationship`);
    }
    if (hasParentCycle(entity, byId, acyclic)) throw new Error(`Entity ${String(id)} contains a parent cycle`);
  }

  for (const rootId of listOf(scene.rootEntityIds)) {
    const root = byId.get(rootId);
    if (!root || root.parentId !== null) throw new Error(`Scene contains an invalid root entity ${String(rootId)}`);
  }
}

function hasParentCycle(start: EntityData, byId: ReadonlyMap<unknown, EntityData>, acyclic: Set<EntityData>): boolean {
  // Roots, and children of an entity already known to end at a root, need no walk (most entities).
  const parent = start.parentId === null ? undefined : byId.get(start.parentId);
  if (start.parentId === null || (parent !== undefined && parent !== start && acyclic.has(parent))) {
    acyclic.add(start);
    return false;
  }
  const walk = new Set<EntityData>();
  let current: EntityData | undefined = start;
  while (current && !acyclic.has(current)) {
    if (walk.has(current)) return true;
    walk.add(current);
    current = current.parentId === null ? undefined : byId.get(current.parentId);
  }
  for (const entity of walk) acyclic.add(entity);
  return false;
}
