// What a gizmo drag does to a Transform or a light: pure functions of the
// state at the drag's start and the pointer's world delta.
import type { Light2DComponent, Vector2 } from '../../shared/types';
import { rotateVector } from '../../shared/utils/transforms';
import type { GizmoHandle } from './gizmoHandles';

export const MIN_GIZMO_SCALE = 0.05;
/** A tiny object is scaled as if it were this wide, so a small drag does not blow it up. */
export const MIN_SCALE_DIVISOR = 20;

/** Degrees of the direction from `centre` to `point` (clockwise on screen, y down). */
export function angleFrom(centre: Vector2, point: Vector2): number {
  return (Math.atan2(point.y - centre.y, point.x - centre.x) * 180) / Math.PI;
}

/**
 * `next` moved by whole turns to lie within half a turn of `previous`, so a
 * drag that crosses the left of the pivot keeps turning instead of jumping by 360.
 */
export function unwrapAngle(previous: number, next: number): number {
  let value = next;
  while (value - previous > 180) value -= 360;
  while (value - previous <= -180) value += 360;
  return value;
}

/** Rotation about the entity's pivot: the start rotation plus the turn of the pointer around it. */
export function rotationFromDrag(startRotation: number, startAngle: number, currentAngle: number): number {
  return startRotation + (currentAngle - startAngle);
}

export type ScaleHandle = Extract<GizmoHandle, 'scale-x' | 'scale-y' | 'scale-xy'>;

function scaledAxis(start: number, delta: number, size: number): number {
  const magnitude = Math.max(MIN_GIZMO_SCALE, Math.abs(start) * (1 + delta / Math.max(MIN_SCALE_DIVISOR, size)));
  // A mirrored axis stays mirrored: the handle grows or shrinks its magnitude.
  return start < 0 ? -magnitude : magnitude;
}

export function scaleFromDrag(startScale: Vector2, handle: ScaleHandle, delta: Vector2, objectSize: { width: number; height: number }): Vector2 {
  return {
    x: handle === 'scale-y' ? startScale.x : scaledAxis(startScale.x, delta.x, objectSize.width),
    y: handle === 'scale-x' ? startScale.y : scaledAxis(startScale.y, delta.y, objectSize.height),
  };
}

/** The delta a one-axis move keeps. */
export function restrictToAxis(delta: Vector2, handle: 'move-x' | 'move-y'): Vector2 {
  return handle === 'move-x' ? { x: delta.x, y: 0 } : { x: 0, y: delta.y };
}

/** A light-only object is sized by the scale handles: its box or its radius. */
export function lightFromScaleDrag(start: Light2DComponent, handle: ScaleHandle, delta: Vector2): Light2DComponent {
  if (start.shape === 'box') {
    return {
      ...start,
      size: {
        x: handle === 'scale-y' ? start.size.x : Math.max(1, start.size.x + 2 * delta.x),
        y: handle === 'scale-x' ? start.size.y : Math.max(1, start.size.y + 2 * delta.y),
      },
    };
  }
  const d = handle === 'scale-x' ? delta.x : handle === 'scale-y' ? delta.y : (delta.x + delta.y) / 2;
  return { ...start, radius: Math.max(1, start.radius + d) };
}

const SOURCE_LIMIT = 0.98;

/** The light's source: where the pointer is within the light, in its own −1..1 frame, kept inside it. */
export function lightSourceFromPointer(light: Light2DComponent, centre: Vector2, worldRotation: number, pointer: Vector2): Vector2 {
  const local = rotateVector(pointer.x - centre.x, pointer.y - centre.y, -worldRotation);
  const halfX = Math.max(1, light.shape === 'box' ? light.size.x / 2 : light.radius);
  const halfY = Math.max(1, light.shape === 'box' ? light.size.y / 2 : light.radius);
  const x = local.x / halfX;
  const y = local.y / halfY;
  if (light.shape === 'box') {
    return { x: Math.max(-SOURCE_LIMIT, Math.min(SOURCE_LIMIT, x)), y: Math.max(-SOURCE_LIMIT, Math.min(SOURCE_LIMIT, y)) };
  }
  const length = Math.hypot(x, y);
  return length > SOURCE_LIMIT ? { x: (x / length) * SOURCE_LIMIT, y: (y / length) * SOURCE_LIMIT } : { x, y };
}
