import type { AssetData, AudioBus, CollisionEvent, PhysicsQueries, ProjectData, SceneData } from '../shared/types';
import type { AnimationEvent, AnimatorSnapshot } from './animation/animationTypes';
import { AudioMixer } from './audio/AudioMixer';
import type { AudioMixerApi } from './audio/audioTypes';
import type { RuntimeAnimator } from './animation/RuntimeAnimator';
import type { DialogueApi } from './dialogue/DialogueSystem';
import type { Vector2Like } from './math/Vector2';
import type { RuntimeLogLevel } from './runtimeLog';
import { SaveSystem } from './save/SaveSystem';
import type { SceneStructure } from './scene/SceneStructure';
import type { SaveApi } from './save/saveTypes';

// The systems a running game is made of, as the runtime and the script host use them. Physics,
// animation, audio, dialogue, UI focus, input and the save store each have their own module;
// the runtime reaches them only through these interfaces, and `RuntimeSystemFactories` says how
// each is built. The inert defaults below keep a game playable (scripts, time, scenes) wherever a
// system is not wired in.

// What scripts read from the input manager: actions by name, the pointer, touches and gamepads.
// Positions are plain records in logical viewport pixels (world pixels for the world position).
export interface InputReader {
  isPressed(action: string): boolean;
  isJustPressed(action: string): boolean;
  isJustReleased(action: string): boolean;
  // Two actions (negative, positive), or one name: "Horizontal", "Vertical" or an action's value.
  getAxis(negativeOrAction: string, positive?: string): number;
  readonly mousePosition: Vector2Like;
  readonly mouseWorldPosition: Vector2Like;
  readonly touches: Vector2Like[];
  readonly touchStick: Vector2Like;
  mouseButton(button: number): boolean;
  mouseButtonDown(button: number): boolean;
  mouseButtonUp(button: number): boolean;
  touchControl(control: string): boolean;
  gamepadConnected(index: number): boolean;
  getGamepadAxis(index: number, axis: number): number;
  getGamepadButton(index: number, button: number): boolean;
  getGamepadButtonDown(index: number, button: number): boolean;
  getGamepadButtonUp(index: number, button: number): boolean;
}

// The element the input manager listens on (the game's drawing surface); a plain object with
// the listener methods in headless runs.
export type InputTarget = EventTarget & { clientWidth?: number; clientHeight?: number };

export interface RuntimeInput extends InputReader {
  attach(target: InputTarget | null | undefined): void;
  detach(): void;
  beginFrame(): void;
  endFrame(): void;
  setScreenViewport(viewport: Vector2Like | null): void;
  setWorldPositionResolver(resolver: ((screen: Vector2Like) => Vector2Like) | null): void;
  showOverlayPreview(): void;
  hideOverlayPreview(): void;
  // The UI used this frame's press of the action (a focused button was submitted): gameplay
  // actions sharing its keys do not also see that press as just pressed in the same frame.
  consumeJustPressed(action: string): void;
}

export interface PhysicsContactCallbacks {
  onCollisionEnter(event: CollisionEvent): void;
  onCollisionStay?(event: CollisionEvent): void;
  onCollisionExit?(event: CollisionEvent): void;
  // Whether anything on the entity takes contact events; events for entities that answer false
  // are not built at all (a pile of boxes without scripts costs no event records).
  receivesContacts?(entityId: string): boolean;
}

export interface RuntimePhysics extends PhysicsQueries {
  rebuild(scene: SceneData): void;
  step(scene: SceneData, deltaMs: number): void;
  setVelocity(entityId: string, velocity: Vector2Like): void;
  getVelocity(entityId: string): Vector2Like;
  teleport(entityId: string, position: Vector2Like): boolean;
  destroy(): void;
}

export interface RuntimeAnimation {
  update(deltaSeconds: number): void;
  /** Every animated entity's playback, keyed by entity id. */
  snapshots(): Record<string, AnimatorSnapshot>;
  play(entityId: string, stateOrClipName: string): void;
  stop(entityId: string): void;
  /** The script-facing animator; undefined when the entity has no enabled Animator. */
  animator(entityId: string, ownerId: string | undefined): RuntimeAnimator | undefined;
  removeOwner(ownerId: string): void;
  destroy(): void;
}

export interface RuntimeAudio {
  start(): void;
  refreshVolumes(): void;
  play(entityId: string): void;
  pauseAll(): void;
  resumeAll(): void;
  destroy(): void;
}

export interface RuntimeDialogue {
  // What scripts see as `Dialogue`.
  readonly api: DialogueApi;
  update(deltaSeconds: number): void;
  handleUIEvent(entityId: string, type: string): void;
  destroy(): void;
}

export interface RuntimeUIFocus {
  update(): void;
  focus(entityId: string): void;
  clear(): void;
}

// The save store lives for the whole runtime; `load` runs once, before the first scene starts.
export interface RuntimeSave extends SaveApi {
  load(): Promise<void>;
}

export interface RuntimeAudioMixer extends AudioMixerApi {
  /** The volume a sound on this bus plays at, before its own volume: 0 when muted. */
  resolve(bus: AudioBus): number;
  /** Re-pointed at each scene's audio system, so volume changes reach the sounds playing. */
  setRefreshCallback(callback: (() => void) | null): void;
}

export interface SceneSystemContext {
  project: ProjectData;
  scene: SceneData;
  assets: AssetData[];
  input: RuntimeInput;
  audioMixer: RuntimeAudioMixer;
  viewport: Vector2Like;
  // Tells whether the scene's entities or their component lists may have changed (per-frame
  // passes over every entity are skipped while they have not).
  structure: SceneStructure;
  onStructureChanged(): void;
  log(level: RuntimeLogLevel, message: string): void;
  onAnimationEvent(entityId: string, event: AnimationEvent): void;
  // Runs an animator completion callback through the script host, which reports its errors
  // under the owning script (or "Animator" without one).
  runAnimationCompletion(ownerId: string | undefined, callback: () => void, animationName: string): void;
  onUIFocusEvent(entityId: string, type: string): void;
  onUIFocusChanged(entityId: string | null, pressed: boolean): void;
  // Asks the scene's UI focus navigation to focus a button (the dialogue system's first choice);
  // the navigation is built after the dialogue system, so this reaches whichever is current.
  focusEntity(entityId: string): void;
}

export interface RuntimeSystemFactories {
  createInput(project: ProjectData): RuntimeInput;
  createSave(project: ProjectData): RuntimeSave;
  createAudioMixer(project: ProjectData, save: RuntimeSave): RuntimeAudioMixer;
  createPhysics(callbacks: PhysicsContactCallbacks, context: SceneSystemContext): RuntimePhysics;
  createAnimation(context: SceneSystemContext): RuntimeAnimation;
  createAudio(context: SceneSystemContext): RuntimeAudio;
  createDialogue(context: SceneSystemContext): RuntimeDialogue;
  createUIFocus(context: SceneSystemContext): RuntimeUIFocus;
}

export function inertInput(): RuntimeInput {
  return {
    isPressed: () => false,
    isJustPressed: () => false,
    isJustReleased: () => false,
    getAxis: () => 0,
    attach: () => {},
    detach: () => {},
    beginFrame: () => {},
    endFrame: () => {},
    setScreenViewport: () => {},
    setWorldPositionResolver: () => {},
    showOverlayPreview: () => {},
    hideOverlayPreview: () => {},
    consumeJustPressed: () => {},
    mousePosition: { x: 0, y: 0 },
    mouseWorldPosition: { x: 0, y: 0 },
    touches: [],
    touchStick: { x: 0, y: 0 },
    mouseButton: () => false,
    mouseButtonDown: () => false,
    mouseButtonUp: () => false,
    touchControl: () => false,
    gamepadConnected: () => false,
    getGamepadAxis: () => 0,
    getGamepadButton: () => false,
    getGamepadButtonDown: () => false,
    getGamepadButtonUp: () => false,
  };
}

export function inertPhysics(): RuntimePhysics {
  return {
    rebuild: () => {},
    step: () => {},
    setVelocity: () => {},
    getVelocity: () => ({ x: 0, y: 0 }),
    teleport: () => false,
    destroy: () => {},
    raycast: () => [],
    shapeCast: () => [],
    overlapPoint: () => [],
    overlapCircle: () => [],
    overlapBox: () => [],
    overlapCapsule: () => [],
  };
}

function inertAnimation(): RuntimeAnimation {
  return {
    update: () => {},
    snapshots: () => ({}),
    play: () => {},
    stop: () => {},
    animator: () => undefined,
    removeOwner: () => {},
    destroy: () => {},
  };
}

function inertAudio(): RuntimeAudio {
  return { start: () => {}, refreshVolumes: () => {}, play: () => {}, pauseAll: () => {}, resumeAll: () => {}, destroy: () => {} };
}

export const inertDialogueApi: DialogueApi = {
  start: () => {},
  advance: () => {},
  choose: () => {},
  end: () => {},
  isActive: () => false,
  currentLineId: () => null,
};

export const inertSystemFactories: RuntimeSystemFactories = {
  createInput: () => inertInput(),
  // Saves kept in memory only, and a mixer over them.
  createSave: () => new SaveSystem({ load: async () => ({}), persist: () => {} }),
  createAudioMixer: (project, save) => new AudioMixer(project.settings.audioMixer, save),
  createPhysics: () => inertPhysics(),
  createAnimation: () => inertAnimation(),
  createAudio: () => inertAudio(),
  createDialogue: () => ({ api: inertDialogueApi, update: () => {}, handleUIEvent: () => {}, destroy: () => {} }),
  createUIFocus: () => ({ update: () => {}, focus: () => {}, clear: () => {} }),
};
