// Where the transform gizmos' handles are and which one a point hits. Sizes
// are screen pixels, turned into world units by the zoom, so the handles keep
// their size on screen at every zoom.
import type { Vector2 } from '../../shared/types';
import { rotateVector } from '../../shared/utils/transforms';
import type { Bounds } from './renderObjectGeometry';

export type SceneTool = 'select' | 'move' | 'rotate' | 'scale' | 'collider';

export type GizmoHandle =
  | 'move-x'
  | 'move-y'
  | 'rotate'
  | 'scale-x'
  | 'scale-y'
  | 'scale-xy'
  | 'light-source'
  | 'collider-left'
  | 'collider-right'
  | 'collider-top'
  | 'collider-bottom'
  | 'collider-radius'
  | `collider-point-${number}`
  | `collider-shape-${number}-center`;

export const GIZMO = {
  arrowLength: 62,
  arrowHead: 10,
  arrowHitRadius: 7,
  ringMargin: 24,
  ringHitRadius: 8,
  scaleHandle: 9,
  scaleHitRadius: 9,
  lightSourceHitRadius: 9,
  colliderHitRadius: 10,
} as const;

/** The light whose source point the move tool can drag. */
export interface LightSourceTarget {
  shape: 'circle' | 'box';
  radius: number;
  size: Vector2;
  source: Vector2;
}

export interface GizmoTarget {
  /** The entity's world position: the pivot of every gizmo. */
  centre: Vector2;
  /** World rotation in degrees. */
  rotation: number;
  /** The primary object's world bounds and size, when it is drawn. */
  bounds: Bounds | null;
  size: { width: number; height: number };
  light: LightSourceTarget | null;
  colliderHandles: ReadonlyArray<{ handle: GizmoHandle; world: Vector2 }>;
}

export interface GizmoQuery {
  tool: SceneTool;
  selectionCount: number;
  zoom: number;
  target: GizmoTarget | null;
  point: Vector2;
}

const distance = (a: Vector2, b: Vector2) => Math.hypot(a.x - b.x, a.y - b.y);

/** Distance from a point to the segment a–b. */
export function distanceToSegment(point: Vector2, a: Vector2, b: Vector2): number {
  const dx = b.x - a.x;
  const dy = b.y - a.y;
  const lengthSquared = dx * dx + dy * dy;
  const t = lengthSquared === 0 ? 0 : Math.max(0, Math.min(1, ((point.x - a.x) * dx + (point.y - a.y) * dy) / lengthSquared));
  return distance(point, { x: a.x + t * dx, y: a.y + t * dy });
}

export function rotateRingRadius(target: GizmoTarget, zoom: number): number {
  return Math.max(target.size.width, target.size.height) / 2 + GIZMO.ringMargin / zoom;
}

/** The world point of a light's source: its normalised source times its half size (or radius), turned with the entity. */
export function lightSourcePoint(target: GizmoTarget): Vector2 | null {
  const light = target.light;
  if (!light) return null;
  const halfX = light.shape === 'box' ? light.size.x / 2 : light.radius;
  const halfY = light.shape === 'box' ? light.size.y / 2 : light.radius;
  const offset = rotateVector(light.source.x * halfX, light.source.y * halfY, target.rotation);
  return { x: target.centre.x + offset.x, y: target.centre.y + offset.y };
}

export function scaleHandlePoints(target: GizmoTarget): Record<'scale-x' | 'scale-y' | 'scale-xy', Vector2> {
  const bounds = target.bounds ?? {
    left: target.centre.x - target.size.width / 2,
    top: target.centre.y - target.size.height / 2,
    right: target.centre.x + target.size.width / 2,
    bottom: target.centre.y + target.size.height / 2,
  };
  return {
    'scale-x': { x: bounds.right, y: target.centre.y },
    'scale-y': { x: target.centre.x, y: bounds.bottom },
    'scale-xy': { x: bounds.right, y: bounds.bottom },
  };
}

export function moveArrowEnds(target: GizmoTarget, zoom: number): { x: Vector2; y: Vector2 } {
  const length = GIZMO.arrowLength / zoom;
  return {
    x: { x: target.centre.x + length, y: target.centre.y },
    y: { x: target.centre.x, y: target.centre.y - length },
  };
}

/** The handle under the point, or null. Only a single selection with a tool other than select has gizmos. */
export function pickGizmo(query: GizmoQuery): GizmoHandle | null {
  const { tool, zoom, target, point } = query;
  if (query.selectionCount !== 1 || tool === 'select' || !target) return null;
  const within = (a: Vector2, radius: number) => distance(a, point) <= radius / zoom;
  if (tool === 'move') {
    const source = lightSourcePoint(target);
    if (source && within(source, GIZMO.lightSourceHitRadius)) return 'light-source';
  }
  if (tool === 'collider') {
    for (const { handle, world } of target.colliderHandles) if (within(world, GIZMO.colliderHitRadius)) return handle;
    return null;
  }
  if (tool === 'rotate') {
    const ring = rotateRingRadius(target, zoom);
    return Math.abs(distance(point, target.centre) - ring) <= GIZMO.ringHitRadius / zoom ? 'rotate' : null;
  }
  if (tool === 'move') {
    const length = GIZMO.arrowLength / zoom;
    const radius = GIZMO.arrowHitRadius / zoom;
    const along = { x: point.x - target.centre.x, y: point.y - target.centre.y };
    // Within the arrow's reach along its axis and close to its line; the x arrow points right, the y arrow up.
    if (along.x >= 0 && along.x <= length && Math.abs(along.y) <= radius) return 'move-x';
    if (-along.y >= 0 && -along.y <= length && Math.abs(along.x) <= radius) return 'move-y';
    return null;
  }
  const handles = scaleHandlePoints(target);
  for (const handle of ['scale-x', 'scale-y', 'scale-xy'] as const) if (within(handles[handle], GIZMO.scaleHitRadius)) return handle;
  return null;
}
