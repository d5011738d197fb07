// Engine contact pairs turned into the two per-side events scripts receive, and the one-way
// platform decision made when a pair starts.
import type Matter from 'matter-js';
import type { CollisionEvent, RawContactPoint2D, Vector2 } from '../shared/types';
import { rotateVector } from '../shared/utils/transforms';
import type { PartOwner } from './bodyBuilder';

export type ContactPhase = 'enter' | 'stay' | 'exit';

/** Whether a pair is one a one-way collider lets through: a sensor pair of two solid parts. */
export function isPassThrough(pair: Matter.Pair): boolean {
  return pair.isSensor && !pair.bodyA.isSensor && !pair.bodyB.isSensor;
}

/** A key for a contact that outlives the engine's own pair ids (they change when bodies are rebuilt). */
export function contactKey(a: PartOwner, b: PartOwner): string {
  const first = `${a.entityId}\u0000${a.colliderId}`;
  const second = `${b.entityId}\u0000${b.colliderId}`;
  return first < second ? `${first}\u0001${second}` : `${second}\u0001${first}`;
}

function negate(vector: Vector2): Vector2 {
  return { x: -vector.x, y: -vector.y };
}

/** The two sides' events of a pair: for its first part's owner, then for its second's. */
export function pairEvents(
  pair: Matter.Pair,
  ownerA: PartOwner,
  ownerB: PartOwner,
  velocityA: Vector2,
  velocityB: Vector2,
): [CollisionEvent, CollisionEvent] {
  const collision = pair.collision;
  const normal = { x: collision.normal.x, y: collision.normal.y };
  const separation = Number.isFinite(pair.separation) ? pair.separation : Number.isFinite(collision.depth) ? collision.depth : 0;
  const supports: Vector2[] = [];
  const count = (collision as unknown as { supportCount?: number }).supportCount ?? collision.supports.length;
  for (let i = 0; i < count; i += 1) {
    const support = collision.supports[i];
    if (support) supports.push({ x: support.x, y: support.y });
  }
  const isTrigger = pair.bodyA.isSensor || pair.bodyB.isSensor;
  const contactsFor = (n: Vector2): RawContactPoint2D[] =>
    supports.map((point) => ({ point: { ...point }, normal: { ...n }, separation }));
  const reversed = negate(normal);
  return [
    {
      entityId: ownerA.entityId,
      colliderId: ownerA.colliderId,
      otherEntityId: ownerB.entityId,
      otherColliderId: ownerB.colliderId,
      isTrigger,
      contacts: contactsFor(normal),
      normal,
      relativeVelocity: { x: velocityA.x - velocityB.x, y: velocityA.y - velocityB.y },
    },
    {
      entityId: ownerB.entityId,
      colliderId: ownerB.colliderId,
      otherEntityId: ownerA.entityId,
      otherColliderId: ownerA.colliderId,
      isTrigger,
      contacts: contactsFor(reversed),
      normal: reversed,
      relativeVelocity: { x: velocityB.x - velocityA.x, y: velocityB.y - velocityA.y },
    },
  ];
}

/**
 * Whether a one-way collider lets the other body through, decided when their contact starts:
 * the other body is behind the collider's surface (against its direction) by more than the
 * tolerance, or moves against the direction faster than the tolerance allows.
 */
export function passesOneWay(
  oneWay: PartOwner,
  oneWayBody: Matter.Body,
  otherBody: Matter.Body,
  otherVelocity: Vector2,
  ownVelocity: Vector2,
): boolean {
  const collider = oneWay.collider;
  const raw = collider.oneWayDirection ?? { x: 0, y: -1 };
  const length = Math.hypot(raw.x, raw.y) || 1;
  const direction = rotateVector(raw.x / length, raw.y / length, (oneWayBody.angle * 180) / Math.PI);
  const tolerance = Math.max(0, Number.isFinite(collider.oneWayTolerance) ? collider.oneWayTolerance : 0);
  const u =
    (otherBody.position.x - oneWayBody.position.x) * direction.x +
    (otherBody.position.y - oneWayBody.position.y) * direction.y;
  const v = (otherVelocity.x - ownVelocity.x) * direction.x + (otherVelocity.y - ownVelocity.y) * direction.y;
  return u < -tolerance || v > tolerance * 0.05;
}
