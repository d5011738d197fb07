// What scripts receive for a contact of the physics world. Both event classes are the other
// collider's view (older scripts treated the payload as the other collider) and add both sides.
import type { CollisionEvent, Collider2DComponent, RawContactPoint2D } from '../../shared/types';
import type { RuntimeEntity } from '../core/RuntimeEntity';
import { Vector2 } from '../math/Vector2';
import { Collider2D, findColliderComponent, type Collider2DContext } from './Collider2D';

export class ContactPoint2D {
  readonly point: Vector2;
  readonly normal: Vector2;
  readonly separation: number;

  constructor(raw: RawContactPoint2D) {
    this.point = new Vector2(raw.point.x, raw.point.y);
    this.normal = new Vector2(raw.normal.x, raw.normal.y);
    this.separation = raw.separation;
  }
}

export class TriggerEvent2D extends Collider2D {
  readonly selfCollider: Collider2D;
  readonly otherCollider: Collider2D;

  constructor(self: Collider2D, other: Collider2D, context: Collider2DContext) {
    super(other.entity, other.component, context);
    this.selfCollider = self;
    this.otherCollider = other;
  }

  get otherEntity(): RuntimeEntity {
    return this.otherCollider.entity;
  }
}

export class CollisionEvent2D extends TriggerEvent2D {
  readonly contacts: ContactPoint2D[];
  readonly normal: Vector2;
  readonly relativeVelocity: Vector2;

  constructor(self: Collider2D, other: Collider2D, raw: CollisionEvent, context: Collider2DContext) {
    super(self, other, context);
    this.contacts = raw.contacts.map((contact) => new ContactPoint2D(contact));
    this.normal = new Vector2(raw.normal.x, raw.normal.y);
    this.relativeVelocity = new Vector2(raw.relativeVelocity.x, raw.relativeVelocity.y);
  }
}

/**
 * The event one script receives, over views owned by that script; null when either collider is
 * gone (the script skips the event). `lastOther` stands in for the other collider when that is
 * gone, so that the end of a contact with something destroyed still arrives.
 */
export function scriptContactEvent(
  raw: CollisionEvent,
  own: RuntimeEntity,
  other: RuntimeEntity,
  context: Collider2DContext,
  lastOther?: Collider2DComponent,
): TriggerEvent2D | CollisionEvent2D | null {
  const ownComponent: Collider2DComponent | undefined = findColliderComponent(own, raw.colliderId);
  const otherComponent: Collider2DComponent | undefined = findColliderComponent(other, raw.otherColliderId) ?? lastOther;
  if (!ownComponent || !otherComponent) return null;
  const self = new Collider2D(own, ownComponent, context);
  const otherCollider = new Collider2D(other, otherComponent, context);
  return raw.isTrigger ? new TriggerEvent2D(self, otherCollider, context) : new CollisionEvent2D(self, otherCollider, raw, context);
}
