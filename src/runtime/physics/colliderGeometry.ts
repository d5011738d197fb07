// Exact point tests, closest points and bounds of collider shapes in the collider's own frame
// (the entity's local space minus the collider offset, sizes unscaled).
import type {
  CapsuleDirection,
  Collider2DComponent,
  CompositeColliderShape2D,
  TilemapComponent,
  Vector2,
} from '../../shared/types';
import { rotateVector } from '../../shared/utils/transforms';

export interface LocalBounds {
  min: Vector2;
  max: Vector2;
}

const CAPSULE_TOLERANCE = 0.0001;
const CIRCLE_OUTLINE_POINTS = 24;
const MIN_EDGE_HEIGHT = 2 ** -52;

function finite(value: unknown, fallback = 0): number {
  return typeof value === 'number' && Number.isFinite(value) ? value : fallback;
}

function clamp(value: number, min: number, max: number): number {
  return Math.min(max, Math.max(min, value));
}

function closestOnSegment(p: Vector2, a: Vector2, b: Vector2): Vector2 {
  const dx = b.x - a.x;
  const dy = b.y - a.y;
  const lengthSquared = dx * dx + dy * dy;
  const t = lengthSquared === 0 ? 0 : clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / lengthSquared, 0, 1);
  return { x: a.x + dx * t, y: a.y + dy * t };
}

/** The nearest point on a path's segments; closed paths include the last-to-first segment. */
export function closestOnPath(p: Vector2, points: readonly Vector2[], closed: boolean): Vector2 {
  if (points.length === 0) return { x: 0, y: 0 };
  if (points.length === 1) return { ...points[0] };
  let best = { ...points[0] };
  let bestDistance = Infinity;
  const count = closed ? points.length : points.length - 1;
  for (let i = 0; i < count; i += 1) {
    const candidate = closestOnSegment(p, points[i], points[(i + 1) % points.length]);
    const distance = Math.hypot(candidate.x - p.x, candidate.y - p.y);
    if (distance < bestDistance) {
      bestDistance = distance;
      best = candidate;
    }
  }
  return best;
}

/** Even-odd crossing test over the closed outline. */
export function polygonContains(p: Vector2, points: readonly Vector2[]): boolean {
  let inside = false;
  for (let i = 0, j = points.length - 1; i < points.length; j = i, i += 1) {
    const a = points[i];
    const b = points[j];
    if (a.y > p.y !== b.y > p.y) {
      const height = b.y - a.y === 0 ? MIN_EDGE_HEIGHT : b.y - a.y;
      if (p.x < ((b.x - a.x) * (p.y - a.y)) / height + a.x) inside = !inside;
    }
  }
  return inside;
}

function boxContains(p: Vector2, size: Vector2): boolean {
  return Math.abs(p.x) <= finite(size?.x) / 2 && Math.abs(p.y) <= finite(size?.y) / 2;
}

function circleContains(p: Vector2, radius: number): boolean {
  return p.x * p.x + p.y * p.y <= finite(radius) ** 2;
}

function capsuleContains(p: Vector2, size: Vector2, direction: CapsuleDirection): boolean {
  return near(capsuleClosest(p, size, direction), p);
}

function boxClosest(p: Vector2, size: Vector2): Vector2 {
  const hx = finite(size.x) / 2;
  const hy = finite(size.y) / 2;
  return { x: clamp(p.x, -hx, hx), y: clamp(p.y, -hy, hy) };
}

function circleClosest(p: Vector2, radius: number): Vector2 {
  const length = Math.hypot(p.x, p.y);
  if (length <= radius) return { ...p };
  if (length === 0) return { x: radius, y: 0 };
  return { x: (p.x / length) * radius, y: (p.y / length) * radius };
}

function capsuleClosest(p: Vector2, size: Vector2, direction: CapsuleDirection): Vector2 {
  const r = Math.min(finite(size.x), finite(size.y)) / 2;
  const vertical = direction === 'vertical';
  const half = Math.max(0, (vertical ? finite(size.y) : finite(size.x)) / 2 - r);
  const s = vertical ? { x: 0, y: clamp(p.y, -half, half) } : { x: clamp(p.x, -half, half), y: 0 };
  const dx = p.x - s.x;
  const dy = p.y - s.y;
  const distance = Math.hypot(dx, dy);
  if (distance <= r) return { ...p };
  return { x: s.x + (dx / distance) * r, y: s.y + (dy / distance) * r };
}

function near(a: Vector2, b: Vector2): boolean {
  return Math.hypot(a.x - b.x, a.y - b.y) <= CAPSULE_TOLERANCE;
}

function boxCorners(size: Vector2): Vector2[] {
  const hx = finite(size.x) / 2;
  const hy = finite(size.y) / 2;
  return [
    { x: -hx, y: -hy },
    { x: hx, y: -hy },
    { x: hx, y: hy },
    { x: -hx, y: hy },
  ];
}

// --- composite shapes, each in its own frame (offset and rotation) ---------------------------

function toShapeFrame(p: Vector2, shape: CompositeColliderShape2D): Vector2 {
  const offset = shape.offset ?? { x: 0, y: 0 };
  return rotateVector(p.x - finite(offset.x), p.y - finite(offset.y), -finite(shape.rotation));
}

function fromShapeFrame(p: Vector2, shape: CompositeColliderShape2D): Vector2 {
  const offset = shape.offset ?? { x: 0, y: 0 };
  const turned = rotateVector(p.x, p.y, finite(shape.rotation));
  return { x: turned.x + finite(offset.x), y: turned.y + finite(offset.y) };
}

function shapeContains(shape: CompositeColliderShape2D, p: Vector2): boolean {
  const q = toShapeFrame(p, shape);
  switch (shape.type) {
    case 'box':
      return boxContains(q, shape.size);
    case 'circle':
      return circleContains(q, shape.radius);
    case 'capsule':
      return capsuleContains(q, shape.size, shape.direction);
    case 'polygon':
      return polygonContains(q, shape.points ?? []);
    default: {
      const unknownShape: never = shape;
      return unknownShape;
    }
  }
}

// A shape's outline in the collider's frame: circles as 24 points, boxes and capsules as the
// corners of their size.
function shapeOutline(shape: CompositeColliderShape2D): Vector2[] {
  let local: Vector2[];
  switch (shape.type) {
    case 'circle': {
      const radius = finite(shape.radius);
      local = Array.from({ length: CIRCLE_OUTLINE_POINTS }, (_, i) => {
        const angle = (i / CIRCLE_OUTLINE_POINTS) * Math.PI * 2;
        return { x: Math.cos(angle) * radius, y: Math.sin(angle) * radius };
      });
      break;
    }
    case 'polygon':
      local = (shape.points ?? []).map((point) => ({ x: finite(point.x), y: finite(point.y) }));
      break;
    case 'box':
    case 'capsule':
      local = boxCorners(shape.size);
      break;
    default: {
      const unknownShape: never = shape;
      return unknownShape;
    }
  }
  return local.map((point) => fromShapeFrame(point, shape));
}

// --- tilemap cells -------------------------------------------------------------------------

function tilemapSolid(tilemap: TilemapComponent, collisionLayerIds: readonly string[]): (column: number, row: number) => boolean {
  const named = collisionLayerIds.length > 0;
  const layers = (tilemap.layers ?? []).filter((layer) => layer.enabled && (named ? collisionLayerIds.includes(layer.id) : layer.collision));
  const columns = Math.max(0, Math.floor(finite(tilemap.columns)));
  return (column, row) => layers.some((layer) => finite(layer.tiles[row * columns + column], -1) >= 0);
}

function tilemapGrid(tilemap: TilemapComponent) {
  return {
    columns: Math.max(0, Math.floor(finite(tilemap.columns))),
    rows: Math.max(0, Math.floor(finite(tilemap.rows))),
    width: finite(tilemap.tileSize?.x),
    height: finite(tilemap.tileSize?.y),
  };
}

function tilemapContains(p: Vector2, tilemap: TilemapComponent | undefined, layerIds: readonly string[]): boolean {
  if (!tilemap) return false;
  const grid = tilemapGrid(tilemap);
  if (grid.width <= 0 || grid.height <= 0) return false;
  const column = Math.floor(p.x / grid.width);
  const row = Math.floor(p.y / grid.height);
  if (column < 0 || row < 0 || column >= grid.columns || row >= grid.rows) return false;
  return tilemapSolid(tilemap, layerIds)(column, row);
}

function tilemapClosest(p: Vector2, tilemap: TilemapComponent | undefined, layerIds: readonly string[]): Vector2 {
  if (!tilemap) return { ...p };
  const grid = tilemapGrid(tilemap);
  const solid = tilemapSolid(tilemap, layerIds);
  let best: Vector2 | undefined;
  let bestDistance = Infinity;
  for (let row = 0; row < grid.rows; row += 1) {
    for (let column = 0; column < grid.columns; column += 1) {
      if (!solid(column, row)) continue;
      const candidate = {
        x: clamp(p.x, column * grid.width, (column + 1) * grid.width),
        y: clamp(p.y, row * grid.height, (row + 1) * grid.height),
      };
      const distance = Math.hypot(candidate.x - p.x, candidate.y - p.y);
      if (distance < bestDistance) {
        bestDistance = distance;
        best = candidate;
      }
    }
  }
  return best ?? { ...p };
}

function boundsOf(points: readonly Vector2[], grow = 0): LocalBounds {
  if (points.length === 0) return { min: { x: 0, y: 0 }, max: { x: 0, y: 0 } };
  let minX = Infinity;
  let minY = Infinity;
  let maxX = -Infinity;
  let maxY = -Infinity;
  for (const point of points) {
    minX = Math.min(minX, point.x);
    minY = Math.min(minY, point.y);
    maxX = Math.max(maxX, point.x);
    maxY = Math.max(maxY, point.y);
  }
  return { min: { x: minX - grow, y: minY - grow }, max: { x: maxX + grow, y: maxY + grow } };
}

function enabledShapes(collider: Collider2DComponent & { type: 'CompositeCollider2D' }): CompositeColliderShape2D[] {
  return (collider.shapes ?? []).filter((shape) => shape.enabled);
}

// --- per collider type ---------------------------------------------------------------------

export function localContains(collider: Collider2DComponent, p: Vector2, tilemap: TilemapComponent | undefined): boolean {
  switch (collider.type) {
    case 'BoxCollider2D':
      return boxContains(p, collider.size);
    case 'CircleCollider2D':
      return circleContains(p, collider.radius);
    case 'CapsuleCollider2D':
      return capsuleContains(p, collider.size, collider.direction);
    case 'EdgeCollider2D': {
      const closest = closestOnPath(p, collider.points ?? [], false);
      return Math.hypot(closest.x - p.x, closest.y - p.y) <= finite(collider.edgeRadius);
    }
    case 'PolygonCollider2D':
      return polygonContains(p, collider.points ?? []);
    case 'CompositeCollider2D':
      return enabledShapes(collider).some((shape) => shapeContains(shape, p));
    case 'TilemapCollider2D':
      return tilemapContains(p, tilemap, collider.collisionLayerIds ?? []);
    default: {
      const unknownCollider: never = collider;
      return unknownCollider;
    }
  }
}

export function localClosestPoint(collider: Collider2DComponent, p: Vector2, tilemap: TilemapComponent | undefined): Vector2 {
  switch (collider.type) {
    case 'BoxCollider2D':
      return boxClosest(p, collider.size);
    case 'CircleCollider2D':
      return circleClosest(p, finite(collider.radius));
    case 'CapsuleCollider2D':
      return capsuleClosest(p, collider.size, collider.direction);
    case 'EdgeCollider2D':
      return closestOnPath(p, collider.points ?? [], false);
    case 'PolygonCollider2D': {
      const points = collider.points ?? [];
      return polygonContains(p, points) ? { ...p } : closestOnPath(p, points, true);
    }
    case 'CompositeCollider2D': {
      const shapes = enabledShapes(collider);
      if (shapes.some((shape) => shapeContains(shape, p))) return { ...p };
      let best: Vector2 = { ...p };
      let bestDistance = Infinity;
      for (const shape of shapes) {
        const candidate = closestOnPath(p, shapeOutline(shape), true);
        const distance = Math.hypot(candidate.x - p.x, candidate.y - p.y);
        if (distance < bestDistance) {
          bestDistance = distance;
          best = candidate;
        }
      }
      return best;
    }
    case 'TilemapCollider2D':
      return tilemapClosest(p, tilemap, collider.collisionLayerIds ?? []);
    default: {
      const unknownCollider: never = collider;
      return unknownCollider;
    }
  }
}

export function localBounds(collider: Collider2DComponent, tilemap: TilemapComponent | undefined): LocalBounds {
  switch (collider.type) {
    case 'BoxCollider2D':
    case 'CapsuleCollider2D':
      return boundsOf(boxCorners(collider.size));
    case 'CircleCollider2D': {
      const radius = finite(collider.radius);
      return { min: { x: -radius, y: -radius }, max: { x: radius, y: radius } };
    }
    case 'EdgeCollider2D':
      return boundsOf(collider.points ?? [], finite(collider.edgeRadius));
    case 'PolygonCollider2D':
      return boundsOf(collider.points ?? []);
    case 'CompositeCollider2D':
      return boundsOf(enabledShapes(collider).flatMap(shapeOutline));
    case 'TilemapCollider2D': {
      const grid = tilemap ? tilemapGrid(tilemap) : { columns: 0, rows: 0, width: 0, height: 0 };
      return { min: { x: 0, y: 0 }, max: { x: grid.columns * grid.width, y: grid.rows * grid.height } };
    }
    default: {
      const unknownCollider: never = collider;
      return unknownCollider;
    }
  }
}
