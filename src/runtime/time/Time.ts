// The game clock. One lives for a runtime's whole life: it keeps counting across scene loads and
// while the game is paused (gameplay code reads a zero delta from the runtime instead).

export const FIXED_DELTA_SECONDS = 1 / 60;

export class RuntimeTime {
  deltaTime = 0;
  unscaledDeltaTime = 0;
  elapsed = 0;
  unscaledElapsed = 0;
  frameCount = 0;
  #timeScale = 1;

  get fixedDeltaTime(): number {
    return FIXED_DELTA_SECONDS;
  }

  get timeScale(): number {
    return this.#timeScale;
  }

  set timeScale(value: number) {
    const scale = typeof value === 'number' && Number.isFinite(value) ? value : 1;
    this.#timeScale = Math.max(0, scale);
  }

  beginFrame(frameSeconds: number): void {
    this.unscaledDeltaTime = frameSeconds;
    this.deltaTime = frameSeconds * this.#timeScale;
    this.elapsed += this.deltaTime;
    this.unscaledElapsed += frameSeconds;
    this.frameCount += 1;
  }
}

export interface TimeApi {
  readonly deltaTime: number;
  readonly unscaledDeltaTime: number;
  readonly fixedDeltaTime: number;
  readonly elapsed: number;
  readonly unscaledElapsed: number;
  readonly frameCount: number;
  timeScale: number;
}
