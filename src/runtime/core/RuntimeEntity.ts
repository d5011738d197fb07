import type { EngineComponent, EntityData, PrefabData, SceneData } from '../../shared/types';
import { isCollider2DType } from '../../engine/components/colliders';
import { findSceneEntity, getTransform } from '../../shared/utils/transforms';
import { EventBus, ownedEvents, type OwnedEvents } from '../events/Events';
import { Vector2, type Vector2Like } from '../math/Vector2';
import {
  cloneEntityTree,
  destroyEntityTree,
  instantiateEntityRecord,
  instantiatePrefabIntoScene,
  isPrefabRecord,
  setEntityParent,
} from './entityOperations';
import type { RuntimeEntityHooks } from './RuntimeEntityHooks';
import { EntityLookup } from './EntityLookup';
import { entityMissingMessage } from './runtimeErrors';
import { cloneRecord } from './runtimeIds';
import { RuntimeTransform } from './RuntimeTransform';

export interface InstantiateOptions {
  position?: Vector2Like;
  rotation?: number;
  parent?: RuntimeEntity | null;
}

export type InstantiateTemplate = PrefabData | EntityData;

// Types that may appear more than once on an entity; each carries its own id.
function isRepeatable(type: string): boolean {
  return type === 'Script' || isCollider2DType(type);
}

function componentIdOf(component: EngineComponent): string | undefined {
  const id = (component as { id?: unknown }).id;
  return typeof id === 'string' ? id : undefined;
}

function isInstantiateOptions(value: unknown): value is InstantiateOptions {
  return (
    typeof value === 'object' &&
    value !== null &&
    ('position' in value || 'rotation' in value || 'parent' in value)
  );
}

// A script-facing view of one entity of a running scene. Views are cheap and made on demand;
// every member looks the entity up again, and two views of one entity are interchangeable.
export class RuntimeEntity {
  readonly id: string;
  readonly #scene: SceneData;
  readonly #hooks: RuntimeEntityHooks;
  readonly #ownerId: string | undefined;
  readonly #lookup: EntityLookup;

  constructor(scene: SceneData, id: string, hooks: RuntimeEntityHooks, ownerId?: string) {
    this.#scene = scene;
    this.id = id;
    this.#hooks = hooks;
    this.#ownerId = ownerId;
    this.#lookup = new EntityLookup(scene, id);
  }

  get exists(): boolean {
    return this.#lookup.find() !== undefined;
  }

  get name(): string {
    return this.#record().name;
  }

  get enabled(): boolean {
    return this.#record().enabled;
  }

  get active(): boolean {
    return this.#record().enabled;
  }

  set active(value: boolean) {
    this.setActive(value);
  }

  get parent(): RuntimeEntity | null {
    const record = this.#record();
    if (!record.parentId || !findSceneEntity(this.#scene, record.parentId)) return null;
    return this.#view(record.parentId);
  }

  get children(): RuntimeEntity[] {
    return this.#record().children.map((id) => this.#view(id));
  }

  get layer(): string {
    return this.#record().layer || 'Default';
  }

  set layer(value: string) {
    const trimmed = String(value ?? '').trim();
    this.#record().layer = trimmed === '' ? 'Default' : trimmed;
    this.#hooks.onStructureChanged();
  }

  get tags(): string[] {
    return [...(this.#record().tags ?? [])];
  }

  get events(): OwnedEvents {
    this.#record();
    return this.#hooks.events?.(this.id, this.#ownerId) ?? ownedEvents(new EventBus(), this.#ownerId ?? '');
  }

  get transform(): RuntimeTransform<RuntimeEntity> {
    this.#record();
    // Like the view itself, a transform view only looks things up, so one per view serves every
    // access; scripts reach for it every frame.
    if (!this.#transform) {
      this.#transform = new RuntimeTransform(this.#scene, this.id, this.#makeView, this.#hooks, this.#lookup);
    }
    return this.#transform;
  }

  #transform: RuntimeTransform<RuntimeEntity> | undefined;

  // Made once per view: scripts reach for `transform` every frame.
  readonly #makeView = (id: string): RuntimeEntity => this.#view(id);

  getComponent(type: string): unknown {
    const record = this.#record();
    if (type === 'Animator') {
      if (!record.components.some((component) => component.type === 'Animator')) return undefined;
      return this.#hooks.animator?.(this.id, this.#ownerId);
    }
    return record.components.find((component) => component.type === type);
  }

  getComponents(type?: string): EngineComponent[] {
    const components = this.#record().components;
    return type === undefined ? [...components] : components.filter((component) => component.type === type);
  }

  hasComponent(type: string): boolean {
    return this.#record().components.some((component) => component.type === type);
  }

  setText(value: string): void {
    const record = this.#record();
    const text = record.components.find((component) => component.type === 'TextRenderer') as
      | { text: string }
      | undefined;
    if (!text) throw new Error(`${record.name} does not have a TextRenderer component`);
    text.text = String(value);
  }

  addComponent(component: EngineComponent): void {
    const record = this.#record();
    if (!isRepeatable(component.type) && record.components.some((existing) => existing.type === component.type)) {
      throw new Error(`${record.name} already has component ${component.type}`);
    }
    record.components.push(cloneRecord(component));
    this.#hooks.onStructureChanged();
  }

  removeComponent(type: string, componentId?: string): void {
    // A destroyed entity says so before any other refusal.
    const record = this.#record();
    if (type === 'Transform') throw new Error('Transform is required and cannot be removed');
    const byId = componentId !== undefined && isRepeatable(type);
    record.components = record.components.filter(
      (component) => component.type !== type || (byId && componentIdOf(component) !== componentId),
    );
    this.#hooks.onStructureChanged();
  }

  setActive(active: boolean): void {
    this.#record().enabled = Boolean(active);
    this.#hooks.onStructureChanged();
  }

  setParent(parent: RuntimeEntity | null): void {
    const record = this.#record();
    setEntityParent(this.#scene, record, parent ? parent.id : null);
    this.#hooks.onStructureChanged();
  }

  addChild(child: RuntimeEntity): void {
    child.setParent(this);
  }

  removeChild(child: RuntimeEntity): void {
    if (child.parent?.id === this.id) child.setParent(null);
  }

  addTag(tag: string): void {
    const trimmed = String(tag ?? '').trim();
    if (trimmed === '') return;
    const record = this.#record();
    if (!record.tags) record.tags = [];
    if (!record.tags.includes(trimmed)) record.tags.push(trimmed);
  }

  removeTag(tag: string): void {
    const record = this.#record();
    if (record.tags) record.tags = record.tags.filter((candidate) => candidate !== tag);
  }

  hasTag(tag: string): boolean {
    return (this.#record().tags ?? []).includes(tag);
  }

  destroy(): void {
    const record = this.#record();
    const ids = destroyEntityTree(this.#scene, record);
    this.#hooks.onEntitiesDestroyed?.(ids);
    this.#hooks.onStructureChanged();
  }

  clone(): RuntimeEntity {
    const id = cloneEntityTree(this.#scene, this.#record());
    this.#hooks.onStructureChanged();
    return this.#view(id);
  }

  instantiate(template: InstantiateTemplate, positionOrOptions?: Vector2Like | InstantiateOptions): RuntimeEntity {
    this.#record();
    const options: InstantiateOptions = isInstantiateOptions(positionOrOptions)
      ? positionOrOptions
      : { position: positionOrOptions };
    return instantiateInto(this.#scene, this.#hooks, this.#ownerId, template, options);
  }

  setVelocity(x: number, y: number): void {
    this.#record();
    this.#hooks.setVelocity?.(this.id, { x, y });
  }

  getVelocity(): Vector2 {
    this.#record();
    const velocity = this.#hooks.getVelocity?.(this.id) ?? { x: 0, y: 0 };
    return new Vector2(velocity.x, velocity.y);
  }

  teleport(x: number, y: number): void {
    this.#record();
    const moved = this.#hooks.teleport?.(this.id, { x, y }) ?? false;
    if (!moved) this.transform.position = { x, y };
  }

  playAudio(): void {
    this.#record();
    this.#hooks.playAudio?.(this.id);
  }

  playAnimation(clipNameOrId: string): void {
    this.#record();
    this.#hooks.playAnimation?.(this.id, clipNameOrId);
  }

  stopAnimation(): void {
    this.#record();
    this.#hooks.stopAnimation?.(this.id);
  }

  toString(): string {
    const record = this.#lookup.find();
    return record ? `Entity(${record.name})` : `Entity(${this.id})`;
  }

  #record(): EntityData {
    const record = this.#lookup.find();
    if (!record) throw new Error(entityMissingMessage(this.id));
    return record;
  }

  #view(id: string): RuntimeEntity {
    return new RuntimeEntity(this.#scene, id, this.#hooks, this.#ownerId);
  }
}

// Instantiating into the scene: a prefab through prefab instancing, an entity record as one
// new top-level entity (its children are not copied). The position is local to the parent given
// in the same call.
export function instantiateInto(
  scene: SceneData,
  hooks: RuntimeEntityHooks,
  ownerId: string | undefined,
  template: InstantiateTemplate,
  options: InstantiateOptions,
): RuntimeEntity {
  let id: string;
  if (isPrefabRecord(template)) {
    id = instantiatePrefabIntoScene(scene, template, options.position);
    const root = findSceneEntity(scene, id);
    const transform = root ? getTransform(root) : undefined;
    if (transform && options.rotation !== undefined) transform.rotation = options.rotation;
  } else {
    // A template without a Transform simply gets no placement.
    id = instantiateEntityRecord(scene, template, options.position, options.rotation);
  }
  const view = new RuntimeEntity(scene, id, hooks, ownerId);
  hooks.onStructureChanged();
  if (options.parent !== undefined) view.setParent(options.parent);
  return view;
}
