// The plain records that cross between the physics world and the script side: contact events
// and query hits. Positions are world pixels (y down); velocities are pixels per 1/60 s.
import type { CapsuleDirection, Vector2 } from './components';

export interface RawContactPoint2D {
  point: Vector2;
  normal: Vector2;
  separation: number;
}

/** One side's view of a contact: the receiving entity and collider, and the other side. */
export interface CollisionEvent {
  entityId: string;
  colliderId: string;
  otherEntityId: string;
  otherColliderId: string;
  isTrigger: boolean;
  contacts: RawContactPoint2D[];
  /** Points from the other collider towards the receiving one. */
  normal: Vector2;
  /** The receiving body's velocity minus the other's. */
  relativeVelocity: Vector2;
}

export interface RawRaycastHit2D {
  entityId: string;
  colliderId: string;
  point: Vector2;
  normal: Vector2;
  distance: number;
}

export interface RawColliderHit2D {
  entityId: string;
  colliderId: string;
}

/** The queries of the physics world, in world pixels and degrees. */
export interface PhysicsQueries {
  raycast(origin: Vector2, direction: Vector2, distance: number): RawRaycastHit2D[];
  shapeCast(origin: Vector2, direction: Vector2, distance: number, width: number): RawRaycastHit2D[];
  overlapPoint(point: Vector2): RawColliderHit2D[];
  overlapCircle(center: Vector2, radius: number): RawColliderHit2D[];
  overlapBox(center: Vector2, size: Vector2, rotationDegrees?: number): RawColliderHit2D[];
  overlapCapsule(center: Vector2, size: Vector2, rotationDegrees?: number, direction?: CapsuleDirection): RawColliderHit2D[];
}
