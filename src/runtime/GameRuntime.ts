import type {
  Camera2DComponent,
  EntityData,
  ProjectData,
  Rigidbody2DComponent,
  SceneData,
  ScriptSourceLocation,
  TransformComponent,
} from '../shared/types';
import { cloneValue } from '../shared/utils/clone';
import { findSceneEntity, getTransform, resolveWorldTransform } from '../shared/utils/transforms';
import type { AnimatorSnapshot } from './animation/animationTypes';
import { RuntimeGameContext } from './core/RuntimeGameContext';
import { RuntimeSceneManager } from './core/RuntimeSceneManager';
import { defaultFrameSource, type FrameSource } from './frameSource';
import type { Vector2Like } from './math/Vector2';
import type { RuntimeLogLevel } from './runtimeLog';
import { gameSystemFactories } from './gameSystems';
import {
  type RuntimeAnimation,
  type RuntimeAudio,
  type RuntimeAudioMixer,
  type RuntimeDialogue,
  type InputTarget,
  type RuntimeInput,
  type RuntimePhysics,
  type RuntimeSave,
  type RuntimeSystemFactories,
  type RuntimeUIFocus,
  type SceneSystemContext,
} from './runtimeSystems';
import { SceneStructure } from './scene/SceneStructure';
import { BUILTIN_SCRIPTS } from './scripting/builtinScripts';
import type { ScriptClass } from './scripting/Script';
import { ScriptSystem, type ScriptSystemOptions } from './scripting/ScriptSystem';
import { FIXED_DELTA_SECONDS, RuntimeTime } from './time/Time';

export type { RuntimeLogLevel };

export interface GameRuntimeCallbacks {
  onFrame(scene: SceneData, deltaSeconds: number): void;
  onSceneLoaded?(scene: SceneData): void;
  onAnimatorDebug?(snapshots: Record<string, AnimatorSnapshot>): void;
  onUIFocusChanged?(entityId: string | null, pressed: boolean): void;
  onLog?(level: RuntimeLogLevel, message: string, location?: ScriptSourceLocation): void;
}

export interface GameRuntimeOptions {
  // Fixed logical viewport in game pixels, for hosts whose surface is scaled to fit a window.
  viewport?: Vector2Like;
  // Display-frame callbacks; requestAnimationFrame in a page, a manual source in Node.
  frameSource?: FrameSource;
  // How the game's systems are built; anything not given comes from `gameSystemFactories`.
  systems?: Partial<RuntimeSystemFactories>;
  builtinScripts?: ScriptSystemOptions['builtinScripts'];
  engineModuleMembers?: ScriptSystemOptions['engineModuleMembers'];
  contactEvent?: ScriptSystemOptions['contactEvent'];
}

export type UIEventType = 'click' | 'pointerenter' | 'pointerexit' | 'focus' | 'blur';

interface CapturedTransform {
  position: Vector2Like;
  rotation: number;
}

// A stalled or hidden window must not come back with a burst of simulation: one frame never
// counts for more than two display frames at 60 Hz.
const MAX_FRAME_MILLISECONDS = 33.333;
// At most four physics steps per frame; scaled time beyond that is dropped rather than owed.
const MAX_FIXED_STEPS = 4;
const FIXED_STEP_MILLISECONDS = 1000 / 60;

function surfaceSize(target: unknown): Vector2Like | undefined {
  const element = target as { clientWidth?: unknown; clientHeight?: unknown } | null | undefined;
  if (!element) return undefined;
  const x = typeof element.clientWidth === 'number' ? element.clientWidth : 0;
  const y = typeof element.clientHeight === 'number' ? element.clientHeight : 0;
  return { x, y };
}

function hasMovingBody(entity: EntityData): boolean {
  return entity.components.some(
    (component) =>
      component.type === 'Rigidbody2D' &&
      component.enabled &&
      (component as Rigidbody2DComponent).bodyType !== 'static',
  );
}

// Plays one project: a private deep copy of it, one scene at a time, frame by frame, until it is
// stopped. It never draws; it hands the host the scene to draw once per frame.
export class GameRuntime {
  readonly #callbacks: GameRuntimeCallbacks;
  readonly #options: GameRuntimeOptions;
  readonly #project: ProjectData;
  readonly #systems: RuntimeSystemFactories;
  readonly #frames: FrameSource;
  #scene: SceneData;
  #structure: SceneStructure;
  readonly #input: RuntimeInput;
  readonly #save: RuntimeSave;
  #audioMixer: RuntimeAudioMixer | undefined;
  readonly #time = new RuntimeTime();
  readonly #sceneManager: RuntimeSceneManager;
  readonly #game: RuntimeGameContext;
  #physics: RuntimePhysics | undefined;
  #scripts: ScriptSystem | undefined;
  #animations: RuntimeAnimation | undefined;
  #audio: RuntimeAudio | undefined;
  #dialogue: RuntimeDialogue | undefined;
  #uiFocus: RuntimeUIFocus | undefined;
  #inputTarget: unknown;
  #frameId: number | undefined;
  #lastTimestamp = 0;
  #running = false;
  #paused = false;
  #stopped = false;
  #structureDirty = false;
  #pendingScene: string | undefined;
  #fixedAccumulator = 0;
  #previousPhysicsTransforms = new Map<string, CapturedTransform>();

  constructor(project: ProjectData, sceneId: string, callbacks: GameRuntimeCallbacks, options: GameRuntimeOptions = {}) {
    this.#callbacks = callbacks;
    this.#options = options;
    this.#project = cloneValue(project);
    if (!this.#project.animations) this.#project.animations = [];
    if (!this.#project.prefabs) this.#project.prefabs = [];
    const scene = this.#project.scenes.find((candidate) => candidate.id === sceneId);
    if (!scene) throw new Error(`Runtime scene ${sceneId} was not found`);
    this.#scene = cloneValue(scene);
    this.#structure = new SceneStructure(this.#scene);
    this.#systems = { ...gameSystemFactories, ...options.systems };
    this.#frames = options.frameSource ?? defaultFrameSource();
    this.#input = this.#systems.createInput(this.#project);
    this.#save = this.#systems.createSave(this.#project);
    this.#sceneManager = new RuntimeSceneManager(
      (nameOrId) => this.loadScene(nameOrId),
      () => {
        // A script holding the scene record can change it without telling anyone.
        this.#structure.expose();
        return this.#scene;
      },
    );
    this.#game = new RuntimeGameContext(
      () => this.#paused,
      () => this.pause(),
      () => this.resume(),
    );
  }

  get running(): boolean {
    return this.#running;
  }

  get paused(): boolean {
    return this.#paused;
  }

  get time(): RuntimeTime {
    return this.#time;
  }

  get input(): RuntimeInput {
    return this.#input;
  }

  get sceneManager(): RuntimeSceneManager {
    return this.#sceneManager;
  }

  async start(inputTarget: unknown): Promise<void> {
    if (this.#running || this.#stopped) return;
    this.#running = true;
    this.#paused = false;
    this.#inputTarget = inputTarget;
    this.#input.setScreenViewport(this.#options.viewport ?? null);
    this.#input.attach(inputTarget as InputTarget | null | undefined);
    this.#input.setWorldPositionResolver((screen) => this.#screenToWorld(screen));
    await this.#save.load();
    // Stopped while the save store was loading: nothing to start.
    if (!this.#running) return;
    this.#audioMixer = this.#systems.createAudioMixer(this.#project, this.#save);
    this.#initializeScene();
    this.#lastTimestamp = this.#frames.now();
    this.#requestFrame();
  }

  setTouchControlsPreview(visible: boolean): void {
    if (visible) this.#input.showOverlayPreview();
    else this.#input.hideOverlayPreview();
  }

  pause(): void {
    this.#paused = true;
    this.#audio?.pauseAll();
  }

  resume(): void {
    if (!this.#running) return;
    this.#paused = false;
    this.#audio?.resumeAll();
    // The time spent paused is not frame time.
    this.#lastTimestamp = this.#frames.now();
  }

  stop(): void {
    if (!this.#running) return;
    this.#running = false;
    this.#stopped = true;
    if (this.#frameId !== undefined) this.#frames.cancel(this.#frameId);
    this.#frameId = undefined;
    this.#teardownScene();
    this.#input.detach();
    this.#log('info', 'Play Mode stopped. Editor scene restored');
  }

  getScene(): SceneData {
    return this.#scene;
  }

  loadScene(nameOrId: string): void {
    this.#pendingScene = nameOrId;
  }

  dispatchUIEvent(entityId: string, type: UIEventType): void {
    if (type === 'pointerenter' || type === 'click') this.#uiFocus?.focus(entityId);
    this.#scripts?.uiEvent(entityId, type);
    this.#dialogue?.handleUIEvent(entityId, type);
  }

  // --- the frame tick ---------------------------------------------------------------------

  #requestFrame(): void {
    this.#frameId = this.#frames.request((timestamp) => this.#tick(timestamp));
  }

  #tick(timestamp: number): void {
    this.#frameId = undefined;
    if (!this.#running) return;
    const frameMilliseconds = Math.min(MAX_FRAME_MILLISECONDS, Math.max(0, timestamp - this.#lastTimestamp));
    this.#lastTimestamp = timestamp;
    this.#input.beginFrame();
    if (this.#pendingScene !== undefined) this.#switchScene();
    // The host may have edited the scene since the last frame.
    this.#structure.refresh();
    this.#uiFocus?.update();
    this.#time.beginFrame(frameMilliseconds / 1000);
    const gameplayDelta = this.#paused ? 0 : this.#time.deltaTime;
    const scripts = this.#scripts as ScriptSystem;
    scripts.advanceTime(gameplayDelta, this.#time.unscaledDeltaTime);
    if (this.#structureDirty) {
      this.#physics?.rebuild(this.#scene);
      this.#capturePhysicsTransforms();
      this.#structureDirty = false;
    }
    if (!this.#paused) {
      scripts.update(gameplayDelta);
      this.#animations?.update(gameplayDelta);
      this.#dialogue?.update(gameplayDelta);
      this.#callbacks.onAnimatorDebug?.(this.#animations?.snapshots() ?? {});
      this.#fixedAccumulator = Math.min(this.#fixedAccumulator + gameplayDelta, MAX_FIXED_STEPS * FIXED_DELTA_SECONDS);
      // The comparison allows for rounding, so four 1/60 s frames give four steps.
      while (this.#fixedAccumulator >= FIXED_DELTA_SECONDS - 1e-9) {
        this.#capturePhysicsTransforms();
        scripts.fixedUpdate(FIXED_DELTA_SECONDS);
        this.#physics?.step(this.#scene, FIXED_STEP_MILLISECONDS);
        this.#fixedAccumulator = Math.max(0, this.#fixedAccumulator - FIXED_DELTA_SECONDS);
      }
      // A host callback earlier in this frame may have stopped the game: nothing is drawn then.
      if (this.#running) this.#callbacks.onFrame(this.#renderScene(), gameplayDelta);
    }
    this.#input.endFrame();
    if (this.#running) this.#requestFrame();
  }

  // --- scenes -------------------------------------------------------------------------------

  #initializeScene(): void {
    const scene = this.#scene;
    const context = this.#sceneContext(scene);
    this.#physics = this.#systems.createPhysics(
      {
        onCollisionEnter: (event) => this.#scripts?.collisionEnter(event),
        onCollisionStay: (event) => this.#scripts?.collisionStay(event),
        onCollisionExit: (event) => this.#scripts?.collisionExit(event),
        receivesContacts: (entityId) => this.#scripts?.receivesContacts(entityId) ?? false,
      },
      context,
    );
    this.#physics.rebuild(scene);
    this.#capturePhysicsTransforms();
    this.#animations = this.#systems.createAnimation(context);
    this.#audio = this.#systems.createAudio(context);
    this.#dialogue = this.#systems.createDialogue(context);
    const animations = this.#animations;
    const audio = this.#audio;
    this.#scripts = new ScriptSystem({
      project: this.#project,
      scene,
      physics: this.#physics,
      input: this.#input,
      sceneManager: this.#sceneManager,
      game: this.#game,
      time: this.#time,
      save: this.#save,
      dialogue: this.#dialogue.api,
      audioMixer: context.audioMixer,
      structure: this.#structure,
      onStructureChanged: () => this.#structureChanged(),
      playAudio: (entityId) => audio.play(entityId),
      playAnimation: (entityId, clip) => animations.play(entityId, clip),
      stopAnimation: (entityId) => animations.stop(entityId),
      animator: (entityId, ownerId) => animations.animator(entityId, ownerId),
      removeAnimationOwner: (ownerId) => animations.removeOwner(ownerId),
      log: (level, message, location) => this.#log(level, message, location),
      builtinScripts: { ...BUILTIN_SCRIPTS, ...(this.#options.builtinScripts as Readonly<Record<string, ScriptClass>> | undefined) },
      engineModuleMembers: this.#options.engineModuleMembers,
      contactEvent: this.#options.contactEvent,
    });
    this.#uiFocus = this.#systems.createUIFocus(context);
    audio.start();
    this.#scripts.start();
    this.#callbacks.onSceneLoaded?.(scene);
    this.#callbacks.onAnimatorDebug?.(animations.snapshots());
    this.#callbacks.onFrame(scene, 0);
    this.#log('info', `Scene ${scene.name} loaded`);
  }

  #sceneContext(scene: SceneData): SceneSystemContext {
    return {
      project: this.#project,
      scene,
      assets: this.#project.assets,
      input: this.#input,
      // Built in `start`, before the first scene.
      audioMixer: this.#audioMixer as RuntimeAudioMixer,
      log: (level, message) => this.#log(level, message),
      viewport: this.#options.viewport ?? { x: this.#project.settings.width, y: this.#project.settings.height },
      structure: this.#structure,
      onStructureChanged: () => this.#structureChanged(),
      onAnimationEvent: (entityId, event) => this.#scripts?.animationEvent(entityId, event),
      runAnimationCompletion: (ownerId, callback, animationName) =>
        this.#scripts?.animationComplete(ownerId, callback, animationName),
      onUIFocusEvent: (entityId, type) => {
        this.#scripts?.uiEvent(entityId, type);
        this.#dialogue?.handleUIEvent(entityId, type);
      },
      onUIFocusChanged: (entityId, pressed) => this.#callbacks.onUIFocusChanged?.(entityId, pressed),
      focusEntity: (entityId) => this.#uiFocus?.focus(entityId),
    };
  }

  #teardownScene(): void {
    this.#uiFocus?.clear();
    this.#scripts?.destroy();
    this.#audio?.destroy();
    this.#physics?.destroy();
    this.#animations?.destroy();
    this.#dialogue?.destroy();
    this.#scripts = undefined;
    this.#audio = undefined;
    this.#physics = undefined;
    this.#animations = undefined;
    this.#dialogue = undefined;
    this.#uiFocus = undefined;
  }

  #switchScene(): void {
    const wanted = this.#pendingScene as string;
    this.#pendingScene = undefined;
    const found = this.#project.scenes.find((scene) => scene.id === wanted || scene.name === wanted);
    if (!found) {
      this.#log('error', `Scene ${wanted} was not found`);
      return;
    }
    this.#teardownScene();
    // From the project copy, so a reload starts from the authored scene, not the played one.
    this.#scene = cloneValue(found);
    this.#structure = new SceneStructure(this.#scene);
    this.#structureDirty = false;
    this.#fixedAccumulator = 0;
    this.#previousPhysicsTransforms = new Map();
    this.#initializeScene();
  }

  #structureChanged(): void {
    this.#structureDirty = true;
    this.#structure.changed();
  }

  // --- interpolation and pointer conversion -------------------------------------------------

  #capturePhysicsTransforms(): void {
    const captured = this.#previousPhysicsTransforms;
    captured.clear();
    for (const entity of this.#structure.entitiesWith('Rigidbody2D')) {
      if (!hasMovingBody(entity)) continue;
      const transform = getTransform(entity);
      if (!transform || !transform.enabled) continue;
      captured.set(entity.id, {
        position: { x: transform.position.x, y: transform.position.y },
        rotation: transform.rotation,
      });
    }
  }

  // Physics moves bodies in fixed steps; drawing between the last two steps by the leftover time
  // keeps motion smooth at any display rate. Only the moved entities' records are copied.
  #renderScene(): SceneData {
    const captured = this.#previousPhysicsTransforms;
    if (captured.size === 0) return this.#scene;
    const fraction = Math.min(1, Math.max(0, this.#fixedAccumulator / FIXED_DELTA_SECONDS));
    let replaced = false;
    const entities = this.#scene.entities.map((entity) => {
      const previous = captured.get(entity.id);
      if (!previous) return entity;
      const index = entity.components.findIndex((component) => component.type === 'Transform');
      const current = entity.components[index] as TransformComponent | undefined;
      if (!current || !current.enabled) return entity;
      replaced = true;
      const interpolated: TransformComponent = {
        ...current,
        position: {
          x: previous.position.x + (current.position.x - previous.position.x) * fraction,
          y: previous.position.y + (current.position.y - previous.position.y) * fraction,
        },
        rotation: previous.rotation + (current.rotation - previous.rotation) * fraction,
      };
      const components = entity.components.slice();
      components[index] = interpolated;
      return { ...entity, components };
    });
    return replaced ? { ...this.#scene, entities } : this.#scene;
  }

  #screenToWorld(screen: Vector2Like): Vector2Like {
    const scene = this.#scene;
    let camera: Camera2DComponent | undefined;
    let cameraEntity: EntityData | undefined;
    for (const entity of scene.entities) {
      const found = entity.components.find(
        (component) => component.type === 'Camera2D' && component.enabled && (component as Camera2DComponent).primary,
      ) as Camera2DComponent | undefined;
      if (found) {
        cameraEntity = entity;
        camera = entity.components.find((component) => component.type === 'Camera2D') as Camera2DComponent;
        break;
      }
    }
    const zoom = camera ? Math.max(0.0001, camera.zoom) : 1;
    const target = camera?.followTargetId ? findSceneEntity(scene, camera.followTargetId) : undefined;
    // A follow target without a Transform has no position to centre on; the camera's own is next.
    const point = (target && resolveWorldTransform(target, scene)?.position) ??
      (cameraEntity && resolveWorldTransform(cameraEntity, scene)?.position) ?? { x: 0, y: 0 };
    const viewport = this.#viewportSize();
    return {
      x: point.x + (screen.x - viewport.x / 2) / zoom,
      y: point.y + (screen.y - viewport.y / 2) / zoom,
    };
  }

  #viewportSize(): Vector2Like {
    const fixed = this.#options.viewport;
    const surface = surfaceSize(this.#inputTarget);
    const settings = this.#project.settings;
    const axis = (fixedValue: number | undefined, surfaceValue: number | undefined, fallback: number) =>
      fixedValue && fixedValue > 0 ? fixedValue : surfaceValue && surfaceValue > 0 ? surfaceValue : fallback;
    return {
      x: axis(fixed?.x, surface?.x, settings.width),
      y: axis(fixed?.y, surface?.y, settings.height),
    };
  }

  #log(level: RuntimeLogLevel, message: string, location?: ScriptSourceLocation): void {
    this.#callbacks.onLog?.(level, message, location);
  }
}
