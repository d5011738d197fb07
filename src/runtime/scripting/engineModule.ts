import { COMPONENT_TYPES, type ComponentType } from '../../shared/types';
import type { AudioMixerApi } from '../audio/audioTypes';
import { RuntimeEntity } from '../core/RuntimeEntity';
import type { RuntimeSceneManager } from '../core/RuntimeSceneManager';
import type { DialogueApi } from '../dialogue/DialogueSystem';
import { createNavigationApi } from '../navigation/Navigation';
import type { OwnedEvents } from '../events/Events';
import { Math2D } from '../math/Math2D';
import { Vector2 } from '../math/Vector2';
import type { SaveApi } from '../save/saveTypes';
import type { SceneQuery } from '../scene/SceneQuery';
import type { TimerApi } from '../time/Timer';
import { LayerMask } from '../physics/LayerMask';
import type { Physics2DApi } from '../physics/Physics2D';
import type { InputReader } from '../runtimeSystems';
import type { TimeApi } from '../time/Time';
import { Collider2D } from './Collider2D';
import { Debug } from './Debug';
import { property } from './property';
import { Script } from './Script';

// Which component types a script names through the engine module: one entry per type of the
// component catalogue, so a new type cannot be added without deciding here (the record must be
// complete). Transform, Script, Tilemap and the purely visual components are reached otherwise.
const EXPORTED_AS_TOKEN: Record<ComponentType, boolean> = {
  Transform: false,
  SpriteRenderer: true,
  TextRenderer: true,
  Camera2D: true,
  Rigidbody2D: true,
  BoxCollider2D: true,
  CircleCollider2D: true,
  CapsuleCollider2D: true,
  PolygonCollider2D: true,
  EdgeCollider2D: true,
  CompositeCollider2D: true,
  TilemapCollider2D: true,
  Animator: true,
  AudioSource: true,
  Script: false,
  Tilemap: false,
  ParticleEmitter: false,
  ParallaxLayer: false,
  Light2D: false,
  UICanvas: true,
  Anchor: true,
  UIButton: true,
  UIHoverAnimation: true,
  UIPanel: true,
  DialogueBox: true,
};

// Component type names exported under their own names, so scripts can write
// `entity.getComponent(Rigidbody2D)` without string literals.
export const COMPONENT_TOKENS: readonly ComponentType[] = COMPONENT_TYPES.filter((type) => EXPORTED_AS_TOKEN[type]);

// The per-instance parts of the engine module: what belongs to the one script it is made for.
export interface EngineModuleScope {
  timer: TimerApi;
  events: OwnedEvents;
  scene: SceneQuery<RuntimeEntity>;
  instantiate: (...args: Parameters<RuntimeEntity['instantiate']>) => RuntimeEntity;
  destroy: (target?: RuntimeEntity) => void;
  physics2D: Physics2DApi;
}

// The runtime-wide parts, and the members that other systems contribute (physics queries,
// collider views, layer masks, navigation) once they are wired in.
export interface EngineModuleServices {
  input: InputReader;
  time: TimeApi;
  save: SaveApi;
  dialogue: DialogueApi;
  audio: AudioMixerApi;
  sceneManager: RuntimeSceneManager;
  extraMembers?: (scope: EngineModuleScope) => Record<string, unknown>;
}

export function createEngineModule(services: EngineModuleServices, scope: EngineModuleScope): Record<string, unknown> {
  const engineModule: Record<string, unknown> = {
    Script,
    Entity: RuntimeEntity,
    RuntimeEntity,
    Collider2D,
    Debug,
    property,
    Input: services.input,
    Time: services.time,
    Save: services.save,
    Dialogue: services.dialogue,
    Navigation: createNavigationApi(),
    Audio: services.audio,
    Timer: scope.timer,
    Events: scope.events,
    Scene: scope.scene,
    Physics2D: scope.physics2D,
    LayerMask,
    Vector2,
    Math2D,
    SceneManager: services.sceneManager,
    instantiate: scope.instantiate,
    destroy: scope.destroy,
  };
  for (const token of COMPONENT_TOKENS) engineModule[token] = token;
  if (services.extraMembers) Object.assign(engineModule, services.extraMembers(scope));
  // Marks the object as an ES module namespace for the compiled `import` helpers.
  Object.defineProperty(engineModule, '__esModule', { value: true });
  return engineModule;
}
