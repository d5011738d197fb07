// Ray, shape-cast and overlap queries over the bodies of the world. Every part of a compound body
// is tested on its own, so two colliders of one entity are two results.
import Matter from 'matter-js';
import type { CapsuleDirection, RawColliderHit2D, RawRaycastHit2D, Vector2 } from '../shared/types';
import type { PartOwner } from './bodyBuilder';
import { capsuleParts, type PartOptions } from './colliderParts';

export type OwnerLookup = (part: Matter.Body) => PartOwner | undefined;

const RAY_WIDTH = 0.0001;
const MIN_PROBE = 0.001;
const PROBE_OPTIONS: PartOptions = { isSensor: true, friction: 0, restitution: 0, density: 0.001, label: 'query' };

function partsOf(body: Matter.Body): Matter.Body[] {
  return body.parts.length === 1 ? body.parts : body.parts.slice(1);
}

function ownerKey(owner: PartOwner): string {
  return `${owner.entityId}\u0000${owner.colliderId}`;
}

interface SegmentHit {
  t: number;
  normal: Vector2;
}

// Where the segment from a to b enters a convex outline (Cyrus-Beck clipping), as a fraction of
// the segment and the outward normal of the edge crossed; a start inside gives t = 0.
function segmentEntry(vertices: readonly Vector2[], a: Vector2, b: Vector2): SegmentHit | undefined {
  const n = vertices.length;
  if (n < 3) return undefined;
  // The engine keeps vertices clockwise on screen (y down); the outward side follows from the winding.
  let area = 0;
  for (let i = 0; i < n; i += 1) {
    const p = vertices[i];
    const q = vertices[(i + 1) % n];
    area += p.x * q.y - q.x * p.y;
  }
  const sign = area >= 0 ? 1 : -1;
  const dx = b.x - a.x;
  const dy = b.y - a.y;
  let enter = 0;
  let leave = 1;
  let entryNormal: Vector2 | undefined;
  for (let i = 0; i < n; i += 1) {
    const p = vertices[i];
    const q = vertices[(i + 1) % n];
    const ex = q.x - p.x;
    const ey = q.y - p.y;
    const length = Math.hypot(ex, ey);
    if (length === 0) continue;
    const normal = { x: (sign * ey) / length, y: (-sign * ex) / length };
    const distance = (a.x - p.x) * normal.x + (a.y - p.y) * normal.y;
    const rate = dx * normal.x + dy * normal.y;
    if (rate === 0) {
      if (distance > 0) return undefined;
      continue;
    }
    const t = -distance / rate;
    if (rate < 0) {
      if (t > enter) {
        enter = t;
        entryNormal = normal;
      }
    } else if (t < leave) {
      leave = t;
    }
    if (enter > leave) return undefined;
  }
  const direction = Math.hypot(dx, dy) || 1;
  return { t: enter, normal: entryNormal ?? { x: -dx / direction, y: -dy / direction } };
}

function nearestSupport(collision: Matter.Collision, origin: Vector2): Vector2 | undefined {
  const count = (collision as unknown as { supportCount?: number }).supportCount ?? collision.supports.length;
  let best: Vector2 | undefined;
  let bestDistance = Infinity;
  for (let i = 0; i < count; i += 1) {
    const support = collision.supports[i];
    if (!support) continue;
    const distance = Math.hypot(support.x - origin.x, support.y - origin.y);
    if (distance < bestDistance) {
      bestDistance = distance;
      best = support;
    }
  }
  return best;
}

function farthestReach(bodies: readonly Matter.Body[], origin: Vector2): number {
  let farthest = 0;
  for (const body of bodies) {
    const dx = Math.max(Math.abs(body.bounds.min.x - origin.x), Math.abs(body.bounds.max.x - origin.x));
    const dy = Math.max(Math.abs(body.bounds.min.y - origin.y), Math.abs(body.bounds.max.y - origin.y));
    farthest = Math.max(farthest, Math.hypot(dx, dy));
  }
  return farthest;
}

/**
 * Hits of a ray of the given width, nearest first, one per (entity, collider). The hit point is
 * where the ray's centre line enters the collider; a wide ray that only grazes it with its side
 * takes the nearest contact point instead.
 */
export function castRay(
  bodies: readonly Matter.Body[],
  ownerOf: OwnerLookup,
  origin: Vector2,
  direction: Vector2,
  distance: number,
  width: number,
): RawRaycastHit2D[] {
  const length = Math.hypot(direction.x, direction.y);
  if (!(length > 0) || !(distance > 0) || !Number.isFinite(length)) return [];
  // An unlimited ray only needs to reach past the farthest body; a segment trillions of pixels
  // long would cost the separating-axis test its precision.
  const reach = Math.min(Number.isFinite(distance) ? distance : Number.MAX_SAFE_INTEGER, farthestReach(bodies, origin) + 1);
  const unit = { x: direction.x / length, y: direction.y / length };
  const end = { x: origin.x + unit.x * reach, y: origin.y + unit.y * reach };
  const rayWidth = Math.max(RAY_WIDTH, Number.isFinite(width) ? width : RAY_WIDTH);
  const wide = rayWidth > RAY_WIDTH;
  const ray = wide
    ? Matter.Bodies.rectangle((origin.x + end.x) / 2, (origin.y + end.y) / 2, reach, rayWidth, {
        angle: Math.atan2(unit.y, unit.x),
      })
    : undefined;
  const half = rayWidth / 2;
  const bounds = {
    min: { x: Math.min(origin.x, end.x) - half, y: Math.min(origin.y, end.y) - half },
    max: { x: Math.max(origin.x, end.x) + half, y: Math.max(origin.y, end.y) + half },
  };
  const best = new Map<string, RawRaycastHit2D>();
  for (const body of bodies) {
    if (!Matter.Bounds.overlaps(body.bounds, bounds)) continue;
    for (const part of partsOf(body)) {
      const owner = ownerOf(part) ?? ownerOf(body);
      if (!owner || !Matter.Bounds.overlaps(part.bounds, bounds)) continue;
      let hit: RawRaycastHit2D | undefined;
      const entry = segmentEntry(part.vertices, origin, end);
      if (entry) {
        const point = { x: origin.x + (end.x - origin.x) * entry.t, y: origin.y + (end.y - origin.y) * entry.t };
        hit = { entityId: owner.entityId, colliderId: owner.colliderId, point, normal: entry.normal, distance: entry.t * reach };
      } else if (ray) {
        const collision = Matter.Collision.collides(part, ray);
        if (!collision) continue;
        const support = nearestSupport(collision, origin) ?? part.position;
        const facing = collision.normal.x * unit.x + collision.normal.y * unit.y;
        const normal = facing > 0 ? { x: -collision.normal.x, y: -collision.normal.y } : { x: collision.normal.x, y: collision.normal.y };
        const point = { x: support.x, y: support.y };
        hit = {
          entityId: owner.entityId,
          colliderId: owner.colliderId,
          point,
          normal,
          distance: Math.hypot(point.x - origin.x, point.y - origin.y),
        };
      }
      if (!hit) continue;
      const key = ownerKey(owner);
      const previous = best.get(key);
      if (!previous || hit.distance < previous.distance) best.set(key, hit);
    }
  }
  return [...best.values()].sort((a, b) => a.distance - b.distance);
}

function collect(hits: Map<string, RawColliderHit2D>, owner: PartOwner | undefined): void {
  if (!owner) return;
  const key = ownerKey(owner);
  if (!hits.has(key)) hits.set(key, { entityId: owner.entityId, colliderId: owner.colliderId });
}

/** Colliders whose geometry contains the point. */
export function pointOverlaps(bodies: readonly Matter.Body[], ownerOf: OwnerLookup, point: Vector2): RawColliderHit2D[] {
  const hits = new Map<string, RawColliderHit2D>();
  for (const body of bodies) {
    if (!Matter.Bounds.contains(body.bounds, point)) continue;
    for (const part of partsOf(body)) {
      if (Matter.Bounds.contains(part.bounds, point) && Matter.Vertices.contains(part.vertices, point)) {
        collect(hits, ownerOf(part) ?? ownerOf(body));
      }
    }
  }
  return [...hits.values()];
}

/** Colliders touching any of the probe parts. */
export function probeOverlaps(bodies: readonly Matter.Body[], ownerOf: OwnerLookup, probe: readonly Matter.Body[]): RawColliderHit2D[] {
  const hits = new Map<string, RawColliderHit2D>();
  for (const body of bodies) {
    for (const part of partsOf(body)) {
      for (const piece of probe) {
        if (!Matter.Bounds.overlaps(part.bounds, piece.bounds)) continue;
        if (Matter.Collision.collides(part, piece)) {
          collect(hits, ownerOf(part) ?? ownerOf(body));
          break;
        }
      }
    }
  }
  return [...hits.values()];
}

export function circleProbe(center: Vector2, radius: number): Matter.Body[] {
  return [Matter.Bodies.circle(center.x, center.y, Math.max(MIN_PROBE, radius), PROBE_OPTIONS)];
}

export function boxProbe(center: Vector2, size: Vector2, rotationDegrees: number): Matter.Body[] {
  return [
    Matter.Bodies.rectangle(center.x, center.y, Math.max(MIN_PROBE, size.x), Math.max(MIN_PROBE, size.y), {
      ...PROBE_OPTIONS,
      angle: (rotationDegrees * Math.PI) / 180,
    }),
  ];
}

export function capsuleProbe(center: Vector2, size: Vector2, rotationDegrees: number, direction: CapsuleDirection): Matter.Body[] {
  return capsuleParts(center, Math.max(MIN_PROBE, size.x), Math.max(MIN_PROBE, size.y), direction, rotationDegrees, PROBE_OPTIONS);
}
