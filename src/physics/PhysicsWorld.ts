// The physics world of one running scene, on the rigid-body engine: bodies built from the scene's
// Rigidbody2D and collider components, stepped at the runtime's fixed step, written back into the
// Transforms, with one-way platforms, contact events and queries.
import Matter from 'matter-js';
import type {
  AssetData,
  CapsuleDirection,
  CollisionEvent,
  ProjectSettings,
  RawColliderHit2D,
  RawRaycastHit2D,
  SceneData,
  Vector2,
} from '../shared/types';
import { findSceneEntity, getTransform, parentWorldTransformOf, rotateVector, worldToLocalPosition } from '../shared/utils/transforms';
import { buildEntityBody, physicsMaterialsById, type BodyRecord, type PartOwner } from './bodyBuilder';
import { collisionFilterCache } from './collisionFilter';
import { contactKey, isPassThrough, pairEvents, passesOneWay, type ContactPhase } from './contactEvents';
import { setBodyPosition } from './matterBody';
import { boxProbe, capsuleProbe, castRay, circleProbe, pointOverlaps, probeOverlaps } from './queries';

export interface PhysicsWorldCallbacks {
  onCollisionEnter(event: CollisionEvent): void;
  onCollisionStay?(event: CollisionEvent): void;
  onCollisionExit?(event: CollisionEvent): void;
  // Whether anything on the entity takes contact events; without it every entity does.
  receivesContacts?(entityId: string): boolean;
}

export type PhysicsSettings = Pick<ProjectSettings, 'layers' | 'collisionMatrix'>;

// Gravity in pixels per ms², applied by the world itself as a force (the engine's own is off).
const GRAVITY = 0.001;
// A stalled frame must not become one huge step: the engine is unstable beyond two frames.
const MAX_STEP_MS = 33.333;
const RAY_WIDTH = 0.0001;
const NO_VELOCITY: Vector2 = { x: 0, y: 0 };

interface CarriedContact {
  passThrough: boolean;
}

interface KeptMotion {
  velocity: Vector2;
  angularVelocity: number;
}

function finiteVector(value: Vector2 | undefined): value is Vector2 {
  return value !== undefined && Number.isFinite(value.x) && Number.isFinite(value.y);
}

function pairsOf(event: Matter.IEvent<Matter.Engine>): Matter.Pair[] {
  return (event as Matter.IEventCollision<Matter.Engine>).pairs;
}

export class PhysicsWorld {
  readonly #callbacks: PhysicsWorldCallbacks;
  #settings: PhysicsSettings;
  #assets: readonly AssetData[];
  readonly #engine: Matter.Engine;
  readonly #records = new Map<string, BodyRecord>();
  #recordList: BodyRecord[] = [];
  #bodies: Matter.Body[] = [];
  readonly #owners = new Map<number, PartOwner>();
  // Pairs a one-way collider lets through, by engine pair id.
  readonly #passThrough = new Set<string>();
  // Contacts that were touching when the bodies were last rebuilt: the first step after the
  // rebuild reports them as persisting ("stay"), and those that did not survive it as ended.
  #carried: Map<string, CarriedContact> | undefined;
  readonly #handlers: Array<[string, (event: Matter.IEvent<Matter.Engine>) => void]>;
  #destroyed = false;
  // Whether any body's entity takes contact events, known from the first step after a rebuild;
  // without any, pairs are not turned into events at all.
  #anyReceiver: boolean | undefined;

  constructor(callbacks: PhysicsWorldCallbacks, settings: PhysicsSettings = {}, assets: readonly AssetData[] = []) {
    this.#callbacks = callbacks;
    this.#settings = settings;
    this.#assets = assets;
    this.#engine = Matter.Engine.create({ gravity: { x: 0, y: 1, scale: 0 }, enableSleeping: false });
    this.#handlers = [
      ['collisionStart', (event) => this.#onStart(pairsOf(event))],
      ['collisionActive', (event) => this.#onPairs('stay', pairsOf(event))],
      ['collisionEnd', (event) => this.#onEnd(pairsOf(event))],
    ];
    for (const [name, handler] of this.#handlers) Matter.Events.on(this.#engine, name, handler);
  }

  configure(settings: PhysicsSettings, assets: readonly AssetData[] = this.#assets): void {
    this.#settings = settings;
    this.#assets = assets;
  }

  /**
   * Replaces every body with one built from the scene. Bodies that survive keep their motion
   * (positions and angles come from the Transforms the last step wrote), and contacts that still
   * touch after the rebuild go on as "stay" instead of ending and starting again.
   */
  rebuild(scene: SceneData): void {
    if (this.#destroyed) return;
    const kept = this.#keptMotion();
    this.#carried = this.#touchingContacts(this.#carried);
    this.#clearBodies();
    const context = {
      settings: this.#settings,
      materials: physicsMaterialsById(this.#assets),
      filterFor: collisionFilterCache(this.#settings),
    };
    for (const entity of scene.entities) {
      const built = buildEntityBody(entity, scene, context);
      if (!built) continue;
      const { record, owners } = built;
      // A copy of an entity can carry the same id only in a damaged document; the first wins.
      if (this.#records.has(record.entityId)) continue;
      this.#records.set(record.entityId, record);
      this.#recordList.push(record);
      for (const body of record.bodies) this.#bodies.push(body);
      for (const [part, owner] of owners) this.#owners.set(part.id, owner);
      const motion = kept.get(record.entityId);
      if (motion && record.bodyType !== 'static') {
        Matter.Body.setVelocity(record.body, motion.velocity);
        if (!record.body.parts.some((part) => part.inertia === Infinity) && record.body.inertia !== Infinity) {
          Matter.Body.setAngularVelocity(record.body, motion.angularVelocity);
        }
      }
    }
    Matter.Composite.add(this.#engine.world, this.#bodies);
  }

  step(scene: SceneData, deltaMs: number): void {
    if (this.#destroyed) return;
    for (const record of this.#recordList) {
      const body = record.body;
      if (record.bodyType === 'dynamic') {
        if (record.gravityScale !== 0) body.force.y += body.mass * GRAVITY * record.gravityScale;
      } else if (record.bodyType === 'kinematic') {
        body.force.x = 0;
        body.force.y = 0;
        body.torque = 0;
      }
    }
    if (this.#anyReceiver === undefined) this.#anyReceiver = [...this.#owners.values()].some((owner) => this.#receives(owner));
    const delta = Math.min(Number.isFinite(deltaMs) ? Math.max(0, deltaMs) : 0, MAX_STEP_MS);
    // A world without bodies has no motion and no contacts to advance (its pairs were cleared
    // with its last bodies); a scene without physics then costs its fixed steps nothing here.
    if (this.#bodies.length > 0) Matter.Engine.update(this.#engine, delta);
    this.#endCarriedContacts();
    this.#synchronize(scene);
  }

  setVelocity(entityId: string, velocity: Vector2): void {
    const record = this.#records.get(entityId);
    // A non-finite velocity would turn the body's position into NaN for good.
    if (!record || record.bodyType === 'static' || !finiteVector(velocity)) return;
    Matter.Body.setVelocity(record.body, { x: velocity.x, y: velocity.y });
  }

  getVelocity(entityId: string): Vector2 {
    const record = this.#records.get(entityId);
    if (!record) return { x: 0, y: 0 };
    const velocity = Matter.Body.getVelocity(record.body);
    return { x: velocity.x, y: velocity.y };
  }

  teleport(entityId: string, position: Vector2): boolean {
    const record = this.#records.get(entityId);
    if (!record || record.bodyType === 'static' || !finiteVector(position)) return false;
    const offset = rotateVector(record.originOffset.x, record.originOffset.y, (record.body.angle * 180) / Math.PI);
    // Moving without changing velocity: the previous position moves along.
    setBodyPosition(record.body, { x: position.x + offset.x, y: position.y + offset.y }, false);
    return true;
  }

  raycast(origin: Vector2, direction: Vector2, distance: number): RawRaycastHit2D[] {
    return castRay(this.#bodies, this.#ownerOf, origin, direction, distance, RAY_WIDTH);
  }

  shapeCast(origin: Vector2, direction: Vector2, distance: number, width: number): RawRaycastHit2D[] {
    return castRay(this.#bodies, this.#ownerOf, origin, direction, distance, Math.max(RAY_WIDTH, width));
  }

  overlapPoint(point: Vector2): RawColliderHit2D[] {
    return pointOverlaps(this.#bodies, this.#ownerOf, point);
  }

  overlapCircle(center: Vector2, radius: number): RawColliderHit2D[] {
    return probeOverlaps(this.#bodies, this.#ownerOf, circleProbe(center, radius));
  }

  overlapBox(center: Vector2, size: Vector2, rotationDegrees = 0): RawColliderHit2D[] {
    return probeOverlaps(this.#bodies, this.#ownerOf, boxProbe(center, size, rotationDegrees));
  }

  overlapCapsule(center: Vector2, size: Vector2, rotationDegrees = 0, direction: CapsuleDirection = 'vertical'): RawColliderHit2D[] {
    return probeOverlaps(this.#bodies, this.#ownerOf, capsuleProbe(center, size, rotationDegrees, direction));
  }

  destroy(): void {
    if (this.#destroyed) return;
    this.#destroyed = true;
    for (const [name, handler] of this.#handlers) Matter.Events.off(this.#engine, name, handler);
    this.#clearBodies();
    this.#carried = undefined;
    Matter.Engine.clear(this.#engine);
  }

  readonly #ownerOf = (part: Matter.Body): PartOwner | undefined => this.#owners.get(part.id);

  // --- rebuilding ---------------------------------------------------------------------------

  #keptMotion(): Map<string, KeptMotion> {
    const kept = new Map<string, KeptMotion>();
    for (const record of this.#recordList) {
      if (record.bodyType === 'static') continue;
      const velocity = Matter.Body.getVelocity(record.body);
      kept.set(record.entityId, {
        velocity: { x: velocity.x, y: velocity.y },
        angularVelocity: Matter.Body.getAngularVelocity(record.body),
      });
    }
    return kept;
  }

  // Touching pairs as owner keys; a contact carried from an earlier rebuild that the engine has
  // not reported again yet (two rebuilds in a row without a step) stays carried.
  #touchingContacts(previous: Map<string, CarriedContact> | undefined): Map<string, CarriedContact> | undefined {
    const carried = new Map<string, CarriedContact>(previous ?? []);
    for (const pair of this.#engine.pairs.list) {
      if (!pair.isActive) continue;
      const ownerA = this.#owners.get(pair.bodyA.id);
      const ownerB = this.#owners.get(pair.bodyB.id);
      if (!ownerA || !ownerB || ownerA.entityId === ownerB.entityId) continue;
      carried.set(contactKey(ownerA, ownerB), { passThrough: this.#passThrough.has(pair.id) });
    }
    return carried.size > 0 ? carried : undefined;
  }

  #clearBodies(): void {
    Matter.Composite.clear(this.#engine.world, false, true);
    Matter.Engine.clear(this.#engine);
    this.#records.clear();
    this.#recordList = [];
    this.#bodies = [];
    this.#owners.clear();
    this.#passThrough.clear();
    this.#anyReceiver = undefined;
  }

  // --- stepping -----------------------------------------------------------------------------

  #synchronize(scene: SceneData): void {
    for (const record of this.#recordList) {
      if (record.bodyType === 'static') continue;
      const entity = findSceneEntity(scene, record.entityId);
      const transform = entity ? getTransform(entity) : undefined;
      if (!entity || !transform) continue;
      const body = record.body;
      const degrees = (body.angle * 180) / Math.PI;
      const origin = record.originOffset;
      // Most bodies sit on their entity's position: nothing to turn.
      const offset = origin.x === 0 && origin.y === 0 ? origin : rotateVector(origin.x, origin.y, degrees);
      const world = { x: body.position.x - offset.x, y: body.position.y - offset.y };
      if (!entity.parentId) {
        transform.position = world;
        transform.rotation = degrees;
        continue;
      }
      transform.position = worldToLocalPosition(entity, scene, world);
      transform.rotation = degrees - (parentWorldTransformOf(entity, scene)?.rotation ?? 0);
    }
  }

  // --- contacts -----------------------------------------------------------------------------

  #onStart(pairs: Matter.Pair[]): void {
    for (const pair of pairs) this.#filterOneWay(pair);
    if (this.#anyReceiver === false) return;
    const carried = this.#carried;
    if (!carried) {
      this.#onPairs('enter', pairs);
      return;
    }
    for (const pair of pairs) {
      const ownerA = this.#owners.get(pair.bodyA.id);
      const ownerB = this.#owners.get(pair.bodyB.id);
      const key = ownerA && ownerB ? contactKey(ownerA, ownerB) : undefined;
      const persisting = key !== undefined && carried.delete(key);
      this.#dispatch(persisting ? 'stay' : 'enter', pair);
    }
  }

  #onEnd(pairs: Matter.Pair[]): void {
    this.#onPairs('exit', pairs);
    for (const pair of pairs) {
      if (!this.#passThrough.delete(pair.id)) continue;
      pair.isSensor = pair.bodyA.isSensor || pair.bodyB.isSensor;
    }
  }

  #onPairs(phase: ContactPhase, pairs: Matter.Pair[]): void {
    if (this.#anyReceiver === false) return;
    for (const pair of pairs) this.#dispatch(phase, pair);
  }

  // A carried contact is decided again as the same kind: one that a one-way collider let through
  // stays let through; the others go to the one-way test as a new contact would.
  #filterOneWay(pair: Matter.Pair): void {
    if (!pair.isActive || pair.bodyA.isSensor || pair.bodyB.isSensor) return;
    const ownerA = this.#owners.get(pair.bodyA.id);
    const ownerB = this.#owners.get(pair.bodyB.id);
    if (!ownerA || !ownerB) return;
    const carried = this.#carried?.get(contactKey(ownerA, ownerB));
    if (carried) {
      if (carried.passThrough) this.#letThrough(pair);
      return;
    }
    if (this.#oneWayPasses(ownerA, pair.bodyA, ownerB) || this.#oneWayPasses(ownerB, pair.bodyB, ownerA)) this.#letThrough(pair);
  }

  #letThrough(pair: Matter.Pair): void {
    pair.isSensor = true;
    this.#passThrough.add(pair.id);
  }

  // A static one-way body made of separate parts (a tilemap) is judged by the part touched.
  #oneWayPasses(oneWay: PartOwner, oneWayPart: Matter.Body, other: PartOwner): boolean {
    if (!oneWay.collider.oneWay) return false;
    const oneWayRecord = this.#records.get(oneWay.entityId);
    const otherRecord = this.#records.get(other.entityId);
    if (!oneWayRecord || !otherRecord) return false;
    const oneWayBody = oneWayRecord.bodies.length > 1 ? oneWayPart : oneWayRecord.body;
    return passesOneWay(
      oneWay,
      oneWayBody,
      otherRecord.body,
      Matter.Body.getVelocity(otherRecord.body),
      Matter.Body.getVelocity(oneWayRecord.body),
    );
  }

  // Carried contacts that the first step after a rebuild did not report again have ended.
  #endCarriedContacts(): void {
    const carried = this.#carried;
    if (!carried) return;
    this.#carried = undefined;
    if (carried.size === 0) return;
    for (const [key, contact] of carried) {
      if (contact.passThrough) continue;
      const [first, second] = key.split('\u0001').map((side) => side.split('\u0000'));
      this.#dispatchEnded(first[0], first[1], second[0], second[1]);
    }
  }

  #dispatch(phase: ContactPhase, pair: Matter.Pair): void {
    if (phase !== 'exit' && !pair.isActive) return;
    if (isPassThrough(pair)) return;
    const ownerA = this.#owners.get(pair.bodyA.id);
    const ownerB = this.#owners.get(pair.bodyB.id);
    if (!ownerA || !ownerB || ownerA.entityId === ownerB.entityId) return;
    const toA = this.#receives(ownerA);
    const toB = this.#receives(ownerB);
    if (!toA && !toB) return;
    const [eventA, eventB] = pairEvents(pair, ownerA, ownerB, this.#velocityOf(ownerA.entityId), this.#velocityOf(ownerB.entityId));
    if (toA) this.#deliver(phase, eventA);
    if (toB) this.#deliver(phase, eventB);
  }

  // Asked once per owner between rebuilds: what takes contact events changes only with the
  // scene's structure, and every structure change rebuilds the owners.
  #receives(owner: PartOwner): boolean {
    if (owner.receives === undefined) {
      const receives = this.#callbacks.receivesContacts;
      // Not remembered while nothing answers yet (the script host is made after the first build).
      if (!receives) return true;
      owner.receives = receives(owner.entityId);
    }
    return owner.receives;
  }

  // An ended contact whose bodies are gone or rebuilt apart: no engine pair is left to describe
  // it, so the events carry no contact points.
  #dispatchEnded(entityA: string, colliderA: string, entityB: string, colliderB: string): void {
    const receives = this.#callbacks.receivesContacts;
    const sides: Array<[string, string, string, string]> = [
      [entityA, colliderA, entityB, colliderB],
      [entityB, colliderB, entityA, colliderA],
    ];
    for (const [entityId, colliderId, otherEntityId, otherColliderId] of sides) {
      if (receives && !receives(entityId)) continue;
      const own = this.#velocityOf(entityId);
      const other = this.#velocityOf(otherEntityId);
      this.#deliver('exit', {
        entityId,
        colliderId,
        otherEntityId,
        otherColliderId,
        isTrigger: this.#isTriggerCollider(entityId, colliderId) || this.#isTriggerCollider(otherEntityId, otherColliderId),
        contacts: [],
        normal: { x: 0, y: 0 },
        relativeVelocity: { x: own.x - other.x, y: own.y - other.y },
      });
    }
  }

  #isTriggerCollider(entityId: string, colliderId: string): boolean {
    for (const owner of this.#owners.values()) {
      if (owner.entityId === entityId && owner.colliderId === colliderId) return owner.collider.isTrigger === true;
    }
    return false;
  }

  #velocityOf(entityId: string): Vector2 {
    const record = this.#records.get(entityId);
    return record ? Matter.Body.getVelocity(record.body) : NO_VELOCITY;
  }

  #deliver(phase: ContactPhase, event: CollisionEvent): void {
    if (phase === 'enter') this.#callbacks.onCollisionEnter(event);
    else if (phase === 'stay') this.#callbacks.onCollisionStay?.(event);
    else this.#callbacks.onCollisionExit?.(event);
  }
}
