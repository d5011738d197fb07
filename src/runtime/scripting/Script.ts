import type { RuntimeEntity, InstantiateOptions, InstantiateTemplate } from '../core/RuntimeEntity';
import type { RuntimeGameContext } from '../core/RuntimeGameContext';
import type { RuntimeSceneManager } from '../core/RuntimeSceneManager';
import type { RuntimeTransform } from '../core/RuntimeTransform';
import type { OwnedEvents } from '../events/Events';
import type { Vector2Like } from '../math/Vector2';
import type { TimerApi } from '../time/Timer';
import type { InputReader } from '../runtimeSystems';
import type { CollisionEvent2D, TriggerEvent2D } from './collisionEvents';

export interface ScriptBindings {
  entity: RuntimeEntity;
  input: InputReader;
  sceneManager: RuntimeSceneManager;
  game: RuntimeGameContext;
  instantiate: (template: InstantiateTemplate, options?: Vector2Like | InstantiateOptions) => RuntimeEntity;
  destroy: (target?: RuntimeEntity) => void;
  timer: TimerApi;
  events: OwnedEvents;
}

// The base class of game scripts. The script host creates the instance, binds it to its entity
// and calls the lifecycle methods below; all of them do nothing unless a script overrides them.
export class Script {
  entity!: RuntimeEntity;
  input!: InputReader;
  sceneManager!: RuntimeSceneManager;
  game!: RuntimeGameContext;
  timer!: TimerApi;
  events!: OwnedEvents;
  #instantiate: ScriptBindings['instantiate'] | undefined;
  #destroy: ScriptBindings['destroy'] | undefined;

  get transform(): RuntimeTransform<RuntimeEntity> {
    return this.entity.transform;
  }

  bind(bindings: ScriptBindings): void {
    this.entity = bindings.entity;
    this.input = bindings.input;
    this.sceneManager = bindings.sceneManager;
    this.game = bindings.game;
    this.timer = bindings.timer;
    this.events = bindings.events;
    this.#instantiate = bindings.instantiate;
    this.#destroy = bindings.destroy;
  }

  protected instantiate(template: InstantiateTemplate, options?: Vector2Like | InstantiateOptions): RuntimeEntity {
    if (!this.#instantiate) throw new Error('Script is not bound to an entity');
    return this.#instantiate(template, options);
  }

  protected destroy(target?: RuntimeEntity): void {
    if (!this.#destroy) throw new Error('Script is not bound to an entity');
    this.#destroy(target);
  }

  awake(): void {}
  onEnable(): void {}
  start(): void {}
  update(_delta: number): void {}
  fixedUpdate(_delta: number): void {}
  onCollisionEnter(_event: CollisionEvent2D): void {}
  onCollisionStay(_event: CollisionEvent2D): void {}
  onCollisionExit(_event: CollisionEvent2D): void {}
  onTriggerEnter(_event: TriggerEvent2D): void {}
  onTriggerStay(_event: TriggerEvent2D): void {}
  onTriggerExit(_event: TriggerEvent2D): void {}
  onAnimationEvent(_event: unknown): void {}
  onDisable(): void {}
  onDestroy(): void {}
}

export type ScriptClass = new () => Script;
