// Plays the clips of every entity with an enabled Animator in one running scene: one playback
// state per entity, advanced each unpaused frame, with controller transitions, event markers sent
// to scripts and completion listeners. Sampled values go straight into the scene's records, so the
// renderer draws them through its usual per-frame patch.
import type {
  AnimationClip,
  AnimationState,
  AnimatorComponent,
  AnimatorController,
  AnimatorTransition,
  EntityData,
  ProjectData,
  SceneData,
} from '../../shared/types';
import { getSpriteFrameDuration } from '../../shared/utils/animationTiming';
import { findSceneEntity } from '../../shared/utils/transforms';
import { applyAnimationClipWith } from '../../engine/animation/AnimationEvaluator';
import {
  chooseAnimatorTransition,
  consumeTransitionTriggers,
  findAnimatorParameter,
  findAnimatorState,
  initialParameterValues,
  startingAnimatorState,
  type AnimatorParameterValues,
} from '../../engine/animation/AnimatorStateMachine';
import { animationCompleted, clipTiming, localAnimationTime, type ClipTiming } from '../../engine/animation/SpriteAnimation';
import { collectAnimationEventsWith, countAnimationCompletionsWith } from './AnimationEvents';
import type { AnimationEvent, AnimatorSnapshot } from './animationTypes';
import { RuntimeAnimator } from './RuntimeAnimator';
import type { SceneStructure } from '../scene/SceneStructure';

export interface AnimationSystemOptions {
  // Without it every synchronisation walks the whole scene.
  structure?: SceneStructure;
  onAnimationEvent?(entityId: string, event: AnimationEvent): void;
  // Runs a completion callback on behalf of its owner; the script host reports its errors under the
  // owning script. Without it callbacks are called directly.
  runCompletion?(ownerId: string | undefined, callback: () => void, animationName: string): void;
}

interface PlaybackState {
  entity: EntityData;
  animator: AnimatorComponent;
  clipId: string | null;
  currentStateId: string | null;
  /** Unbounded seconds since the clip (re)started. */
  time: number;
  playing: boolean;
  parameters: AnimatorParameterValues;
  pendingTransitionId: string | null;
  transitionTime: number;
  /** False until the first update after a (re)start, so markers at 0 fire once. */
  eventCursorStarted: boolean;
  seen: number;
}

interface CompletionListener {
  id: number;
  entityId: string;
  animationName: string;
  callback: () => void;
  ownerId?: string;
}

function firstAnimator(entity: EntityData): AnimatorComponent | undefined {
  const components = entity.components;
  for (let i = 0; i < components.length; i += 1) {
    if (components[i].type === 'Animator') return components[i] as AnimatorComponent;
  }
  return undefined;
}

function finiteOr(value: unknown, fallback: number): number {
  return typeof value === 'number' && Number.isFinite(value) ? value : fallback;
}

export class AnimationSystem {
  readonly #project: ProjectData;
  readonly #scene: SceneData;
  readonly #options: AnimationSystemOptions;
  readonly #clips = new Map<string, AnimationClip>();
  // Clips do not change while a game plays, so their timing is worked out once.
  readonly #timings = new Map<string, ClipTiming>();
  readonly #controllers = new Map<string, AnimatorController>();
  // Insertion order is the order states were made, which is the update order.
  readonly #states = new Map<string, PlaybackState>();
  #listeners: CompletionListener[] = [];
  #nextListenerId = 1;
  #stamp = 0;
  // Set once a script callback ran during an update: it may have removed entities or Animators
  // that later states still point at.
  #scriptsRan = false;

  constructor(project: ProjectData, scene: SceneData, options: AnimationSystemOptions = {}) {
    this.#project = project;
    this.#scene = scene;
    this.#options = options;
    for (const clip of project.animations ?? []) {
      if (this.#clips.has(clip.id)) continue;
      this.#clips.set(clip.id, clip);
      this.#timings.set(clip.id, clipTiming(clip));
    }
    for (const controller of project.animatorControllers ?? []) {
      if (!this.#controllers.has(controller.id)) this.#controllers.set(controller.id, controller);
    }
    this.#synchronize();
  }

  // --- the frame step ---------------------------------------------------------------------

  update(deltaSeconds: number): void {
    const delta = Math.max(0, finiteOr(deltaSeconds, 0));
    this.#synchronize();
    this.#scriptsRan = false;
    for (const [entityId, state] of this.#states) {
      if (this.#scriptsRan && !this.#stillAnimated(entityId, state)) continue;
      const controller = this.#controllerOf(state.animator);
      if (controller) this.#evaluateTransitions(state, controller, delta);
      const clip = this.#clipOf(state);
      if (!clip) continue;
      const timing = this.#timings.get(clip.id) as ClipTiming;
      const before = state.time;
      if (state.playing) {
        const stateSpeed = state.currentStateId === null ? 1 : finiteOr(this.#currentState(state, controller)?.speed, 1);
        state.time += delta * this.#animatorSpeed(state.animator) * finiteOr(clip.speed, 1) * stateSpeed;
      }
      applyAnimationClipWith(state.entity, clip, timing, state.time);
      if (!state.playing) continue;
      this.#fireEvents(entityId, state, clip, timing, before);
      this.#fireCompletions(entityId, state, clip, timing, before);
      if (animationCompleted(timing, state.time)) state.playing = false;
    }
  }

  #fireEvents(entityId: string, state: PlaybackState, clip: AnimationClip, timing: ClipTiming, before: number): void {
    const occurrences = collectAnimationEventsWith(clip, timing, before, state.time, !state.eventCursorStarted);
    state.eventCursorStarted = true;
    const send = this.#options.onAnimationEvent;
    if (!send || occurrences.length === 0) return;
    this.#scriptsRan = true;
    for (const occurrence of occurrences) send(entityId, occurrence.event);
  }

  #fireCompletions(entityId: string, state: PlaybackState, clip: AnimationClip, timing: ClipTiming, before: number): void {
    if (this.#listeners.length === 0) return;
    const completions = countAnimationCompletionsWith(timing, before, state.time);
    if (completions === 0) return;
    const stateName = state.currentStateId === null ? undefined : this.#currentState(state, this.#controllerOf(state.animator))?.name;
    // Gathered before the calls: a callback that subscribes or unsubscribes changes the next round.
    const listeners = this.#listeners.filter(
      (listener) =>
        listener.entityId === entityId &&
        (listener.animationName === clip.id || listener.animationName === clip.name || listener.animationName === stateName),
    );
    if (listeners.length === 0) return;
    this.#scriptsRan = true;
    for (let round = 0; round < completions; round += 1) {
      for (const listener of listeners) this.#runCompletion(listener);
    }
  }

  #runCompletion(listener: CompletionListener): void {
    const run = this.#options.runCompletion;
    if (run) run(listener.ownerId, listener.callback, listener.animationName);
    else listener.callback();
  }

  // --- transitions ------------------------------------------------------------------------

  #evaluateTransitions(state: PlaybackState, controller: AnimatorController, delta: number): void {
    if (state.pendingTransitionId !== null) {
      const pending = controller.transitions.find((transition) => transition.id === state.pendingTransitionId);
      if (!pending) {
        state.pendingTransitionId = null;
        return;
      }
      state.transitionTime += delta;
      if (state.transitionTime >= pending.duration) this.#takeTransition(state, controller, pending);
      return;
    }
    const clip = this.#clipOf(state);
    const chosen = chooseAnimatorTransition(
      controller,
      state.currentStateId,
      state.time,
      clip ? (this.#timings.get(clip.id) as ClipTiming).duration : null,
      state.parameters,
    );
    if (!chosen) return;
    if (chosen.duration > 0) {
      state.pendingTransitionId = chosen.id;
      state.transitionTime = 0;
      consumeTransitionTriggers(controller, chosen, state.parameters);
    } else {
      this.#takeTransition(state, controller, chosen);
    }
  }

  #takeTransition(state: PlaybackState, controller: AnimatorController, transition: AnimatorTransition): void {
    state.pendingTransitionId = null;
    state.transitionTime = 0;
    const target = controller.states.find((candidate) => candidate.id === transition.toStateId);
    if (!target || target.id === state.currentStateId) return;
    consumeTransitionTriggers(controller, transition, state.parameters);
    state.currentStateId = target.id;
    this.#restart(state, target.clipId);
  }

  #restart(state: PlaybackState, clipId: string | null): void {
    state.clipId = clipId;
    state.time = 0;
    state.playing = true;
    state.pendingTransitionId = null;
    state.transitionTime = 0;
    state.eventCursorStarted = false;
  }

  // --- playback control -------------------------------------------------------------------

  play(entityId: string, stateOrClipName: string): void {
    const state = this.#stateFor(entityId);
    if (!state) return;
    const controller = this.#controllerOf(state.animator);
    const matched = findAnimatorState(controller, stateOrClipName);
    const stateClip = matched?.clipId ? this.#clips.get(matched.clipId) : undefined;
    const clip = stateClip ?? this.#namedClip(state.animator, controller, stateOrClipName);
    if (!clip) return;
    const sameState = !matched || state.currentStateId === matched.id;
    // Playing the animation that already plays does not restart it.
    if (state.playing && state.clipId === clip.id && sameState) return;
    state.currentStateId = matched?.id ?? controller?.states.find((candidate) => candidate.clipId === clip.id)?.id ?? null;
    this.#restart(state, clip.id);
  }

  pause(entityId: string): void {
    const state = this.#stateFor(entityId);
    if (state) state.playing = false;
  }

  resume(entityId: string): void {
    const state = this.#stateFor(entityId);
    if (state && state.clipId !== null) state.playing = true;
  }

  stop(entityId: string): void {
    const state = this.#stateFor(entityId);
    if (!state) return;
    state.time = 0;
    state.playing = false;
    state.pendingTransitionId = null;
    state.transitionTime = 0;
    state.eventCursorStarted = false;
  }

  onComplete(entityId: string, animationName: string, callback: () => void, ownerId?: string): () => void {
    const id = this.#nextListenerId;
    this.#nextListenerId += 1;
    this.#listeners.push({ id, entityId, animationName, callback, ...(ownerId === undefined ? {} : { ownerId }) });
    return () => {
      this.#listeners = this.#listeners.filter((listener) => listener.id !== id);
    };
  }

  removeOwner(ownerId: string): void {
    this.#listeners = this.#listeners.filter((listener) => listener.ownerId !== ownerId);
  }

  // --- parameters -------------------------------------------------------------------------

  setBool(entityId: string, name: string, value: boolean): void {
    this.#setParameter(entityId, name, 'bool', value === true);
  }

  setFloat(entityId: string, name: string, value: number): void {
    if (typeof value === 'number' && !Number.isNaN(value)) this.#setParameter(entityId, name, 'float', value);
  }

  setInteger(entityId: string, name: string, value: number): void {
    if (typeof value === 'number' && Number.isFinite(value)) this.#setParameter(entityId, name, 'integer', Math.trunc(value));
  }

  setTrigger(entityId: string, name: string): void {
    const found = this.#parameter(entityId, name, 'trigger');
    found?.state.parameters.triggers.add(found.id);
  }

  resetTrigger(entityId: string, name: string): void {
    const found = this.#parameter(entityId, name, 'trigger');
    found?.state.parameters.triggers.delete(found.id);
  }

  getBool(entityId: string, name: string): boolean {
    return this.#parameterValue(entityId, name, 'bool') === true;
  }

  getFloat(entityId: string, name: string): number {
    const value = this.#parameterValue(entityId, name, 'float');
    return typeof value === 'number' ? value : 0;
  }

  getInteger(entityId: string, name: string): number {
    const value = this.#parameterValue(entityId, name, 'integer');
    return typeof value === 'number' && Number.isFinite(value) ? Math.trunc(value) : 0;
  }

  #setParameter(entityId: string, name: string, type: 'bool' | 'float' | 'integer', value: boolean | number): void {
    const found = this.#parameter(entityId, name, type);
    found?.state.parameters.values.set(found.id, value);
  }

  #parameterValue(entityId: string, name: string, type: 'bool' | 'float' | 'integer'): boolean | number | undefined {
    const found = this.#parameter(entityId, name, type);
    return found ? (found.state.parameters.values.get(found.id) ?? found.defaultValue) : undefined;
  }

  #parameter(entityId: string, name: string, type: 'bool' | 'float' | 'integer' | 'trigger') {
    const state = this.#stateFor(entityId);
    if (!state) return undefined;
    const parameter = findAnimatorParameter(this.#controllerOf(state.animator), name, type);
    return parameter ? { state, id: parameter.id, defaultValue: parameter.defaultValue } : undefined;
  }

  // --- questions --------------------------------------------------------------------------

  hasState(entityId: string, name: string): boolean {
    const animator = this.#enabledAnimator(entityId);
    return animator !== undefined && findAnimatorState(this.#controllerOf(animator), name) !== undefined;
  }

  hasAnimation(entityId: string, name: string): boolean {
    const animator = this.#enabledAnimator(entityId);
    if (!animator) return false;
    const controller = this.#controllerOf(animator);
    return (this.#project.animations ?? []).some(
      (clip) => (clip.id === name || clip.name === name) && this.#clipBelongs(animator, controller, clip.id),
    );
  }

  setSpeed(entityId: string, speed: number): void {
    const animator = this.#enabledAnimator(entityId);
    if (animator && typeof speed === 'number' && !Number.isNaN(speed)) animator.speed = Math.max(0, speed);
  }

  getSpeed(entityId: string): number {
    const animator = this.#enabledAnimator(entityId);
    return animator ? this.#animatorSpeed(animator) : 1;
  }

  snapshot(entityId: string): AnimatorSnapshot | undefined {
    const state = this.#stateFor(entityId);
    return state ? this.#snapshotOf(state) : undefined;
  }

  snapshots(): Record<string, AnimatorSnapshot> {
    this.#synchronize();
    const result: Record<string, AnimatorSnapshot> = {};
    for (const [entityId, state] of this.#states) result[entityId] = this.#snapshotOf(state);
    return result;
  }

  /** The script-facing animator of an entity, its callbacks owned by `ownerId`. */
  animator(entityId: string, ownerId: string | undefined): RuntimeAnimator | undefined {
    if (!this.#enabledAnimator(entityId)) return undefined;
    return new RuntimeAnimator({
      play: (name) => this.play(entityId, name),
      pause: () => this.pause(entityId),
      resume: () => this.resume(entityId),
      stop: () => this.stop(entityId),
      setBool: (name, value) => this.setBool(entityId, name, value),
      setFloat: (name, value) => this.setFloat(entityId, name, value),
      setInteger: (name, value) => this.setInteger(entityId, name, value),
      setTrigger: (name) => this.setTrigger(entityId, name),
      resetTrigger: (name) => this.resetTrigger(entityId, name),
      getBool: (name) => this.getBool(entityId, name),
      getFloat: (name) => this.getFloat(entityId, name),
      getInteger: (name) => this.getInteger(entityId, name),
      hasState: (name) => this.hasState(entityId, name),
      hasAnimation: (name) => this.hasAnimation(entityId, name),
      onComplete: (name, callback) => this.onComplete(entityId, name, callback, ownerId),
      setSpeed: (speed) => this.setSpeed(entityId, speed),
      getSpeed: () => this.getSpeed(entityId),
      snapshot: () => this.snapshot(entityId),
    });
  }

  destroy(): void {
    this.#states.clear();
    this.#listeners = [];
  }

  // --- states -----------------------------------------------------------------------------

  // New Animators get their starting state (and show their clip's first values); states of
  // entities that are gone or whose Animator is missing or disabled are dropped.
  #synchronize(): void {
    this.#stamp += 1;
    const stamp = this.#stamp;
    let seen = 0;
    const entities = this.#options.structure ? this.#options.structure.entitiesWith('Animator') : this.#scene.entities;
    for (let i = 0; i < entities.length; i += 1) {
      const entity = entities[i];
      const animator = firstAnimator(entity);
      if (!animator || !animator.enabled) continue;
      const state = this.#states.get(entity.id);
      if (state) {
        state.entity = entity;
        state.animator = animator;
        state.seen = stamp;
      } else {
        this.#makeState(entity, animator).seen = stamp;
      }
      seen += 1;
    }
    if (seen === this.#states.size) return;
    for (const [entityId, state] of this.#states) if (state.seen !== stamp) this.#states.delete(entityId);
  }

  #makeState(entity: EntityData, animator: AnimatorComponent): PlaybackState {
    const controller = this.#controllerOf(animator);
    const start = startingAnimatorState(controller);
    const state: PlaybackState = {
      entity,
      animator,
      clipId: start?.clipId ?? animator.defaultClipId ?? null,
      currentStateId: start?.id ?? null,
      time: 0,
      playing: animator.autoplay === true,
      parameters: initialParameterValues(controller),
      pendingTransitionId: null,
      transitionTime: 0,
      eventCursorStarted: false,
      seen: this.#stamp,
    };
    this.#states.set(entity.id, state);
    const clip = this.#clipOf(state);
    if (clip) applyAnimationClipWith(entity, clip, this.#timings.get(clip.id) as ClipTiming, 0);
    return state;
  }

  // The state of an entity, made on first need (an entity instantiated since the last update).
  #stateFor(entityId: string): PlaybackState | undefined {
    const state = this.#states.get(entityId);
    if (state && this.#stillAnimated(entityId, state)) return state;
    if (state) this.#states.delete(entityId);
    const entity = findSceneEntity(this.#scene, entityId);
    const animator = entity ? firstAnimator(entity) : undefined;
    if (!entity || !animator || !animator.enabled) return undefined;
    return this.#makeState(entity, animator);
  }

  #stillAnimated(entityId: string, state: PlaybackState): boolean {
    const entity = findSceneEntity(this.#scene, entityId);
    if (!entity) return false;
    const animator = firstAnimator(entity);
    if (!animator || !animator.enabled) return false;
    state.entity = entity;
    state.animator = animator;
    return true;
  }

  #enabledAnimator(entityId: string): AnimatorComponent | undefined {
    return this.#stateFor(entityId)?.animator;
  }

  #snapshotOf(state: PlaybackState): AnimatorSnapshot {
    const controller = this.#controllerOf(state.animator);
    const current = state.currentStateId === null ? undefined : this.#currentState(state, controller);
    const clip = this.#clipOf(state);
    const timing = clip ? this.#timings.get(clip.id) : undefined;
    const duration = timing ? timing.duration : 0;
    const parameters: Record<string, boolean | number> = {};
    for (const parameter of controller?.parameters ?? []) {
      parameters[parameter.name] =
        parameter.type === 'trigger'
          ? state.parameters.triggers.has(parameter.id)
          : (state.parameters.values.get(parameter.id) ?? parameter.defaultValue);
    }
    let frame = 0;
    if (clip && timing && clip.type === 'sprite') {
      // The end of a "once" clip is its last frame, not one past it.
      const last = Math.max(0, (clip.frames?.length ?? 0) - 1);
      frame = Math.min(last, Math.floor(localAnimationTime(timing, state.time) / getSpriteFrameDuration(clip, {})));
    }
    return {
      currentStateId: state.currentStateId,
      currentState: current?.name ?? null,
      currentAnimation: clip?.name ?? null,
      normalizedTime: duration > 0 ? state.time / duration : 0,
      frame,
      playing: state.playing,
      speed: this.#animatorSpeed(state.animator),
      activeTransitionId: state.pendingTransitionId,
      parameters,
    };
  }

  // --- lookups ----------------------------------------------------------------------------

  #controllerOf(animator: AnimatorComponent): AnimatorController | undefined {
    return animator.controllerId === null ? undefined : this.#controllers.get(animator.controllerId);
  }

  #clipOf(state: PlaybackState): AnimationClip | undefined {
    return state.clipId === null ? undefined : this.#clips.get(state.clipId);
  }

  #currentState(state: PlaybackState, controller: AnimatorController | undefined): AnimationState | undefined {
    return controller?.states.find((candidate) => candidate.id === state.currentStateId);
  }

  #animatorSpeed(animator: AnimatorComponent): number {
    return finiteOr(animator.speed, 1);
  }

  #clipBelongs(animator: AnimatorComponent, controller: AnimatorController | undefined, clipId: string): boolean {
    return (animator.clipIds ?? []).includes(clipId) || (controller?.states.some((state) => state.clipId === clipId) ?? false);
  }

  // A clip by id, or by name when it is one of the Animator's clips or its controller's.
  #namedClip(animator: AnimatorComponent, controller: AnimatorController | undefined, name: string): AnimationClip | undefined {
    return (this.#project.animations ?? []).find(
      (clip) => clip.id === name || (clip.name === name && this.#clipBelongs(animator, controller, clip.id)),
    );
  }
}
