// The script-facing animator of one entity: `entity.getComponent("Animator")`.
import type { AnimationClip } from '../../shared/types';
import type { AnimatorSnapshot } from './animationTypes';

/** The animation system's operations bound to one entity (and to the calling script). */
export interface RuntimeAnimatorBindings {
  play(stateOrClipName: string): void;
  pause(): void;
  resume(): void;
  stop(): void;
  setBool(name: string, value: boolean): void;
  setFloat(name: string, value: number): void;
  setInteger(name: string, value: number): void;
  setTrigger(name: string): void;
  resetTrigger(name: string): void;
  getBool(name: string): boolean;
  getFloat(name: string): number;
  getInteger(name: string): number;
  hasState(name: string): boolean;
  hasAnimation(name: string): boolean;
  onComplete(animationName: string, callback: () => void): () => void;
  setSpeed(speed: number): void;
  getSpeed(): number;
  snapshot(): AnimatorSnapshot | undefined;
}

/**
 * An entity's animator as a script sees it: plays states and clips, sets the parameters that
 * the controller's transitions test, and reads the playback.
 */
export class RuntimeAnimator {
  readonly #bindings: RuntimeAnimatorBindings;

  constructor(bindings: RuntimeAnimatorBindings) {
    this.#bindings = bindings;
  }

  play(stateOrClipName: string): void {
    this.#bindings.play(stateOrClipName);
  }

  /** Plays a clip record by its id, or a clip by name or id. */
  playClip(clip: Pick<AnimationClip, 'id'> | string): void {
    this.#bindings.play(typeof clip === 'string' ? clip : clip.id);
  }

  pause(): void {
    this.#bindings.pause();
  }

  resume(): void {
    this.#bindings.resume();
  }

  stop(): void {
    this.#bindings.stop();
  }

  setBool(name: string, value: boolean): void {
    this.#bindings.setBool(name, value);
  }

  setFloat(name: string, value: number): void {
    this.#bindings.setFloat(name, value);
  }

  setInteger(name: string, value: number): void {
    this.#bindings.setInteger(name, value);
  }

  setTrigger(name: string): void {
    this.#bindings.setTrigger(name);
  }

  resetTrigger(name: string): void {
    this.#bindings.resetTrigger(name);
  }

  getBool(name: string): boolean {
    return this.#bindings.getBool(name);
  }

  getFloat(name: string): number {
    return this.#bindings.getFloat(name);
  }

  getInteger(name: string): number {
    return this.#bindings.getInteger(name);
  }

  hasState(name: string): boolean {
    return this.#bindings.hasState(name);
  }

  hasAnimation(name: string): boolean {
    return this.#bindings.hasAnimation(name);
  }

  onComplete(animationName: string, callback: () => void): () => void {
    return this.#bindings.onComplete(animationName, callback);
  }

  get speed(): number {
    return this.#bindings.getSpeed();
  }

  set speed(value: number) {
    this.#bindings.setSpeed(value);
  }

  get currentState(): string | null {
    return this.#bindings.snapshot()?.currentState ?? null;
  }

  get currentAnimation(): string | null {
    return this.#bindings.snapshot()?.currentAnimation ?? null;
  }

  get normalizedTime(): number {
    return this.#bindings.snapshot()?.normalizedTime ?? 0;
  }

  get isPlaying(): boolean {
    return this.#bindings.snapshot()?.playing ?? false;
  }
}
