import type { EngineComponent, EntityData, SceneData, TransformComponent, Vector2 } from '../types';

// World placement of entities from their parent chain. Runtime, renderer and editor all place
// entities through these helpers, so a drawn entity, a clicked entity and a scripted entity agree.

export interface WorldTransform {
  position: Vector2;
  rotation: number;
  scale: Vector2;
  enabled: boolean;
}

export function getTransform(entity: EntityData): TransformComponent | undefined {
  for (const component of entity.components) {
    if (component.type === 'Transform') return component as TransformComponent;
  }
  return undefined;
}

// Entity lookups stay linear scans over the scene's list in meaning, but a remembered index per
// entity list turns the common case into one comparison. The index is checked on every use, so a
// list edited in place (splice, push) is simply re-indexed on the next miss.
const entityIndexes = new WeakMap<EntityData[], Map<string, number>>();

// The list looked up last: a running game asks about one scene thousands of times per frame, and
// one comparison is cheaper than the weak map.
let lastEntities: EntityData[] | undefined;
let lastIndex: Map<string, number> | undefined;

export function findSceneEntity(scene: SceneData, id: string): EntityData | undefined {
  const at = findSceneEntityIndex(scene, id);
  return at < 0 ? undefined : scene.entities[at];
}

/** Where the first entity with the id sits in the scene's list, or -1. */
export function findSceneEntityIndex(scene: SceneData, id: string): number {
  const entities = scene.entities;
  if (entities === lastEntities && lastIndex) {
    const at = lastIndex.get(id);
    if (at !== undefined) {
      const candidate = entities[at];
      if (candidate !== undefined && candidate.id === id) return at;
    }
  }
  let index = entityIndexes.get(entities);
  if (index) {
    lastEntities = entities;
    lastIndex = index;
    const at = index.get(id);
    if (at !== undefined) {
      const candidate = entities[at];
      if (candidate !== undefined && candidate.id === id) return at;
    }
  }
  // A miss is either an id that is not there (common: checks on destroyed entities) or a stale
  // index. A plain scan tells them apart without rebuilding the index for every absent id.
  if (index) {
    let present = false;
    for (let i = 0; i < entities.length; i += 1) {
      if (entities[i].id === id) {
        present = true;
        break;
      }
    }
    if (!present) return -1;
  }
  index = new Map();
  for (let i = 0; i < entities.length; i += 1) {
    const entityId = entities[i].id;
    if (!index.has(entityId)) index.set(entityId, i);
  }
  entityIndexes.set(entities, index);
  lastEntities = entities;
  lastIndex = index;
  return index.get(id) ?? -1;
}

function ownTransform(transform: TransformComponent): WorldTransform {
  return {
    position: { x: transform.position.x, y: transform.position.y },
    rotation: transform.rotation,
    scale: { x: transform.scale.x, y: transform.scale.y },
    enabled: transform.enabled,
  };
}

export function rotateVector(x: number, y: number, degrees: number): Vector2 {
  if (degrees === 0) return { x, y };
  const radians = (degrees * Math.PI) / 180;
  const cos = Math.cos(radians);
  const sin = Math.sin(radians);
  return { x: x * cos - y * sin, y: x * sin + y * cos };
}

function compose(parent: WorldTransform, local: TransformComponent): WorldTransform {
  const offset = rotateVector(local.position.x * parent.scale.x, local.position.y * parent.scale.y, parent.rotation);
  return {
    position: { x: parent.position.x + offset.x, y: parent.position.y + offset.y },
    rotation: parent.rotation + local.rotation,
    scale: { x: parent.scale.x * local.scale.x, y: parent.scale.y * local.scale.y },
    enabled: local.enabled,
  };
}

function resolveWith(
  entity: EntityData,
  scene: SceneData,
  memo: Map<string, WorldTransform | null> | undefined,
  resolving: Set<string>,
): WorldTransform | undefined {
  const cached = memo?.get(entity.id);
  if (cached !== undefined) return cached ?? undefined;
  const local = getTransform(entity);
  if (!local) {
    memo?.set(entity.id, null);
    return undefined;
  }
  // A parent chain that loops back (never made by entity operations, but possible in a damaged
  // document) falls back to the entity's own transform instead of recursing forever.
  if (resolving.has(entity.id)) return ownTransform(local);
  let result: WorldTransform;
  const parent = entity.parentId ? findSceneEntity(scene, entity.parentId) : undefined;
  if (!parent) {
    result = ownTransform(local);
  } else {
    resolving.add(entity.id);
    const parentWorld = resolveWith(parent, scene, memo, resolving);
    resolving.delete(entity.id);
    result = parentWorld ? compose(parentWorld, local) : ownTransform(local);
  }
  memo?.set(entity.id, result);
  return result;
}

export function resolveWorldTransform(entity: EntityData, scene: SceneData): WorldTransform | undefined {
  // Top-level entities are the common case: no chain to walk, nothing to guard against.
  if (!entity.parentId) {
    const local = getTransform(entity);
    return local ? ownTransform(local) : undefined;
  }
  return resolveWith(entity, scene, undefined, new Set());
}

export function resolveWorldTransforms(scene: SceneData): Map<string, WorldTransform> {
  const memo = new Map<string, WorldTransform | null>();
  const resolving = new Set<string>();
  const result = new Map<string, WorldTransform>();
  for (const entity of scene.entities) {
    const world = resolveWith(entity, scene, memo, resolving);
    if (world) result.set(entity.id, world);
  }
  return result;
}

function parentWorldTransform(entity: EntityData, scene: SceneData): WorldTransform | undefined {
  if (!entity.parentId) return undefined;
  const parent = findSceneEntity(scene, entity.parentId);
  return parent ? resolveWorldTransform(parent, scene) : undefined;
}

export function worldToLocalPosition(entity: EntityData, scene: SceneData, worldPosition: Vector2): Vector2 {
  const parent = parentWorldTransform(entity, scene);
  if (!parent) return { x: worldPosition.x, y: worldPosition.y };
  const rotated = rotateVector(worldPosition.x - parent.position.x, worldPosition.y - parent.position.y, -parent.rotation);
  return {
    x: rotated.x / (parent.scale.x === 0 ? 1 : parent.scale.x),
    y: rotated.y / (parent.scale.y === 0 ? 1 : parent.scale.y),
  };
}

export function worldDragToLocalPosition(
  entity: EntityData,
  scene: SceneData,
  worldStart: Vector2,
  worldDelta: Vector2,
): Vector2 {
  return worldToLocalPosition(entity, scene, { x: worldStart.x + worldDelta.x, y: worldStart.y + worldDelta.y });
}

// The parent's world rotation and scale, used when a world rotation or scale is written back as
// a local value.
export function parentWorldTransformOf(entity: EntityData, scene: SceneData): WorldTransform | undefined {
  return parentWorldTransform(entity, scene);
}
