// Where a drawn object is, for picking, selection frames and scale handles.
// Render objects are the renderer's records of what it drew (one or more per
// entity); this file only measures them.
import type { Vector2 } from '../../shared/types';
import type { RenderObject } from '../../renderer/renderObject';
import type { WorldRenderKind } from '../../renderer/renderObjectKeys';

export interface Bounds {
  left: number;
  top: number;
  right: number;
  bottom: number;
}

/** The object's own bounds: the known ones, else from its origin or anchor. */
export function objectLocalBounds(object: RenderObject): Bounds {
  if (object.localBounds) return object.localBounds;
  if (object.origin === 'top-left') return { left: 0, top: 0, right: object.width, bottom: object.height };
  const anchor = object.anchor ?? { x: 0.5, y: 0.5 };
  return {
    left: -object.width * anchor.x,
    top: -object.height * anchor.y,
    right: object.width * (1 - anchor.x),
    bottom: object.height * (1 - anchor.y),
  };
}

/** Position plus local bounds, ignoring rotation. */
export function objectWorldBounds(object: RenderObject): Bounds {
  const local = objectLocalBounds(object);
  return {
    left: object.position.x + local.left,
    top: object.position.y + local.top,
    right: object.position.x + local.right,
    bottom: object.position.y + local.bottom,
  };
}

/** A world point in the object's frame: relative to its position, rotated back by its rotation (radians). */
export function worldToObjectFrame(object: RenderObject, world: Vector2): Vector2 {
  const dx = world.x - object.position.x;
  const dy = world.y - object.position.y;
  if (!object.rotation) return { x: dx, y: dy };
  const cos = Math.cos(-object.rotation);
  const sin = Math.sin(-object.rotation);
  return { x: dx * cos - dy * sin, y: dx * sin + dy * cos };
}

export function boundsContain(bounds: Bounds, point: Vector2): boolean {
  return point.x >= bounds.left && point.x <= bounds.right && point.y >= bounds.top && point.y <= bounds.bottom;
}

const PRIMARY_ORDER: readonly WorldRenderKind[] = ['sprite', 'tilemap'];

/** The object that stands for an entity: its sprite, else its tilemap, else its first object. */
export function primaryObjects(objects: Iterable<RenderObject>): Map<string, RenderObject> {
  const primary = new Map<string, RenderObject>();
  for (const object of objects) {
    const current = primary.get(object.entityId);
    if (!current) {
      primary.set(object.entityId, object);
      continue;
    }
    const rank = (kind: WorldRenderKind) => {
      const at = PRIMARY_ORDER.indexOf(kind);
      return at < 0 ? PRIMARY_ORDER.length : at;
    };
    if (rank(object.kind) < rank(current.kind)) primary.set(object.entityId, object);
  }
  return primary;
}

/** The union of every object's world bounds for one entity, or null when nothing of it is drawn. */
export function entityWorldBounds(objects: Iterable<RenderObject>, entityId: string): Bounds | null {
  let result: Bounds | null = null;
  for (const object of objects) {
    if (object.entityId !== entityId) continue;
    const bounds = objectWorldBounds(object);
    result = result
      ? {
          left: Math.min(result.left, bounds.left),
          top: Math.min(result.top, bounds.top),
          right: Math.max(result.right, bounds.right),
          bottom: Math.max(result.bottom, bounds.bottom),
        }
      : bounds;
  }
  return result;
}
