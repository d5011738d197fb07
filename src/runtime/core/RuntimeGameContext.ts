// What scripts see as `game`.
export class RuntimeGameContext {
  readonly #isPaused: () => boolean;
  readonly #pause: () => void;
  readonly #resume: () => void;

  constructor(isPaused: () => boolean, pause: () => void, resume: () => void) {
    this.#isPaused = isPaused;
    this.#pause = pause;
    this.#resume = resume;
  }

  get paused(): boolean {
    return this.#isPaused();
  }

  pause(): void {
    this.#pause();
  }

  resume(): void {
    this.#resume();
  }
}
