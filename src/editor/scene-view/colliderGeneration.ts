// Colliders made from a sprite: a box, circle or capsule fitted to the drawn
// rectangle, or a polygon around the opaque pixels of its texture.
import type { Collider2DComponent, Vector2 } from '../../shared/types';
import {
  createBoxCollider2D,
  createCapsuleCollider2D,
  createCircleCollider2D,
  createPolygonCollider2D,
} from '../../engine/components';

export type GeneratedColliderKind = 'box' | 'circle' | 'capsule' | 'polygon';

export interface SpriteOutline {
  size: Vector2;
  anchor: Vector2;
}

/** RGBA pixels of the texture, already scaled to the sampling size. */
export interface SampledPixels {
  width: number;
  height: number;
  data: ArrayLike<number>;
}

/** The longest side a texture is sampled at: enough for a 2-pixel outline tolerance, cheap for large images. */
export const OUTLINE_SAMPLE_SIZE = 256;
export const OPAQUE_ALPHA = 16;
export const OUTLINE_TOLERANCE = 2;

function centredOffset({ size, anchor }: SpriteOutline): Vector2 {
  return { x: (0.5 - anchor.x) * size.x, y: (0.5 - anchor.y) * size.y };
}

export function spriteRectangleCorners({ size, anchor }: SpriteOutline): Vector2[] {
  const left = -anchor.x * size.x;
  const top = -anchor.y * size.y;
  const right = (1 - anchor.x) * size.x;
  const bottom = (1 - anchor.y) * size.y;
  return [
    { x: left, y: top },
    { x: right, y: top },
    { x: right, y: bottom },
    { x: left, y: bottom },
  ];
}

/** The sampling size of a texture: scaled by min(1, 256 / its longest side), each side at least 1. */
export function outlineSampleSize(width: number, height: number): { width: number; height: number } {
  const scale = Math.min(1, OUTLINE_SAMPLE_SIZE / Math.max(width, height, 1));
  return { width: Math.max(1, Math.round(width * scale)), height: Math.max(1, Math.round(height * scale)) };
}

/** Opaque pixels with at least one of their four neighbours transparent (outside counts as transparent). */
export function boundaryPixels(pixels: SampledPixels, threshold = OPAQUE_ALPHA): Vector2[] {
  const { width, height, data } = pixels;
  const opaque = (x: number, y: number) => x >= 0 && y >= 0 && x < width && y < height && data[(y * width + x) * 4 + 3] >= threshold;
  const result: Vector2[] = [];
  for (let y = 0; y < height; y += 1) {
    for (let x = 0; x < width; x += 1) {
      if (!opaque(x, y)) continue;
      if (!opaque(x - 1, y) || !opaque(x + 1, y) || !opaque(x, y - 1) || !opaque(x, y + 1)) result.push({ x, y });
    }
  }
  return result;
}

const cross = (o: Vector2, a: Vector2, b: Vector2) => (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);

/** Monotone-chain convex hull; collinear points are dropped. */
export function convexHull(points: readonly Vector2[]): Vector2[] {
  const unique = new Map<string, Vector2>();
  for (const point of points) unique.set(`${point.x},${point.y}`, point);
  const sorted = [...unique.values()].sort((a, b) => a.x - b.x || a.y - b.y);
  if (sorted.length < 3) return sorted;
  const lower: Vector2[] = [];
  for (const point of sorted) {
    while (lower.length >= 2 && cross(lower[lower.length - 2], lower[lower.length - 1], point) <= 0) lower.pop();
    lower.push(point);
  }
  const upper: Vector2[] = [];
  for (let index = sorted.length - 1; index >= 0; index -= 1) {
    const point = sorted[index];
    while (upper.length >= 2 && cross(upper[upper.length - 2], upper[upper.length - 1], point) <= 0) upper.pop();
    upper.push(point);
  }
  return [...lower.slice(0, -1), ...upper.slice(0, -1)];
}

function distanceToLine(point: Vector2, a: Vector2, b: Vector2): number {
  const dx = b.x - a.x;
  const dy = b.y - a.y;
  const length = Math.hypot(dx, dy);
  if (length === 0) return Math.hypot(point.x - a.x, point.y - a.y);
  return Math.abs(dy * point.x - dx * point.y + b.x * a.y - b.y * a.x) / length;
}

/** Ramer–Douglas–Peucker simplification of an open polyline. */
export function simplifyPolyline(points: readonly Vector2[], tolerance: number): Vector2[] {
  if (points.length <= 2) return [...points];
  const first = points[0];
  const last = points[points.length - 1];
  let farthest = 0;
  let at = 0;
  for (let index = 1; index < points.length - 1; index += 1) {
    const d = distanceToLine(points[index], first, last);
    if (d > farthest) {
      farthest = d;
      at = index;
    }
  }
  if (farthest <= tolerance) return [first, last];
  const left = simplifyPolyline(points.slice(0, at + 1), tolerance);
  const right = simplifyPolyline(points.slice(at), tolerance);
  return [...left.slice(0, -1), ...right];
}

/** A closed outline simplified: closed by repeating its first point, simplified, and opened again. */
export function simplifyClosedOutline(points: readonly Vector2[], tolerance = OUTLINE_TOLERANCE): Vector2[] {
  if (points.length <= 3) return [...points];
  const simplified = simplifyPolyline([...points, points[0]], tolerance).slice(0, -1);
  return simplified.length < 3 ? points.slice(0, 3) : simplified;
}

/** The polygon around a texture's opaque pixels in the sprite's local frame, or null with too few of them. */
export function outlinePolygon(outline: SpriteOutline, pixels: SampledPixels): Vector2[] | null {
  const boundary = boundaryPixels(pixels);
  if (boundary.length < 3) return null;
  const hull = convexHull(boundary);
  const { size, anchor } = outline;
  const mapped = hull.map((point) => ({
    x: (point.x / pixels.width) * size.x - anchor.x * size.x,
    y: (point.y / pixels.height) * size.y - anchor.y * size.y,
  }));
  return simplifyClosedOutline(mapped);
}

/** The collider of the chosen kind; `pixels` is only read for a polygon and may be null without a readable texture. */
export function generateCollider(kind: GeneratedColliderKind, outline: SpriteOutline, pixels: SampledPixels | null): Collider2DComponent {
  const { size } = outline;
  const offset = centredOffset(outline);
  switch (kind) {
    case 'box':
      return { ...createBoxCollider2D({ x: size.x, y: size.y }), offset };
    case 'circle':
      return { ...createCircleCollider2D(Math.min(size.x, size.y) / 2), offset };
    case 'capsule':
      return { ...createCapsuleCollider2D({ x: size.x, y: size.y }), offset };
    case 'polygon': {
      if (!pixels) return createPolygonCollider2D(spriteRectangleCorners(outline));
      const points = outlinePolygon(outline, pixels);
      return points ? createPolygonCollider2D(points) : createPolygonCollider2D();
    }
    default: {
      const unknown: never = kind;
      return unknown;
    }
  }
}

