// Small read-only lookups over a scene record used while drawing.
import type { ComponentOfType, ComponentType, EntityData, SceneData } from '../shared/types';

export function firstComponent<T extends ComponentType>(entity: EntityData, type: T): ComponentOfType<T> | undefined {
  return entity.components.find((component) => component.type === type) as ComponentOfType<T> | undefined;
}

/** The first component of the type when it is enabled. */
export function enabledComponent<T extends ComponentType>(entity: EntityData, type: T): ComponentOfType<T> | undefined {
  const component = firstComponent(entity, type);
  return component && component.enabled ? component : undefined;
}

export function entitiesById(scene: SceneData): Map<string, EntityData> {
  const map = new Map<string, EntityData>();
  for (const entity of scene.entities) map.set(entity.id, entity);
  return map;
}

/** Ancestors nearest first, stopping at a missing parent or a cycle. */
export function ancestorsOf(entity: EntityData, byId: Map<string, EntityData>): EntityData[] {
  const result: EntityData[] = [];
  const seen = new Set<string>([entity.id]);
  let parentId = entity.parentId;
  while (parentId) {
    if (seen.has(parentId)) break;
    const parent = byId.get(parentId);
    if (!parent) break;
    seen.add(parentId);
    result.push(parent);
    parentId = parent.parentId;
  }
  return result;
}

export function hasEnabledTransform(entity: EntityData): boolean {
  return enabledComponent(entity, 'Transform') !== undefined;
}
