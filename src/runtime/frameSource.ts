// Where display frames come from. In a page the runtime ticks on requestAnimationFrame; Node
// tests, benchmarks and headless play-tests drive it with a manual source instead.

export interface FrameSource {
  now(): number;
  request(callback: (timestamp: number) => void): number;
  cancel(handle: number): void;
}

export function animationFrameSource(): FrameSource {
  return {
    now: () => performance.now(),
    request: (callback) => requestAnimationFrame(callback),
    cancel: (handle) => cancelAnimationFrame(handle),
  };
}

export function defaultFrameSource(): FrameSource {
  if (typeof requestAnimationFrame === 'function') return animationFrameSource();
  return new ManualFrameSource();
}

// A frame source advanced by hand: `frame(ms)` moves its clock and delivers one frame to the
// callback waiting for it.
export class ManualFrameSource implements FrameSource {
  #time: number;
  #nextHandle = 1;
  #pending: { handle: number; callback: (timestamp: number) => void } | undefined;

  constructor(startTime = 0) {
    this.#time = startTime;
  }

  now(): number {
    return this.#time;
  }

  request(callback: (timestamp: number) => void): number {
    const handle = this.#nextHandle++;
    this.#pending = { handle, callback };
    return handle;
  }

  cancel(handle: number): void {
    if (this.#pending?.handle === handle) this.#pending = undefined;
  }

  get waiting(): boolean {
    return this.#pending !== undefined;
  }

  // Advances the clock without delivering a frame (a stall, or time spent paused).
  advance(milliseconds: number): void {
    this.#time += milliseconds;
  }

  // Advances the clock and delivers one frame; false when nobody was waiting for one.
  frame(milliseconds = 1000 / 60): boolean {
    this.#time += milliseconds;
    const pending = this.#pending;
    if (!pending) return false;
    this.#pending = undefined;
    pending.callback(this.#time);
    return true;
  }

  frames(count: number, milliseconds = 1000 / 60): number {
    let delivered = 0;
    for (let i = 0; i < count; i += 1) if (this.frame(milliseconds)) delivered += 1;
    return delivered;
  }
}
