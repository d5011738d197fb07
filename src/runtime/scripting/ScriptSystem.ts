import type { DialogueApi } from '../dialogue/DialogueSystem';
import type {
  AssetData,
  Collider2DComponent,
  CollisionEvent,
  EntityData,
  ProjectData,
  SceneData,
  ScriptComponent,
  ScriptPropertyMetadata,
  ScriptSourceLocation,
} from '../../shared/types';
import { isCollider2DComponent } from '../../engine/components/colliders';
import { findSceneEntity, worldToLocalPosition, getTransform } from '../../shared/utils/transforms';
import { errorMessage } from '../../shared/utils/errors';
import { ENGINE_MEMBERS_SHARED_BY_INSTANCES } from '../../shared/utils/scriptModule';
import type { AnimationEvent } from '../animation/animationTypes';
import type { RuntimeAnimator } from '../animation/RuntimeAnimator';
import type { AudioMixerApi } from '../audio/audioTypes';
import type { SaveApi } from '../save/saveTypes';
import type { RuntimeGameContext } from '../core/RuntimeGameContext';
import { RuntimeEntity, type InstantiateOptions, type InstantiateTemplate } from '../core/RuntimeEntity';
import type { RuntimeEntityHooks } from '../core/RuntimeEntityHooks';
import type { RuntimeSceneManager } from '../core/RuntimeSceneManager';
import { EventBus, ownedEvents, type ListenerInvoker, type OwnedEvents } from '../events/Events';
import type { Vector2Like } from '../math/Vector2';
import type { RuntimeLogLevel } from '../runtimeLog';
import type { RuntimeInput, RuntimePhysics } from '../runtimeSystems';
import { Physics2DApi } from '../physics/Physics2D';
import { SceneQuery } from '../scene/SceneQuery';
import type { SceneStructure } from '../scene/SceneStructure';
import type { Collider2DContext } from './Collider2D';
import { scriptContactEvent } from './collisionEvents';
import { RuntimeTime } from '../time/Time';
import { TimerManager, type TimerApi, type TimerHandle, type TimerOptions } from '../time/Timer';
import { formatLogValues, swapDebugSink, type DebugSink } from './Debug';
import { createEngineModule, type EngineModuleScope } from './engineModule';
import { RuntimeConsole } from './RuntimeConsole';
import { Script, type ScriptClass } from './Script';
import { ScriptModuleError } from './ScriptModuleError';
import { ScriptModuleLoader } from './ScriptModuleLoader';
import { assetStartLocation, locationFromStack } from './ScriptSourceLocation';

export interface ScriptSystemOptions {
  project: ProjectData;
  scene: SceneData;
  physics: RuntimePhysics;
  input: RuntimeInput;
  sceneManager: RuntimeSceneManager;
  game: RuntimeGameContext;
  time?: RuntimeTime;
  save: SaveApi;
  dialogue: DialogueApi;
  audioMixer: AudioMixerApi;
  // Lets synchronisation skip the walk over the scene while its structure is unchanged; without
  // it every synchronisation walks the scene.
  structure?: SceneStructure;
  onStructureChanged(): void;
  playAudio(entityId: string): void;
  playAnimation?(entityId: string, clipNameOrId: string): void;
  stopAnimation?(entityId: string): void;
  animator?(entityId: string, ownerId: string | undefined): RuntimeAnimator | undefined;
  removeAnimationOwner?(ownerId: string): void;
  log(level: RuntimeLogLevel, message: string, location?: ScriptSourceLocation): void;
  // Classes for the built-in script ids ("builtin:..."), which need no asset.
  builtinScripts?: Readonly<Record<string, ScriptClass>>;
  // Engine-module members contributed by other systems (physics queries, colliders, navigation).
  engineModuleMembers?: (scope: EngineModuleScope & { ownerId: string; entityId: string }) => Record<string, unknown>;
  // Turns a raw contact event of the physics world into what scripts receive, seen from the
  // given record's owned view; null skips the record (for example when a collider is gone).
  contactEvent?: (raw: CollisionEvent, owner: RuntimeEntity, ownerId: string) => unknown | null;
}

export type ContactPhase = 'enter' | 'stay' | 'exit';

interface ScriptRecord {
  ownerId: string;
  entityId: string;
  entityName: string;
  // The entity record the component was last met on.
  entity: EntityData;
  component: ScriptComponent;
  // The asset the instance was made from. Kept apart from `component`, which is the live record:
  // a script or the editor may change its `scriptAssetId` in place.
  scriptAssetId: string | null;
  instance: Script;
  asset: AssetData | undefined;
  active: boolean;
  started: boolean;
  // The entity was destroyed: its timers and listeners are gone and it gets no more calls until
  // its record is discarded at the next synchronisation.
  detached: boolean;
  // Removed from the host's maps; a stale entry of the visiting order must not be reused.
  discarded: boolean;
  seen: number;
  sink: DebugSink;
  // The instance's own update and fixedUpdate (null when it has none), read once after its start.
  // Instances of a module with state evaluate it afresh, so each has a class of its own: reading
  // the method by name every frame is a lookup over as many object shapes as there are scripts,
  // which the engine's caches stop absorbing in larger scenes.
  update: Function | null | undefined;
  fixedUpdate: Function | null | undefined;
}

// The records one frame method is called on, made from a given visiting order.
interface FramePass {
  from: readonly ScriptRecord[];
  records: ScriptRecord[];
  // A record of `records` turned out to have no such method.
  stale: boolean;
}

/** A frame method the instance defines itself, or null when it only has the base class's empty one. */
function frameMethod(instance: Script, base: unknown, method: 'update' | 'fixedUpdate'): Function | null {
  const target: unknown = instance[method];
  return typeof target === 'function' && target !== base ? target : null;
}

// A stateless module reads only these members of the engine module; a class evaluated with one
// engine module serves another instance only when they agree on all of them (members contributed
// by other systems could differ).
function sharesMembers(evaluatedWith: Record<string, unknown>, engineModule: Record<string, unknown>): boolean {
  for (const member of ENGINE_MEMBERS_SHARED_BY_INSTANCES) {
    if (evaluatedWith[member] !== engineModule[member]) return false;
  }
  return true;
}

interface RawContactEvent {
  entityId?: string;
  isTrigger?: boolean;
}

// Everything one script registers is owned by the pair (entity, Script component): copies of an
// entity keep their components' ids, so the component id alone would tie clones together.
export function scriptOwnerId(entityId: string, componentId: string): string {
  return `${entityId}/${componentId}`;
}

/** A script's `throw 'x'` shows "x"; only a value with no text at all shows the fixed text. */
function scriptErrorMessage(error: unknown): string {
  return errorMessage(error, 'Unknown script error');
}

function errorStack(error: unknown): string | undefined {
  return error instanceof Error ? error.stack : undefined;
}

const BASE_METHODS = Script.prototype as unknown as Record<string, unknown>;
const BASE_UPDATE: unknown = Script.prototype.update;
const BASE_FIXED_UPDATE: unknown = Script.prototype.fixedUpdate;

const PHASE_METHODS: Record<ContactPhase, { trigger: string; collision: string }> = {
  enter: { trigger: 'onTriggerEnter', collision: 'onCollisionEnter' },
  stay: { trigger: 'onTriggerStay', collision: 'onCollisionStay' },
  exit: { trigger: 'onTriggerExit', collision: 'onCollisionExit' },
};

// The script host of one running scene: one instance per Script component, created, kept in
// step with the scene and driven through its lifecycle in scene and component order. Every error
// a script raises is caught per call and logged with the script's location.
export class ScriptSystem {
  readonly #options: ScriptSystemOptions;
  readonly #scene: SceneData;
  readonly #time: RuntimeTime;
  readonly #timers = new TimerManager();
  readonly #globalBus = new EventBus();
  readonly #entityBuses = new Map<string, EventBus>();
  readonly #recordsByEntity = new Map<string, ScriptRecord[]>();
  readonly #recordsByOwner = new Map<string, ScriptRecord>();
  readonly #hooks: RuntimeEntityHooks;
  #ordered: ScriptRecord[] = [];
  readonly #updatePass: FramePass = { from: [], records: [], stale: false };
  readonly #fixedUpdatePass: FramePass = { from: [], records: [], stale: false };
  #recordCount = 0;
  #stamp = 0;
  #started = false;
  // A host lives for one scene; once destroyed it must not bring scripts back, even when the
  // runtime is stopped in the middle of a frame that still calls into it.
  #destroyed = false;
  #destroyNoticed = false;
  #lastEntityCount = 0;
  // The structure revision of the last full walk, and how many Script components it left without
  // an instance (their creation is retried at every walk).
  #walkedRevision = -1;
  #withoutInstance = 0;
  // One report per Script component for a failure that would otherwise repeat at every
  // synchronisation (no asset, not compiled, failing creation), until its asset changes.
  readonly #reportedFailures = new Map<string, string>();
  // Classes of modules the compiler found stateless, by asset id, with the engine module they
  // were evaluated with: every instance of such a script in this scene gets the one class.
  readonly #sharedClasses = new Map<string, { scriptClass: ScriptClass; engineModule: Record<string, unknown> }>();

  constructor(options: ScriptSystemOptions) {
    this.#options = options;
    this.#scene = options.scene;
    this.#time = options.time ?? new RuntimeTime();
    this.#hooks = this.#makeHooks();
  }

  get time(): RuntimeTime {
    return this.#time;
  }

  get globalEvents(): EventBus {
    return this.#globalBus;
  }

  start(): void {
    if (this.#destroyed) return;
    this.#synchronize();
    this.#started = true;
    for (const record of this.#ordered) this.#startRecord(record);
  }

  // Each frame pass visits the active records in order. A record's method is resolved at its
  // first visit, after awake, onEnable and start have run (a method they set up counts); a record
  // found without one was started at that visit and is left out of later passes. The two passes
  // are written out apart, so that each reads its method by name.
  update(deltaSeconds: number): void {
    if (this.#destroyed) return;
    this.#synchronize();
    const pass = this.#updatePass;
    const records = this.#passRecords(pass, 'update');
    for (let i = 0; i < records.length; i += 1) {
      const record = records[i];
      if (!record.active || record.detached) continue;
      if (!record.started) this.#startRecord(record);
      let target = record.update;
      if (target === undefined) target = record.update = this.#resolveFrameMethod(pass, record, BASE_UPDATE, 'update');
      if (target !== null) this.#call(record, 'update', target, deltaSeconds);
    }
  }

  fixedUpdate(deltaSeconds: number): void {
    if (this.#destroyed) return;
    this.#synchronize();
    const pass = this.#fixedUpdatePass;
    const records = this.#passRecords(pass, 'fixedUpdate');
    for (let i = 0; i < records.length; i += 1) {
      const record = records[i];
      if (!record.active || record.detached) continue;
      if (!record.started) this.#startRecord(record);
      let target = record.fixedUpdate;
      if (target === undefined) {
        target = record.fixedUpdate = this.#resolveFrameMethod(pass, record, BASE_FIXED_UPDATE, 'fixedUpdate');
      }
      if (target !== null) this.#call(record, 'fixedUpdate', target, deltaSeconds);
    }
  }

  #resolveFrameMethod(pass: FramePass, record: ScriptRecord, base: unknown, method: 'update' | 'fixedUpdate'): Function | null {
    const target = frameMethod(record.instance, base, method);
    if (target === null) pass.stale = true;
    return target;
  }

  // The records in visiting order, less those known to have no such method; kept until the order
  // changes or another record turns out to have none.
  #passRecords(pass: FramePass, method: 'update' | 'fixedUpdate'): readonly ScriptRecord[] {
    const ordered = this.#ordered;
    if (pass.from !== ordered || pass.stale) {
      pass.from = ordered;
      pass.stale = false;
      pass.records = ordered.filter((record) => record[method] !== null);
    }
    return pass.records;
  }

  advanceTime(scaledDelta: number, unscaledDelta: number): void {
    if (this.#destroyed) return;
    this.#synchronize();
    this.#timers.update(scaledDelta, unscaledDelta);
  }

  // A contact event of the physics world, delivered as the trigger or collision method.
  collisionEnter(event: CollisionEvent): void;
  collisionEnter(entityId: string, otherEntityId: string, trigger?: boolean): void;
  collisionEnter(eventOrEntityId: CollisionEvent | string, otherEntityId?: string, trigger = false): void {
    if (typeof eventOrEntityId === 'string') {
      this.#deliverLegacyContact(eventOrEntityId, otherEntityId ?? '', trigger);
      return;
    }
    this.#deliverContact('enter', eventOrEntityId);
  }

  // Whether any script on the entity could take a contact event; the physics world builds no
  // events for entities without one.
  receivesContacts(entityId: string): boolean {
    return this.#recordsByEntity.has(entityId);
  }

  collisionStay(event: CollisionEvent): void {
    this.#deliverContact('stay', event);
  }

  collisionExit(event: CollisionEvent): void {
    this.#deliverContact('exit', event);
  }

  // Listener errors would otherwise escape into the renderer's pointer handling; they are
  // reported like any script error, named after the event.
  uiEvent(entityId: string, type: string): void {
    try {
      this.#entityBus(entityId).emit(type);
    } catch (error) {
      const record = this.#recordsByEntity.get(entityId)?.[0];
      const name = record?.entityName ?? findSceneEntity(this.#scene, entityId)?.name ?? entityId;
      this.#reportError(name, record?.asset, type, error);
    }
  }

  animationEvent(entityId: string, event: AnimationEvent): void {
    for (const record of this.#recordsByEntity.get(entityId) ?? []) {
      if (!record.active || record.detached) continue;
      this.#startRecord(record);
      this.#invoke(record, 'onAnimationEvent', event);
    }
  }

  animationComplete(ownerId: string | undefined, callback: () => void, animationName: string): void {
    const record = ownerId === undefined ? undefined : this.#recordsByOwner.get(ownerId);
    if (ownerId !== undefined && (!record || !record.active)) return;
    const previous = record ? swapDebugSink(record.sink) : undefined;
    try {
      callback();
    } catch (error) {
      const method = `onComplete(${animationName})`;
      if (record) this.#reportError(record.entityName, record.asset, method, error);
      else this.#reportError('Animator', undefined, method, error);
    } finally {
      if (previous) swapDebugSink(previous);
    }
  }

  // Told by entity views that entities were destroyed: their scripts lose timers, listeners and
  // animator subscriptions at once; the records follow at the next synchronisation.
  entitiesDestroyed(entityIds: readonly string[]): void {
    this.#destroyNoticed = true;
    for (const entityId of entityIds) {
      this.#entityBuses.get(entityId)?.clear();
      this.#entityBuses.delete(entityId);
      for (const record of this.#recordsByEntity.get(entityId) ?? []) {
        record.detached = true;
        this.#releaseOwner(record.ownerId);
      }
    }
    // A destroyed receiver hears no more ends of its contacts.
    if (this.#contactColliders.size === 0) return;
    const gone = new Set(entityIds);
    for (const key of this.#contactColliders.keys()) {
      if (gone.has(key.slice(0, key.indexOf('\u0000')))) this.#contactColliders.delete(key);
    }
  }

  destroy(): void {
    this.#destroyed = true;
    for (const record of this.#ordered) this.#destroyRecord(record);
    this.#ordered = [];
    this.#recordsByEntity.clear();
    this.#recordsByOwner.clear();
    this.#recordCount = 0;
    this.#timers.clear();
    this.#globalBus.clear();
    for (const bus of this.#entityBuses.values()) bus.clear();
    this.#entityBuses.clear();
    this.#contactColliders.clear();
    this.#sharedClasses.clear();
    this.#started = false;
  }

  // Script instances on an entity, in component order (for queries by script class).
  instancesOn(entityId: string): readonly Script[] {
    return (this.#recordsByEntity.get(entityId) ?? []).map((record) => record.instance);
  }

  entityHooks(): RuntimeEntityHooks {
    return this.#hooks;
  }

  // --- synchronisation -------------------------------------------------------------------

  // Brings the records in step with the scene. It runs several times per frame; while the
  // structure is unchanged only the records' own flags are compared, and nothing is allocated.
  #synchronize(): void {
    const structure = this.#options.structure;
    if (structure && !structure.exposed) {
      const revision = structure.revision;
      if (revision === this.#walkedRevision && !this.#destroyNoticed && this.#withoutInstance === 0) {
        if (this.#synchronizeActivity(structure, revision)) return;
      }
      this.#walkedRevision = structure.revision;
    }
    this.#synchronizeWithScene();
  }

  // The scene lists the same records as at the last walk, so each record's entity and component
  // are where they were: only their flags and the component's asset can have changed. False when
  // the walk is needed after all (an asset changed, or a lifecycle call changed the structure).
  #synchronizeActivity(structure: SceneStructure, revision: number): boolean {
    const ordered = this.#ordered;
    for (let i = 0; i < ordered.length; i += 1) {
      const record = ordered[i];
      const component = record.component;
      if (record.discarded || component.scriptAssetId !== record.scriptAssetId) return false;
      const entity = record.entity;
      const name = entity.name;
      if (record.entityName !== name) record.entityName = name;
      const active = entity.enabled && component.enabled;
      if (record.active === active) continue;
      this.#setActivity(record, active);
      if (structure.exposed || structure.revision !== revision) return false;
    }
    return true;
  }

  #synchronizeWithScene(): void {
    const stamp = ++this.#stamp;
    let withoutInstance = 0;
    let orderChanged = false;
    // Records of vanished entities go first. An entity can only vanish through a destroy notice
    // or by the list getting shorter; otherwise the check is skipped (the sweep below would still
    // catch a record whose entity is gone).
    const entityCount = this.#scene.entities.length;
    if (this.#destroyNoticed || entityCount < this.#lastEntityCount) {
      for (const record of this.#ordered) {
        if (!findSceneEntity(this.#scene, record.entityId)) {
          this.#discard(record);
          orderChanged = true;
        }
      }
    }
    this.#destroyNoticed = false;
    let position = 0;
    let seen = 0;
    const entities = this.#scene.entities;
    for (let e = 0; e < entities.length; e += 1) {
      const entity = entities[e];
      const components = entity.components;
      for (let c = 0; c < components.length; c += 1) {
        const component = components[c];
        if (component.type !== 'Script') continue;
        const script = component as ScriptComponent;
        // In a scene that did not change, the record met at this point of the walk is the one
        // met here last time: the same component object on the same entity needs no lookup.
        const expected = this.#ordered[position];
        let record =
          expected !== undefined && expected.component === script && expected.entityId === entity.id && !expected.discarded
            ? expected
            : this.#findRecord(entity.id, script.id);
        if (record && record.scriptAssetId !== script.scriptAssetId) {
          this.#discard(record);
          record = undefined;
          orderChanged = true;
        }
        if (record) {
          record.component = script;
          record.entity = entity;
          record.entityName = entity.name;
          record.seen = stamp;
          seen += 1;
          if (this.#ordered[position] !== record) orderChanged = true;
          position += 1;
          this.#setActivity(record, entity.enabled && script.enabled);
        } else {
          const created = this.#create(entity, script);
          if (created) {
            created.seen = stamp;
            seen += 1;
            orderChanged = true;
            position += 1;
          } else {
            withoutInstance += 1;
          }
        }
      }
    }
    if (seen !== this.#recordCount) {
      // A script created during this pass may have removed entities from the list being walked,
      // so an unseen record is discarded only when its entity or component is really gone.
      for (const record of [...this.#recordsByOwner.values()]) {
        if (record.seen !== stamp && !this.#stillInScene(record)) this.#discard(record);
      }
      orderChanged = true;
    }
    if (orderChanged) this.#rebuildOrder();
    this.#lastEntityCount = this.#scene.entities.length;
    this.#withoutInstance = withoutInstance;
  }

  #stillInScene(record: ScriptRecord): boolean {
    const entity = findSceneEntity(this.#scene, record.entityId);
    if (!entity) return false;
    return entity.components.some(
      (component) =>
        component.type === 'Script' &&
        (component as ScriptComponent).id === record.component.id &&
        (component as ScriptComponent).scriptAssetId === record.scriptAssetId,
    );
  }

  #findRecord(entityId: string, componentId: string): ScriptRecord | undefined {
    const list = this.#recordsByEntity.get(entityId);
    if (!list) return undefined;
    for (let i = 0; i < list.length; i += 1) {
      if (list[i].component.id === componentId) return list[i];
    }
    return undefined;
  }

  #rebuildOrder(): void {
    const ordered: ScriptRecord[] = [];
    for (const entity of this.#scene.entities) {
      const list = this.#recordsByEntity.get(entity.id);
      if (!list) continue;
      const inOrder: ScriptRecord[] = [];
      for (const component of entity.components) {
        if (component.type !== 'Script') continue;
        const record = list.find((candidate) => candidate.component.id === (component as ScriptComponent).id);
        if (record && !inOrder.includes(record)) inOrder.push(record);
      }
      this.#recordsByEntity.set(entity.id, inOrder);
      ordered.push(...inOrder);
    }
    this.#ordered = ordered;
  }

  #register(record: ScriptRecord): void {
    const list = this.#recordsByEntity.get(record.entityId);
    if (list) list.push(record);
    else this.#recordsByEntity.set(record.entityId, [record]);
    this.#recordsByOwner.set(record.ownerId, record);
    this.#recordCount += 1;
  }

  #discard(record: ScriptRecord): void {
    if (this.#recordsByOwner.get(record.ownerId) !== record) return;
    this.#recordsByOwner.delete(record.ownerId);
    record.discarded = true;
    this.#recordCount -= 1;
    const list = this.#recordsByEntity.get(record.entityId);
    if (list) {
      const remaining = list.filter((candidate) => candidate !== record);
      if (remaining.length === 0) this.#recordsByEntity.delete(record.entityId);
      else this.#recordsByEntity.set(record.entityId, remaining);
    }
    this.#destroyRecord(record);
  }

  // --- record lifecycle -------------------------------------------------------------------

  #setActivity(record: ScriptRecord, active: boolean): void {
    if (record.active === active) return;
    record.active = active;
    if (active) {
      this.#invoke(record, 'onEnable');
      if (this.#started) this.#startRecord(record);
    } else {
      this.#invoke(record, 'onDisable');
    }
  }

  #startRecord(record: ScriptRecord): void {
    if (!record.active || record.started) return;
    record.started = true;
    this.#invoke(record, 'start');
  }

  #destroyRecord(record: ScriptRecord): void {
    if (record.active) {
      record.active = false;
      this.#invoke(record, 'onDisable');
    }
    this.#invoke(record, 'onDestroy');
    this.#releaseOwner(record.ownerId);
  }

  #releaseOwner(ownerId: string): void {
    this.#timers.cancelOwner(ownerId);
    this.#globalBus.removeOwner(ownerId);
    for (const bus of this.#entityBuses.values()) bus.removeOwner(ownerId);
    this.#options.removeAnimationOwner?.(ownerId);
  }

  #create(entity: EntityData, component: ScriptComponent): ScriptRecord | undefined {
    const ownerId = scriptOwnerId(entity.id, component.id);
    const scriptAssetId = component.scriptAssetId;
    const builtin = scriptAssetId ? this.#options.builtinScripts?.[scriptAssetId] : undefined;
    const asset = builtin
      ? undefined
      : this.#options.project.assets.find((candidate) => candidate.type === 'script' && candidate.id === scriptAssetId);
    if (!builtin && !asset) {
      this.#reportOnce(ownerId, `missing:${scriptAssetId ?? ''}`, () =>
        this.#options.log('warning', 'Script component has no script asset'),
      );
      return undefined;
    }
    if (asset && typeof asset.compiledSource !== 'string') {
      this.#reportOnce(ownerId, this.#assetSignature(asset), () => {
        const diagnostics = asset.diagnostics ?? [];
        const message = diagnostics.length > 0 ? diagnostics.join('\n') : `${asset.name} has not compiled`;
        this.#options.log('error', message, assetStartLocation(asset));
      });
      return undefined;
    }

    const view = new RuntimeEntity(this.#scene, entity.id, this.#hooks, ownerId);
    const instantiate = (template: InstantiateTemplate, options?: Vector2Like | InstantiateOptions) =>
      view.instantiate(template, options);
    const destroy = (target?: RuntimeEntity) => (target ?? view).destroy();
    const sink = this.#assetSink(asset);
    let record: ScriptRecord | undefined;
    const timer = this.#ownedTimer(ownerId, entity.id, () => record);
    const events = ownedEvents(this.#globalBus, ownerId, this.#listenerInvoker(ownerId));
    let instance: Script;
    const previous = swapDebugSink(sink);
    try {
      const scriptClass = builtin ?? this.#loadClass(asset as AssetData, ownerId, entity.id, timer, events, instantiate, destroy);
      instance = new scriptClass();
      instance.bind({
        entity: view,
        input: this.#options.input,
        sceneManager: this.#options.sceneManager,
        game: this.#options.game,
        instantiate,
        destroy,
        timer,
        events,
      });
      this.#assignProperties(instance, component, asset, ownerId);
    } catch (error) {
      // Whatever the module registered before failing goes with it; the next try starts clean.
      this.#releaseOwner(ownerId);
      const attributed = error instanceof ScriptModuleError ? error.asset : asset;
      const message = `${entity.name}.create(): ${scriptErrorMessage(error)}`;
      this.#reportOnce(ownerId, `${asset ? this.#assetSignature(asset) : scriptAssetId}:${message}`, () =>
        this.#options.log('error', message, attributed ? locationFromStack(attributed, errorStack(error), 'create') : undefined),
      );
      return undefined;
    } finally {
      swapDebugSink(previous);
    }
    this.#reportedFailures.delete(ownerId);
    record = {
      ownerId,
      entityId: entity.id,
      entityName: entity.name,
      entity,
      component,
      scriptAssetId,
      instance,
      asset,
      active: false,
      started: false,
      detached: false,
      discarded: false,
      seen: 0,
      sink,
      update: undefined,
      fixedUpdate: undefined,
    };
    this.#register(record);
    this.#invoke(record, 'awake');
    this.#setActivity(record, entity.enabled && component.enabled);
    if (this.#started) this.#startRecord(record);
    return record;
  }

  #loadClass(
    asset: AssetData,
    ownerId: string,
    entityId: string,
    timer: TimerApi,
    events: OwnedEvents,
    instantiate: EngineModuleScope['instantiate'],
    destroy: EngineModuleScope['destroy'],
  ): ScriptClass {
    const ownedView = (id: string) => new RuntimeEntity(this.#scene, id, this.#hooks, ownerId);
    const scope: EngineModuleScope = {
      timer,
      events,
      scene: new SceneQuery(this.#scene, ownedView, (id) => this.instancesOn(id)),
      instantiate,
      destroy,
      physics2D: new Physics2DApi(this.#options.physics, this.#scene, ownedView, this.#colliderContext),
    };
    const extra = this.#options.engineModuleMembers;
    const engineModule = createEngineModule(
      {
        input: this.#options.input,
        time: this.#time,
        save: this.#options.save,
        dialogue: this.#options.dialogue,
        audio: this.#options.audioMixer,
        sceneManager: this.#options.sceneManager,
        extraMembers: extra ? (moduleScope) => extra({ ...moduleScope, ownerId, entityId }) : undefined,
      },
      scope,
    );
    const shared = asset.statelessModule === true ? this.#sharedClasses.get(asset.id) : undefined;
    if (shared && sharesMembers(shared.engineModule, engineModule)) return shared.scriptClass;
    const loader = new ScriptModuleLoader(this.#options.project, {
      engineModule,
      input: this.#options.input,
      sceneManager: this.#options.sceneManager,
      instantiate,
      destroy,
      console: new RuntimeConsole((level, values, stack) => this.#logFromAsset(asset, level, values, stack)),
    });
    const exported = loader.loadDefault(asset);
    if (typeof exported !== 'function') {
      throw new ScriptModuleError(`Script ${asset.name} does not export a default class`, asset);
    }
    const scriptClass = exported as ScriptClass;
    if (asset.statelessModule === true && !shared) this.#sharedClasses.set(asset.id, { scriptClass, engineModule });
    return scriptClass;
  }

  #assignProperties(instance: Script, component: ScriptComponent, asset: AssetData | undefined, ownerId: string): void {
    const values: Record<string, unknown> = { ...(component.properties ?? {}) };
    const declared: ScriptPropertyMetadata[] = asset?.scriptProperties ?? [];
    for (const property of declared) {
      const stored = values[property.name];
      if (typeof stored !== 'string') continue;
      values[property.name] = this.#resolvePropertyReference(property, stored, ownerId);
    }
    Object.assign(instance, values);
  }

  #resolvePropertyReference(property: ScriptPropertyMetadata, stored: string, ownerId: string): unknown {
    const project = this.#options.project;
    switch (property.type) {
      case 'entity':
        return findSceneEntity(this.#scene, stored) ? new RuntimeEntity(this.#scene, stored, this.#hooks, ownerId) : null;
      case 'prefab':
        return project.prefabs.find((prefab) => prefab.id === stored) ?? null;
      case 'texture':
      case 'audio':
      case 'asset':
        return project.assets.find((asset) => asset.id === stored) ?? null;
      case 'number':
      case 'string':
      case 'boolean':
      case 'vector2':
      case 'color':
      case 'enum':
        return stored;
      default: {
        const unknownKind: never = property.type;
        return unknownKind;
      }
    }
  }

  // --- calls into scripts ------------------------------------------------------------------

  #invoke(record: ScriptRecord, method: string, argument?: unknown): void {
    const target = (record.instance as unknown as Record<string, unknown>)[method];
    // The base class's empty methods need no call (nor the log routing around one).
    if (typeof target !== 'function' || target === BASE_METHODS[method]) return;
    this.#call(record, method, target, argument);
  }

  #call(record: ScriptRecord, method: string, target: Function, argument: unknown): void {
    const previous = swapDebugSink(record.sink);
    try {
      target.call(record.instance, argument);
    } catch (error) {
      this.#reportError(record.entityName, record.asset, method, error);
    } finally {
      swapDebugSink(previous);
    }
  }

  #reportError(entityName: string, asset: AssetData | undefined, method: string, error: unknown): void {
    const message = `${entityName}.${method}(): ${scriptErrorMessage(error)}`;
    this.#options.log('error', message, asset ? locationFromStack(asset, errorStack(error), method) : undefined);
  }

  #reportOnce(ownerId: string, signature: string, report: () => void): void {
    if (this.#reportedFailures.get(ownerId) === signature) return;
    this.#reportedFailures.set(ownerId, signature);
    report();
  }

  #assetSignature(asset: AssetData): string {
    return `${asset.id}\n${asset.compiledSource ?? ''}\n${(asset.diagnostics ?? []).join('\n')}`;
  }

  #assetSink(asset: AssetData | undefined): DebugSink {
    return (level, values, stack) => this.#logFromAsset(asset, level, values, stack);
  }

  #logFromAsset(asset: AssetData | undefined, level: RuntimeLogLevel, values: unknown[], stack: string | undefined): void {
    this.#options.log(level, formatLogValues(values), asset ? locationFromStack(asset, stack) : undefined);
  }

  // A listener registered by a script logs as that script, wherever the event is emitted from.
  #listenerInvoker(ownerId: string): ListenerInvoker {
    return (callback, payload) => {
      const record = this.#recordsByOwner.get(ownerId);
      const previous = record ? swapDebugSink(record.sink) : undefined;
      try {
        callback(payload);
      } finally {
        if (previous) swapDebugSink(previous);
      }
    };
  }

  #ownedTimer(ownerId: string, entityId: string, record: () => ScriptRecord | undefined): TimerApi {
    const wrap = (callback: () => void) => () => {
      const current = record();
      if (!findSceneEntity(this.#scene, entityId)) return;
      const previous = current ? swapDebugSink(current.sink) : undefined;
      try {
        callback();
      } catch (error) {
        this.#reportError(current?.entityName ?? entityId, current?.asset, 'timer', error);
      } finally {
        if (previous) swapDebugSink(previous);
      }
    };
    return {
      after: (seconds: number, callback: () => void, options?: TimerOptions) =>
        this.#timers.after(seconds, wrap(callback), options, ownerId),
      every: (seconds: number, callback: () => void, options?: TimerOptions) =>
        this.#timers.every(seconds, wrap(callback), options, ownerId),
      cancel: (handle: TimerHandle) => this.#timers.cancel(handle),
      pause: (handle: TimerHandle) => this.#timers.pause(handle),
      resume: (handle: TimerHandle) => this.#timers.resume(handle),
    };
  }

  // --- physics events ---------------------------------------------------------------------

  readonly #colliderContext: Collider2DContext = {
    onStructureChanged: () => this.#options.onStructureChanged(),
    resolveMaterial: (materialId) =>
      this.#options.project.assets.find((asset) => asset.id === materialId && asset.type === 'physics-material')?.physicsMaterial ?? null,
  };

  // The event a record receives: collider views of both sides, owned by the record's component.
  #scriptContactEvent(phase: ContactPhase, raw: CollisionEvent, own: RuntimeEntity, ownerId: string): unknown | null {
    if (typeof raw.otherEntityId !== 'string') return null;
    const other = new RuntimeEntity(this.#scene, raw.otherEntityId, this.#hooks, ownerId);
    const key = `${raw.entityId}\u0000${raw.colliderId}\u0000${raw.otherEntityId}\u0000${raw.otherColliderId}`;
    const last = this.#contactColliders.get(key);
    if (phase === 'exit') this.#contactColliders.delete(key);
    // Only the end of a contact may name a collider that is gone (destroyed with its entity).
    if (phase !== 'exit' && !findSceneEntity(this.#scene, raw.otherEntityId)) return null;
    const event = scriptContactEvent(raw, own, other, this.#colliderContext, phase === 'exit' ? last : undefined);
    if (event && phase === 'enter') this.#contactColliders.set(key, event.otherCollider.component);
    return event;
  }

  // The other side's collider record of each contact in progress, for its end.
  readonly #contactColliders = new Map<string, Collider2DComponent>();

  #deliverContact(phase: ContactPhase, raw: CollisionEvent): void {
    const event = raw as RawContactEvent;
    if (!event || typeof event.entityId !== 'string') return;
    const methods = PHASE_METHODS[phase];
    const method = event.isTrigger ? methods.trigger : methods.collision;
    for (const record of this.#recordsByEntity.get(event.entityId) ?? []) {
      if (!record.active || record.detached) continue;
      const view = new RuntimeEntity(this.#scene, record.entityId, this.#hooks, record.ownerId);
      const delivered = this.#options.contactEvent
        ? this.#options.contactEvent(raw, view, record.ownerId)
        : this.#scriptContactEvent(phase, raw, view, record.ownerId);
      if (delivered === null) continue;
      this.#startRecord(record);
      this.#invoke(record, method, delivered);
    }
  }

  #deliverLegacyContact(entityId: string, otherEntityId: string, trigger: boolean): void {
    // The event names each side's first collider, as a contact of the physics world would.
    const firstColliderId = (id: string) => {
      const collider = findSceneEntity(this.#scene, id)?.components.find(isCollider2DComponent);
      return collider ? collider.id : undefined;
    };
    const colliderId = firstColliderId(entityId);
    const otherColliderId = firstColliderId(otherEntityId);
    if (colliderId === undefined || otherColliderId === undefined) return;
    this.#deliverContact('enter', {
      entityId,
      colliderId,
      otherEntityId,
      otherColliderId,
      isTrigger: trigger,
      contacts: [],
      normal: { x: 0, y: 0 },
      relativeVelocity: { x: 0, y: 0 },
    });
  }

  // --- hooks for entity views -------------------------------------------------------------

  #entityBus(entityId: string): EventBus {
    let bus = this.#entityBuses.get(entityId);
    if (!bus) {
      bus = new EventBus();
      this.#entityBuses.set(entityId, bus);
    }
    return bus;
  }

  #makeHooks(): RuntimeEntityHooks {
    const options = this.#options;
    const physics = options.physics;
    return {
      onStructureChanged: () => options.onStructureChanged(),
      teleport: (entityId, position) => {
        if (!physics.teleport(entityId, position)) return false;
        const entity = findSceneEntity(this.#scene, entityId);
        const transform = entity ? getTransform(entity) : undefined;
        if (entity && transform) transform.position = worldToLocalPosition(entity, this.#scene, position);
        return true;
      },
      setVelocity: (entityId, velocity) => physics.setVelocity(entityId, velocity),
      getVelocity: (entityId) => physics.getVelocity(entityId),
      playAudio: (entityId) => options.playAudio(entityId),
      playAnimation: (entityId, clip) => options.playAnimation?.(entityId, clip),
      stopAnimation: (entityId) => options.stopAnimation?.(entityId),
      animator: (entityId, ownerId) => options.animator?.(entityId, ownerId),
      events: (entityId, ownerId) =>
        ownerId === undefined
          ? ownedEventsWithoutOwner(this.#entityBus(entityId))
          : ownedEvents(this.#entityBus(entityId), ownerId, this.#listenerInvoker(ownerId)),
      onEntitiesDestroyed: (entityIds) => this.entitiesDestroyed(entityIds),
      structureRevision: () => {
        const structure = options.structure;
        return structure && !structure.exposed ? structure.revision : undefined;
      },
    };
  }
}

function ownedEventsWithoutOwner(bus: EventBus): OwnedEvents {
  return {
    emit: (name, payload) => bus.emit(name, payload),
    on: (name, callback) => bus.on(name, callback),
    off: (name, callback) => bus.off(name, callback),
  };
}

