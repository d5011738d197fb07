// Handles of the collider being edited and what dragging one does to it.
import type { Collider2DComponent, Vector2 } from '../../shared/types';
import type { WorldTransform } from '../../shared/utils/transforms';
import { rotateVector } from '../../shared/utils/transforms';
import { cloneValue } from '../../shared/utils/clone';
import type { GizmoHandle } from './gizmoHandles';

/** A collider point in the world: (p + offset) times the world scale, turned by the world rotation, plus the world position. */
export function colliderPointToWorld(collider: Pick<Collider2DComponent, 'offset'>, world: WorldTransform, point: Vector2): Vector2 {
  const turned = rotateVector((point.x + collider.offset.x) * world.scale.x, (point.y + collider.offset.y) * world.scale.y, world.rotation);
  return { x: world.position.x + turned.x, y: world.position.y + turned.y };
}

/** Local handle positions of a collider, before its offset. */
export function colliderLocalHandles(collider: Collider2DComponent): Array<{ handle: GizmoHandle; local: Vector2 }> {
  switch (collider.type) {
    case 'CircleCollider2D':
      return [{ handle: 'collider-radius', local: { x: collider.radius, y: 0 } }];
    case 'PolygonCollider2D':
    case 'EdgeCollider2D':
      return collider.points.map((point, index) => ({ handle: `collider-point-${index}` as GizmoHandle, local: { x: point.x, y: point.y } }));
    case 'CompositeCollider2D':
      return collider.shapes.map((shape, index) => ({ handle: `collider-shape-${index}-center` as GizmoHandle, local: { x: shape.offset.x, y: shape.offset.y } }));
    case 'TilemapCollider2D':
      return [];
    case 'BoxCollider2D':
    case 'CapsuleCollider2D': {
      const halfWidth = collider.size.x / 2;
      const halfHeight = collider.size.y / 2;
      const handles: Array<{ handle: GizmoHandle; local: Vector2 }> = [
        { handle: 'collider-left', local: { x: -halfWidth, y: 0 } },
        { handle: 'collider-right', local: { x: halfWidth, y: 0 } },
        { handle: 'collider-top', local: { x: 0, y: -halfHeight } },
        { handle: 'collider-bottom', local: { x: 0, y: halfHeight } },
      ];
      // A handle that sits on the centre could never be told from its opposite.
      return handles.filter(({ local }) => local.x !== 0 || local.y !== 0);
    }
    default: {
      const unknown: never = collider;
      return unknown;
    }
  }
}

export function colliderWorldHandles(collider: Collider2DComponent, world: WorldTransform): Array<{ handle: GizmoHandle; world: Vector2 }> {
  return colliderLocalHandles(collider).map(({ handle, local }) => ({ handle, world: colliderPointToWorld(collider, world, local) }));
}

/** A world drag in the entity's frame at the start: turned back by its rotation, divided by its scale (0 counts as 1). */
export function worldDeltaToLocal(delta: Vector2, start: { rotation: number; scale: Vector2 }): Vector2 {
  const turned = rotateVector(delta.x, delta.y, -start.rotation);
  return { x: turned.x / (start.scale.x === 0 ? 1 : start.scale.x), y: turned.y / (start.scale.y === 0 ? 1 : start.scale.y) };
}

function pointIndex(handle: GizmoHandle, pattern: RegExp): number | null {
  const match = pattern.exec(handle);
  return match ? Number(match[1]) : null;
}

/** The collider as it was at the drag's start with the handle moved by a local delta. */
export function dragColliderHandle<T extends Collider2DComponent>(start: T, handle: GizmoHandle, local: Vector2): T {
  const collider = cloneValue(start) as Collider2DComponent;
  switch (collider.type) {
    case 'CircleCollider2D':
      if (handle === 'collider-radius') collider.radius = Math.max(1, start.type === 'CircleCollider2D' ? start.radius + local.x : 1);
      break;
    case 'PolygonCollider2D':
    case 'EdgeCollider2D': {
      const index = pointIndex(handle, /^collider-point-(\d+)$/);
      const point = index === null ? undefined : collider.points[index];
      if (point) {
        point.x += local.x;
        point.y += local.y;
      }
      break;
    }
    case 'CompositeCollider2D': {
      const index = pointIndex(handle, /^collider-shape-(\d+)-center$/);
      const shape = index === null ? undefined : collider.shapes[index];
      if (shape) {
        shape.offset = { x: shape.offset.x + local.x, y: shape.offset.y + local.y };
      }
      break;
    }
    case 'TilemapCollider2D':
      break;
    case 'BoxCollider2D':
    case 'CapsuleCollider2D': {
      const size = collider.size;
      if (handle === 'collider-left') size.x = Math.max(1, size.x - 2 * local.x);
      if (handle === 'collider-right') size.x = Math.max(1, size.x + 2 * local.x);
      if (handle === 'collider-top') size.y = Math.max(1, size.y - 2 * local.y);
      if (handle === 'collider-bottom') size.y = Math.max(1, size.y + 2 * local.y);
      break;
    }
    default: {
      const unknown: never = collider;
      return unknown;
    }
  }
  return collider as T;
}
