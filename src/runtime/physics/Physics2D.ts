// The scripts' physics queries (the global `Physics2D`): the world's raw hits, filtered and turned
// into collider views owned by the script that asked.
import type { CapsuleDirection, PhysicsQueries, RawColliderHit2D, RawRaycastHit2D, SceneData } from '../../shared/types';
import { findSceneEntity } from '../../shared/utils/transforms';
import type { RuntimeEntity } from '../core/RuntimeEntity';
import { Vector2, type Vector2Like } from '../math/Vector2';
import { Collider2D, findColliderComponent, type Collider2DContext } from '../scripting/Collider2D';
import type { LayerMask } from './LayerMask';

export interface PhysicsQueryOptions {
  layerMask?: Pick<LayerMask, 'includes'>;
  includeTriggers?: boolean;
}

export interface RaycastOptions extends PhysicsQueryOptions {
  distance?: number;
}

export interface CapsuleQueryOptions extends PhysicsQueryOptions {
  rotation?: number;
  direction?: CapsuleDirection;
}

// Shape casts take these for symmetry with the overlap queries; a cast is a ray with a width.
export interface ShapeCastOptions extends RaycastOptions {
  rotation?: number;
  capsuleDirection?: CapsuleDirection;
}

export interface RaycastHit2D {
  entity: RuntimeEntity;
  collider: Collider2D;
  point: Vector2;
  normal: Vector2;
  distance: number;
}

const UNLIMITED = Number.MAX_SAFE_INTEGER;
const MIN_CAST_WIDTH = 0.001;

export class Physics2DApi {
  readonly #world: PhysicsQueries;
  readonly #scene: SceneData;
  readonly #view: (entityId: string) => RuntimeEntity;
  readonly #context: Collider2DContext;

  constructor(world: PhysicsQueries, scene: SceneData, view: (entityId: string) => RuntimeEntity, context: Collider2DContext) {
    this.#world = world;
    this.#scene = scene;
    this.#view = view;
    this.#context = context;
  }

  raycast(origin: Vector2Like, direction: Vector2Like, options?: RaycastOptions): RaycastHit2D | null {
    return this.raycastAll(origin, direction, options)[0] ?? null;
  }

  raycastAll(origin: Vector2Like, direction: Vector2Like, options?: RaycastOptions): RaycastHit2D[] {
    return this.#rayHits(this.#world.raycast(origin, direction, options?.distance ?? UNLIMITED), options);
  }

  linecast(start: Vector2Like, end: Vector2Like, options?: PhysicsQueryOptions): RaycastHit2D | null {
    const direction = { x: end.x - start.x, y: end.y - start.y };
    return this.raycast(start, direction, { ...options, distance: Math.hypot(direction.x, direction.y) });
  }

  circleCast(origin: Vector2Like, radius: number, direction: Vector2Like, options?: ShapeCastOptions): RaycastHit2D | null {
    return this.#cast(origin, direction, 2 * radius, options);
  }

  boxCast(origin: Vector2Like, size: Vector2Like, direction: Vector2Like, options?: ShapeCastOptions): RaycastHit2D | null {
    return this.#cast(origin, direction, Math.max(size.x, size.y), options);
  }

  capsuleCast(origin: Vector2Like, size: Vector2Like, direction: Vector2Like, options?: ShapeCastOptions): RaycastHit2D | null {
    return this.#cast(origin, direction, Math.min(size.x, size.y), options);
  }

  overlapPoint(point: Vector2Like, options?: PhysicsQueryOptions): Collider2D[] {
    return this.#colliders(this.#world.overlapPoint(point), options);
  }

  overlapCircle(center: Vector2Like, radius: number, options?: PhysicsQueryOptions): Collider2D[] {
    return this.#colliders(this.#world.overlapCircle(center, radius), options);
  }

  overlapBox(center: Vector2Like, size: Vector2Like, options?: CapsuleQueryOptions): Collider2D[] {
    return this.#colliders(this.#world.overlapBox(center, size, options?.rotation ?? 0), options);
  }

  overlapCapsule(center: Vector2Like, size: Vector2Like, options?: CapsuleQueryOptions): Collider2D[] {
    return this.#colliders(this.#world.overlapCapsule(center, size, options?.rotation ?? 0, options?.direction ?? 'vertical'), options);
  }

  #cast(origin: Vector2Like, direction: Vector2Like, width: number, options?: ShapeCastOptions): RaycastHit2D | null {
    const castWidth = Math.max(MIN_CAST_WIDTH, Number.isFinite(width) ? width : MIN_CAST_WIDTH);
    const hits = this.#world.shapeCast(origin, direction, options?.distance ?? UNLIMITED, castWidth);
    return this.#rayHits(hits, options)[0] ?? null;
  }

  #rayHits(hits: RawRaycastHit2D[], options?: PhysicsQueryOptions): RaycastHit2D[] {
    const result: RaycastHit2D[] = [];
    for (const hit of hits) {
      const collider = this.#accepted(hit, options);
      if (!collider) continue;
      result.push({
        entity: collider.entity,
        collider,
        point: new Vector2(hit.point.x, hit.point.y),
        normal: new Vector2(hit.normal.x, hit.normal.y),
        distance: hit.distance,
      });
    }
    return result;
  }

  #colliders(hits: RawColliderHit2D[], options?: PhysicsQueryOptions): Collider2D[] {
    const result: Collider2D[] = [];
    for (const hit of hits) {
      const collider = this.#accepted(hit, options);
      if (collider) result.push(collider);
    }
    return result;
  }

  // Drops hits whose entity or collider is gone, whose layer the mask leaves out, and triggers
  // unless they are asked for.
  #accepted(hit: RawColliderHit2D, options?: PhysicsQueryOptions): Collider2D | undefined {
    const record = findSceneEntity(this.#scene, hit.entityId);
    if (!record) return undefined;
    if (options?.layerMask && !options.layerMask.includes(record.layer || 'Default')) return undefined;
    const entity = this.#view(hit.entityId);
    const component = findColliderComponent(entity, hit.colliderId);
    if (!component) return undefined;
    if (component.isTrigger && options?.includeTriggers !== true) return undefined;
    return new Collider2D(entity, component, this.#context);
  }
}
