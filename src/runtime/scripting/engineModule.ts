import { RuntimeEntity } from '../core/RuntimeEntity';
import type { DialogueApi } from '../dialogue/DialogueSystem';
import { createNavigationApi } from '../navigation/Navigation';
import type { OwnedEvents } from '../events/Events';
import { Math2D } from '../math/Math2D';
import { Vector2 } from '../math/Vector2';
import type { SceneQuery } from '../scene/SceneQuery';
import type { TimerApi } from '../time/Timer';
import { Debug } from './Debug';
import { property } from './property';
import { Script } from './Script';

// Component type names exported under their own names, so scripts can write
// `entity.getComponent(Rigidbody2D)` without string literals.
export const COMPONENT_TOKENS = [
  'Rigidbody2D',
  'BoxCollider2D',
  'CircleCollider2D',
  'CapsuleCollider2D',
  'PolygonCollider2D',
  'EdgeCollider2D',
  'CompositeCollider2D',
  'TilemapCollider2D',
  'Animator',
  'Camera2D',
  'AudioSource',
  'SpriteRenderer',
  'TextRenderer',
  'UICanvas',
  'Anchor',
  'UIButton',
  'UIHoverAnimation',
  'UIPanel',
  'DialogueBox',
] as const;

// The per-instance parts of the engine module: what belongs to the one script it is made for.
export interface EngineModuleScope {
  timer: TimerApi;
  events: OwnedEvents;
  scene: SceneQuery<RuntimeEntity>;
  instantiate: (...args: Parameters<RuntimeEntity['instantiate']>) => RuntimeEntity;
  destroy: (target?: RuntimeEntity) => void;
}

// The runtime-wide parts, and the members that other systems contribute (physics queries,
// collider views, layer masks, navigation) once they are wired in.
export interface EngineModuleServices {
  input: unknown;
  time: unknown;
  save: unknown;
  dialogue: DialogueApi;
  audio: unknown;
  sceneManager: unknown;
  extraMembers?: (scope: EngineModuleScope) => Record<string, unknown>;
}

export function createEngineModule(services: EngineModuleServices, scope: EngineModuleScope): Record<string, unknown> {
  const engineModule: Record<string, unknown> = {
    Script,
    Entity: RuntimeEntity,
    RuntimeEntity,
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
