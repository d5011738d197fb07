import type { EntityData, SceneData, TransformComponent } from '../../shared/types';
import {
  findSceneEntity,
  getTransform,
  parentWorldTransformOf,
  resolveWorldTransform,
  rotateVector,
  worldToLocalPosition,
  type WorldTransform,
} from '../../shared/utils/transforms';
import { isCollider2DComponent } from '../../engine/components/colliders';
import { Vector2, type Vector2Binding, type Vector2Like } from '../math/Vector2';
import { EntityLookup } from './EntityLookup';
import type { RuntimeEntityHooks } from './RuntimeEntityHooks';
import { entityMissingMessage } from './runtimeErrors';

export type TransformVectorField = 'position' | 'localPosition' | 'scale' | 'localScale';

// What a transform view reports its writes to: moving a part of physics needs a rebuild.
export type TransformHooks = Pick<RuntimeEntityHooks, 'onStructureChanged' | 'structureRevision'>;

function takesPartInPhysicsAlone(entity: EntityData): boolean {
  if (!entity.enabled) return false;
  const components = entity.components;
  let hasCollider = false;
  for (let i = 0; i < components.length; i += 1) {
    const component = components[i];
    if (!component.enabled) {
      if (component.type === 'Rigidbody2D') return false;
    } else if (!hasCollider && isCollider2DComponent(component)) {
      hasCollider = true;
    }
  }
  return hasCollider;
}

// Whether the entity or any descendant has a live collider: only then does moving it need a
// physics rebuild.
export function takesPartInPhysics(scene: SceneData, entity: EntityData, depth = 0): boolean {
  // Deeper than the scene has entities means a children loop in a damaged document.
  if (depth > scene.entities.length) return false;
  if (takesPartInPhysicsAlone(entity)) return true;
  const children = entity.children;
  for (let i = 0; i < children.length; i += 1) {
    const child = findSceneEntity(scene, children[i]);
    if (child && takesPartInPhysics(scene, child, depth + 1)) return true;
  }
  return false;
}

// A script-facing view of one entity's Transform. Every access looks the entity up again, so a
// view never holds stale data; writes go straight into the scene record.

export class RuntimeTransform<TEntity = unknown> {
  readonly #scene: SceneData;
  readonly #entityId: string;
  readonly #makeEntity: (id: string) => TEntity;
  readonly #hooks: TransformHooks;
  readonly #lookup: EntityLookup;

  // The lookup may be shared with the entity view this transform belongs to.
  constructor(
    scene: SceneData,
    entityId: string,
    makeEntity: (id: string) => TEntity,
    hooks: TransformHooks,
    lookup: EntityLookup = new EntityLookup(scene, entityId),
  ) {
    this.#scene = scene;
    this.#entityId = entityId;
    this.#makeEntity = makeEntity;
    this.#hooks = hooks;
    this.#lookup = lookup;
  }

  get entity(): TEntity {
    this.#local();
    return this.#makeEntity(this.#entityId);
  }

  get position(): Vector2 {
    this.#local();
    return (this.#position ??= this.#boundVector('position'));
  }

  set position(value: Vector2Like) {
    this.#setWorldPosition(value);
  }

  get localPosition(): Vector2 {
    this.#local();
    return (this.#localPosition ??= this.#boundVector('localPosition'));
  }

  set localPosition(value: Vector2Like) {
    this.#setLocalPosition(value);
  }

  get rotation(): number {
    return this.#world().rotation;
  }

  set rotation(value: number) {
    const entity = this.#entity();
    const transform = this.#transformOf(entity);
    const parent = parentWorldTransformOf(entity, this.#scene);
    transform.rotation = value - (parent ? parent.rotation : 0);
    this.#written(entity);
  }

  get localRotation(): number {
    return this.#local().rotation;
  }

  set localRotation(value: number) {
    const entity = this.#entity();
    this.#transformOf(entity).rotation = value;
    this.#written(entity);
  }

  get scale(): Vector2 {
    this.#local();
    return (this.#scale ??= this.#boundVector('scale'));
  }

  set scale(value: Vector2Like) {
    this.#setWorldScale(value);
  }

  get localScale(): Vector2 {
    this.#local();
    return (this.#localScale ??= this.#boundVector('localScale'));
  }

  set localScale(value: Vector2Like) {
    this.#setLocalScale(value);
  }

  get parent(): RuntimeTransform<TEntity> | null {
    const entity = this.#entity();
    this.#transformOf(entity);
    if (!entity.parentId || !findSceneEntity(this.#scene, entity.parentId)) return null;
    // The parent's own transform view: whether a write needs a physics rebuild depends on the
    // parent's part in physics, not on this entity's.
    const parentView = this.#makeEntity(entity.parentId) as { transform?: unknown } | null;
    const own = parentView && typeof parentView === 'object' ? parentView.transform : undefined;
    if (own instanceof RuntimeTransform) return own as RuntimeTransform<TEntity>;
    return new RuntimeTransform(this.#scene, entity.parentId, this.#makeEntity, this.#hooks);
  }

  translate(offset: Vector2Like, local = false): void {
    if (local) {
      const position = this.#local().position;
      this.#setLocalPosition({ x: position.x + offset.x, y: position.y + offset.y });
    } else {
      const position = this.#world().position;
      this.#setWorldPosition({ x: position.x + offset.x, y: position.y + offset.y });
    }
  }

  rotate(degrees: number): void {
    this.localRotation = this.localRotation + degrees;
  }

  lookAt(worldTarget: Vector2Like): void {
    const position = this.#world().position;
    this.rotation = (Math.atan2(worldTarget.y - position.y, worldTarget.x - position.x) * 180) / Math.PI;
  }

  localToWorld(point: Vector2Like): Vector2 {
    const world = this.#world();
    const rotated = rotateVector(point.x * world.scale.x, point.y * world.scale.y, world.rotation);
    return new Vector2(rotated.x + world.position.x, rotated.y + world.position.y);
  }

  worldToLocal(point: Vector2Like): Vector2 {
    const world = this.#world();
    const rotated = rotateVector(point.x - world.position.x, point.y - world.position.y, -world.rotation);
    return new Vector2(
      rotated.x / (world.scale.x === 0 ? 1 : world.scale.x),
      rotated.y / (world.scale.y === 0 ? 1 : world.scale.y),
    );
  }

  // A bound vector holds no state of its own (it reads through on every access), so one per field
  // is made on first use and handed out again: defining its accessors is the costly part.
  #position: Vector2 | undefined;
  #localPosition: Vector2 | undefined;
  #scale: Vector2 | undefined;
  #localScale: Vector2 | undefined;

  #boundVector(field: TransformVectorField): Vector2 {
    return new Vector2(0, 0, new RuntimeTransform.#Binding(this, field));
  }

  // Binds a vector to one field of this view. One small object per vector, reaching the view's
  // private members from inside its class body: a scene's scripts go through these every frame,
  // and a record of closures would be several objects each. A bound vector only reads the record
  // it is given and hands `write` a record it made for the call, so the live record can go out
  // and the given one can be stored as it is.
  static readonly #Binding = class FieldBinding implements Vector2Binding {
    readonly #transform: RuntimeTransform<unknown>;
    readonly #field: TransformVectorField;

    constructor(transform: RuntimeTransform<unknown>, field: TransformVectorField) {
      this.#transform = transform;
      this.#field = field;
    }

    read(): Vector2Like {
      const transform = this.#transform;
      switch (this.#field) {
        case 'position':
          return transform.#worldPosition();
        case 'localPosition':
          return transform.#local().position;
        case 'scale':
          return transform.#world().scale;
        case 'localScale':
          return transform.#local().scale;
      }
    }

    write(value: Vector2Like): void {
      const transform = this.#transform;
      switch (this.#field) {
        case 'position':
          transform.#storeWorldPosition(value);
          return;
        case 'localPosition':
          transform.#storeLocal('position', value);
          return;
        case 'scale':
          transform.#setWorldScale(value);
          return;
        case 'localScale':
          transform.#storeLocal('scale', value);
      }
    }

    // One lookup instead of a read and a write for `position.x += ...`, the commonest line of a script.
    writeComponent(axis: 'x' | 'y', value: number): void {
      if (this.#field === 'position') {
        this.#transform.#storeWorldComponent(axis, value);
        return;
      }
      const current = this.read();
      this.write(axis === 'x' ? { x: value, y: current.y } : { x: current.x, y: value });
    }
  };

  // Told after every write, with the entity record written to. Kept small, as it runs after every
  // scripted transform write: an entity without children and without a collider component takes
  // no part in physics whatever its flags, and stays so while the scene's structure is unchanged.
  #written(entity: EntityData): void {
    if (entity === this.#colliderFree && entity.children.length === 0 && this.#hooks.structureRevision?.() === this.#colliderFreeAt) {
      return;
    }
    this.#judgeMove(entity);
  }

  #colliderFree: EntityData | undefined;
  #colliderFreeAt = -1;

  #judgeMove(entity: EntityData): void {
    if (takesPartInPhysics(this.#scene, entity)) {
      this.#hooks.onStructureChanged();
      return;
    }
    const revision = this.#hooks.structureRevision?.();
    if (revision !== undefined && entity.children.length === 0 && !entity.components.some(isCollider2DComponent)) {
      this.#colliderFree = entity;
      this.#colliderFreeAt = revision;
    }
  }

  #entity(): EntityData {
    const entity = this.#lookup.find();
    if (!entity) throw new Error(entityMissingMessage(this.#entityId));
    return entity;
  }

  // A Transform found first in its entity's list is the entity's Transform for as long as it
  // stays there, so that one comparison replaces the search.
  #firstTransform: TransformComponent | undefined;

  #transformOf(entity: EntityData): TransformComponent {
    const first = entity.components[0];
    if (first !== undefined && first === this.#firstTransform) return first as TransformComponent;
    return this.#searchTransform(entity);
  }

  #searchTransform(entity: EntityData): TransformComponent {
    const transform = getTransform(entity);
    if (!transform) throw new Error(`${entity.name} has no Transform component`);
    if (transform === entity.components[0]) this.#firstTransform = transform;
    return transform;
  }

  #local(): TransformComponent {
    return this.#transformOf(this.#entity());
  }

  #world(): WorldTransform {
    const entity = this.#entity();
    const transform = this.#transformOf(entity);
    return resolveWorldTransform(entity, this.#scene) ?? transform;
  }

  // The position alone, without resolving (and copying) the whole world transform: this is read
  // on every `position.x` of every script. A top-level entity's is its live local record.
  #worldPosition(): Vector2Like {
    const entity = this.#entity();
    const transform = this.#transformOf(entity);
    if (!entity.parentId) return transform.position;
    return this.#childWorldPosition(entity, transform);
  }

  #childWorldPosition(entity: EntityData, transform: TransformComponent): Vector2Like {
    return (resolveWorldTransform(entity, this.#scene) ?? transform).position;
  }

  #setWorldPosition(value: Vector2Like): void {
    this.#storeWorldPosition({ x: value.x, y: value.y });
  }

  // Takes ownership of the record: callers pass one made for this write.
  #storeWorldPosition(value: Vector2Like): void {
    const entity = this.#entity();
    const transform = this.#transformOf(entity);
    // A top-level entity's world position is its local one.
    transform.position = entity.parentId ? worldToLocalPosition(entity, this.#scene, value) : value;
    this.#written(entity);
  }

  #storeWorldComponent(axis: 'x' | 'y', value: number): void {
    const entity = this.#entity();
    if (entity.parentId) {
      this.#storeChildWorldComponent(axis, value);
      return;
    }
    // A top-level entity's world position is its local one.
    const transform = this.#transformOf(entity);
    const local = transform.position;
    transform.position = axis === 'x' ? { x: value, y: local.y } : { x: local.x, y: value };
    this.#written(entity);
  }

  #storeChildWorldComponent(axis: 'x' | 'y', value: number): void {
    const world = this.#worldPosition();
    this.#storeWorldPosition(axis === 'x' ? { x: value, y: world.y } : { x: world.x, y: value });
  }

  #setLocalPosition(value: Vector2Like): void {
    this.#storeLocal('position', { x: value.x, y: value.y });
  }

  #storeLocal(field: 'position' | 'scale', value: Vector2Like): void {
    const entity = this.#entity();
    this.#transformOf(entity)[field] = value;
    this.#written(entity);
  }

  #setWorldScale(value: Vector2Like): void {
    const entity = this.#entity();
    const transform = this.#transformOf(entity);
    const parent = parentWorldTransformOf(entity, this.#scene);
    const px = parent && parent.scale.x !== 0 ? parent.scale.x : 1;
    const py = parent && parent.scale.y !== 0 ? parent.scale.y : 1;
    transform.scale = { x: value.x / px, y: value.y / py };
    this.#written(entity);
  }

  #setLocalScale(value: Vector2Like): void {
    this.#storeLocal('scale', { x: value.x, y: value.y });
  }
}
