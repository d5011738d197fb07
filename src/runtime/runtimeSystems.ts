import type { AssetData, ProjectData, SceneData } from '../shared/types';
import type { Vector2Like } from './math/Vector2';

// The systems a running game is made of, as the runtime and the script host use them. Physics,
// animation, audio, dialogue, UI focus, input and the save store each have their own module;
// the runtime reaches them only through these interfaces, and `RuntimeSystemFactories` says how
// each is built. The inert defaults below keep a game playable (scripts, time, scenes) wherever a
// system is not wired in.

export interface InputReader {
  isPressed(action: string): boolean;
  isJustPressed(action: string): boolean;
  isJustReleased(action: string): boolean;
  getAxis(negativeOrAction: string, positive?: string): number;
}

export interface RuntimeInput extends InputReader {
  attach(target: unknown): void;
  detach(): void;
  beginFrame(): void;
  endFrame(): void;
  setScreenViewport(viewport: Vector2Like | null): void;
  setWorldPositionResolver(resolver: ((screen: Vector2Like) => Vector2Like) | null): void;
  showOverlayPreview(): void;
  hideOverlayPreview(): void;
}

export interface PhysicsContactCallbacks {
  onCollisionEnter(event: unknown): void;
  onCollisionStay?(event: unknown): void;
  onCollisionExit?(event: unknown): void;
}

export interface RuntimePhysics {
  rebuild(scene: SceneData): void;
  step(scene: SceneData, deltaMs: number): void;
  setVelocity(entityId: string, velocity: Vector2Like): void;
  getVelocity(entityId: string): Vector2Like;
  teleport(entityId: string, position: Vector2Like): boolean;
  destroy(): void;
}

export interface RuntimeAnimation {
  update(deltaSeconds: number): void;
  snapshots(): Record<string, unknown>;
  play(entityId: string, clipNameOrId: string): void;
  stop(entityId: string): void;
  animator(entityId: string, ownerId: string | undefined): unknown;
  removeOwner(ownerId: string): void;
  destroy(): void;
}

export interface RuntimeAudio {
  start(): void;
  play(entityId: string): void;
  pauseAll(): void;
  resumeAll(): void;
  destroy(): void;
}

export interface RuntimeDialogue {
  update(deltaSeconds: number): void;
  handleUIEvent(entityId: string, type: string): void;
  destroy(): void;
}

export interface RuntimeUIFocus {
  update(): void;
  focus(entityId: string): void;
  clear(): void;
}

export interface RuntimeSave {
  load(): Promise<void>;
}

export type RuntimeAudioMixer = object;

export interface SceneSystemContext {
  project: ProjectData;
  scene: SceneData;
  assets: AssetData[];
  input: RuntimeInput;
  audioMixer: RuntimeAudioMixer;
  viewport: Vector2Like;
  onStructureChanged(): void;
  onAnimationEvent(entityId: string, event: unknown): void;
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
  };
}

function inertPhysics(): RuntimePhysics {
  return {
    rebuild: () => {},
    step: () => {},
    setVelocity: () => {},
    getVelocity: () => ({ x: 0, y: 0 }),
    teleport: () => false,
    destroy: () => {},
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
  return { start: () => {}, play: () => {}, pauseAll: () => {}, resumeAll: () => {}, destroy: () => {} };
}

export const inertSystemFactories: RuntimeSystemFactories = {
  createInput: () => inertInput(),
  createSave: () => ({ load: async () => {} }),
  createAudioMixer: () => ({}),
  createPhysics: () => inertPhysics(),
  createAnimation: () => inertAnimation(),
  createAudio: () => inertAudio(),
  createDialogue: () => ({ update: () => {}, handleUIEvent: () => {}, destroy: () => {} }),
  createUIFocus: () => ({ update: () => {}, focus: () => {}, clear: () => {} }),
};
