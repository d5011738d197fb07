// What a game script sees when it imports "@engine/runtime": every value the script host puts on
// the engine module (createEngineModule), typed by the runtime's own classes and interfaces. The
// editor's language service reads the declarations emitted from this file at build time, so
// completions follow the runtime's code. Nothing imports this file at run time.
import type { AudioMixerApi } from '../../runtime/audio/audioTypes';
import type { RuntimeEntity } from '../../runtime/core/RuntimeEntity';
import type { RuntimeSceneManager } from '../../runtime/core/RuntimeSceneManager';
import type { DialogueApi } from '../../runtime/dialogue/DialogueSystem';
import type { OwnedEvents } from '../../runtime/events/Events';
import type { NavigationApi } from '../../runtime/navigation/Navigation';
import type { Physics2DApi } from '../../runtime/physics/Physics2D';
import type { InputReader } from '../../runtime/runtimeSystems';
import type { SaveApi } from '../../runtime/save/saveTypes';
import type { SceneQuery } from '../../runtime/scene/SceneQuery';
import type { TimeApi } from '../../runtime/time/Time';
import type { TimerApi } from '../../runtime/time/Timer';

export { Script } from '../../runtime/scripting/Script';
export { RuntimeEntity, RuntimeEntity as Entity } from '../../runtime/core/RuntimeEntity';
export type { InstantiateTemplate, InstantiateOptions } from '../../runtime/core/RuntimeEntity';
export { RuntimeTransform } from '../../runtime/core/RuntimeTransform';
// A type only: scripts reach the animator through `entity.getComponent(Animator)`.
export type { RuntimeAnimator } from '../../runtime/animation/RuntimeAnimator';
export { Collider2D } from '../../runtime/scripting/Collider2D';
export { TriggerEvent2D, CollisionEvent2D, ContactPoint2D } from '../../runtime/scripting/collisionEvents';
export { Debug } from '../../runtime/scripting/Debug';
export { property } from '../../runtime/scripting/property';
export { LayerMask } from '../../runtime/physics/LayerMask';
export { Vector2, type Vector2Like } from '../../runtime/math/Vector2';
export { Math2D } from '../../runtime/math/Math2D';
export type { RaycastHit2D, PhysicsQueryOptions, RaycastOptions } from '../../runtime/physics/Physics2D';
export type {
  AudioMixerApi,
  DialogueApi,
  InputReader,
  NavigationApi,
  OwnedEvents,
  Physics2DApi,
  RuntimeSceneManager,
  SaveApi,
  SceneQuery,
  TimeApi,
  TimerApi,
};

/** Named input actions, axes, the mouse, touches and the touch stick. */
export declare const Input: InputReader;
/** Frame time, elapsed time and the time scale. */
export declare const Time: TimeApi;
/** Keyed save data of the game. */
export declare const Save: SaveApi;
/** The running dialogue: start, advance and choose. */
export declare const Dialogue: DialogueApi;
/** Path finding on grids. */
export declare const Navigation: NavigationApi;
/** The audio mixer's buses and volumes. */
export declare const Audio: AudioMixerApi;
/** Timers owned by this script; they stop when the script is destroyed. */
export declare const Timer: TimerApi;
/** Global events; listeners added here end with this script. */
export declare const Events: OwnedEvents;
/** Queries over the running scene's entities. */
export declare const Scene: SceneQuery<RuntimeEntity>;
/** Rays, point and overlap queries against the physics world. */
export declare const Physics2D: Physics2DApi;
/** Loads and reloads scenes. */
export declare const SceneManager: RuntimeSceneManager;
/** Creates an entity from a prefab or another entity. */
export declare function instantiate(...args: Parameters<RuntimeEntity['instantiate']>): RuntimeEntity;
/** Destroys the given entity, or this script's entity. */
export declare function destroy(target?: RuntimeEntity): void;

// Component type names, so scripts write `entity.getComponent(Rigidbody2D)`.
export declare const SpriteRenderer: 'SpriteRenderer';
export declare const TextRenderer: 'TextRenderer';
export declare const Camera2D: 'Camera2D';
export declare const Rigidbody2D: 'Rigidbody2D';
export declare const BoxCollider2D: 'BoxCollider2D';
export declare const CircleCollider2D: 'CircleCollider2D';
export declare const CapsuleCollider2D: 'CapsuleCollider2D';
export declare const PolygonCollider2D: 'PolygonCollider2D';
export declare const EdgeCollider2D: 'EdgeCollider2D';
export declare const CompositeCollider2D: 'CompositeCollider2D';
export declare const TilemapCollider2D: 'TilemapCollider2D';
export declare const Animator: 'Animator';
export declare const AudioSource: 'AudioSource';
export declare const UICanvas: 'UICanvas';
export declare const Anchor: 'Anchor';
export declare const UIButton: 'UIButton';
export declare const UIHoverAnimation: 'UIHoverAnimation';
export declare const UIPanel: 'UIPanel';
export declare const DialogueBox: 'DialogueBox';
