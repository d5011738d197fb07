// A script's view of one collider component on an entity. Every setter writes the component
// record and marks the structure changed, so the body is rebuilt at the next frame.
import type { Collider2DComponent, PhysicsMaterial2D, TilemapComponent } from '../../shared/types';
import { isCollider2DComponent } from '../../engine/components/colliders';
import type { RuntimeEntity } from '../core/RuntimeEntity';
import { Vector2, type Vector2Like } from '../math/Vector2';
import { localBounds, localClosestPoint, localContains } from '../physics/colliderGeometry';

export interface Bounds2D {
  min: Vector2;
  max: Vector2;
  center: Vector2;
  size: Vector2;
}

export type MaterialResolver = (materialId: string) => PhysicsMaterial2D | null;

export interface Collider2DContext {
  onStructureChanged(): void;
  resolveMaterial: MaterialResolver;
}

/** The collider component with that id on the entity, if it is still there. */
export function findColliderComponent(entity: RuntimeEntity, colliderId: string): Collider2DComponent | undefined {
  if (!entity.exists) return undefined;
  for (const component of entity.getComponents()) {
    if (isCollider2DComponent(component) && component.id === colliderId) return component;
  }
  return undefined;
}

export class Collider2D {
  readonly entity: RuntimeEntity;
  readonly id: string;
  readonly #context: Collider2DContext;
  #last: Collider2DComponent;

  constructor(entity: RuntimeEntity, component: Collider2DComponent, context: Collider2DContext) {
    this.entity = entity;
    this.id = component.id;
    this.#last = component;
    this.#context = context;
  }

  /** The live component record (the last one seen when the component is gone). */
  get component(): Collider2DComponent {
    const live = findColliderComponent(this.entity, this.id);
    if (live) this.#last = live;
    return this.#last;
  }

  get name(): string {
    return this.component.name;
  }

  set name(value: string) {
    const component = this.component;
    const trimmed = String(value ?? '').trim();
    component.name = trimmed === '' ? component.type : trimmed;
    this.#changed();
  }

  get enabled(): boolean {
    return this.component.enabled;
  }

  set enabled(value: boolean) {
    this.component.enabled = Boolean(value);
    this.#changed();
  }

  get isTrigger(): boolean {
    return this.component.isTrigger;
  }

  set isTrigger(value: boolean) {
    this.component.isTrigger = Boolean(value);
    this.#changed();
  }

  get oneWay(): boolean {
    return this.component.oneWay;
  }

  set oneWay(value: boolean) {
    this.component.oneWay = Boolean(value);
    this.#changed();
  }

  get layer(): string {
    return this.entity.layer;
  }

  set layer(value: string) {
    this.entity.layer = value;
  }

  get material(): PhysicsMaterial2D | null {
    const id = this.component.materialId;
    return id ? this.#context.resolveMaterial(id) : null;
  }

  set material(value: PhysicsMaterial2D | string | null) {
    this.component.materialId = value === null || value === undefined ? null : typeof value === 'string' ? value : value.id;
    this.#changed();
  }

  get oneWayDirection(): Vector2 {
    return Vector2.linked(
      () => this.component.oneWayDirection ?? { x: 0, y: -1 },
      (value) => {
        this.component.oneWayDirection = { x: value.x, y: value.y };
        this.#changed();
      },
    );
  }

  set oneWayDirection(value: Vector2Like) {
    this.component.oneWayDirection = { x: value.x, y: value.y };
    this.#changed();
  }

  get offset(): Vector2 {
    return Vector2.linked(
      () => this.component.offset ?? { x: 0, y: 0 },
      (value) => {
        this.component.offset = { x: value.x, y: value.y };
        this.#changed();
      },
    );
  }

  set offset(value: Vector2Like) {
    this.component.offset = { x: value.x, y: value.y };
    this.#changed();
  }

  get oneWayTolerance(): number {
    return this.component.oneWayTolerance;
  }

  set oneWayTolerance(value: number) {
    this.component.oneWayTolerance = Math.max(0, Number(value) || 0);
    this.#changed();
  }

  /** Whether the world point lies inside or on the collider's shape. */
  containsPoint(point: Vector2Like): boolean {
    const component = this.component;
    return localContains(component, this.#toLocal(point, component), this.#tilemap());
  }

  /** The closest world point on or inside the collider's shape. */
  getClosestPoint(point: Vector2Like): Vector2 {
    const component = this.component;
    const closest = localClosestPoint(component, this.#toLocal(point, component), this.#tilemap());
    return this.#toWorld(closest, component);
  }

  /** The world axis-aligned box around the collider. */
  getBounds(): Bounds2D {
    const component = this.component;
    const local = localBounds(component, this.#tilemap());
    const corners = [
      { x: local.min.x, y: local.min.y },
      { x: local.max.x, y: local.min.y },
      { x: local.max.x, y: local.max.y },
      { x: local.min.x, y: local.max.y },
    ].map((corner) => this.#toWorld(corner, component));
    const min = new Vector2(Math.min(...corners.map((c) => c.x)), Math.min(...corners.map((c) => c.y)));
    const max = new Vector2(Math.max(...corners.map((c) => c.x)), Math.max(...corners.map((c) => c.y)));
    return {
      min,
      max,
      center: new Vector2((min.x + max.x) / 2, (min.y + max.y) / 2),
      size: new Vector2(max.x - min.x, max.y - min.y),
    };
  }

  toString(): string {
    return `Collider2D(${this.name})`;
  }

  #toLocal(point: Vector2Like, component: Collider2DComponent): Vector2Like {
    const local = this.entity.transform.worldToLocal(point);
    const offset = component.offset ?? { x: 0, y: 0 };
    return { x: local.x - offset.x, y: local.y - offset.y };
  }

  #toWorld(point: Vector2Like, component: Collider2DComponent): Vector2 {
    const offset = component.offset ?? { x: 0, y: 0 };
    return this.entity.transform.localToWorld({ x: point.x + offset.x, y: point.y + offset.y });
  }

  #tilemap(): TilemapComponent | undefined {
    return this.entity.getComponent('Tilemap') as TilemapComponent | undefined;
  }

  #changed(): void {
    this.#context.onStructureChanged();
  }
}
