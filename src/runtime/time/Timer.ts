// Timers of one script host. They advance with the frame's scaled delta, or its unscaled delta
// for timers made with `unscaled` (which therefore keep running while the game is paused).

export interface TimerOptions {
  unscaled?: boolean;
}

export interface TimerHandle {
  readonly id: number;
}

export interface TimerApi {
  after(seconds: number, callback: () => void, options?: TimerOptions): TimerHandle;
  every(seconds: number, callback: () => void, options?: TimerOptions): TimerHandle;
  cancel(handle: TimerHandle): void;
  pause(handle: TimerHandle): void;
  resume(handle: TimerHandle): void;
}

interface TimerEntry {
  id: number;
  remaining: number;
  interval: number | undefined;
  unscaled: boolean;
  paused: boolean;
  callback: () => void;
  ownerId: string | undefined;
}

const MIN_INTERVAL = 2 ** -52;

export class TimerManager {
  #timers = new Map<number, TimerEntry>();
  #nextId = 1;

  after(seconds: number, callback: () => void, options?: TimerOptions, ownerId?: string): TimerHandle {
    return this.#add(seconds, undefined, callback, options, ownerId);
  }

  every(seconds: number, callback: () => void, options?: TimerOptions, ownerId?: string): TimerHandle {
    // A zero interval would fire forever within one update; the floor keeps it finite.
    const interval = Math.max(MIN_INTERVAL, Number.isNaN(seconds) ? MIN_INTERVAL : seconds);
    return this.#add(seconds, interval, callback, options, ownerId);
  }

  cancel(handle: TimerHandle): void {
    this.#timers.delete(handle.id);
  }

  pause(handle: TimerHandle): void {
    const timer = this.#timers.get(handle.id);
    if (timer) timer.paused = true;
  }

  resume(handle: TimerHandle): void {
    const timer = this.#timers.get(handle.id);
    if (timer) timer.paused = false;
  }

  cancelOwner(ownerId: string): void {
    for (const [id, timer] of this.#timers) {
      if (timer.ownerId === ownerId) this.#timers.delete(id);
    }
  }

  clear(): void {
    this.#timers.clear();
  }

  get size(): number {
    return this.#timers.size;
  }

  update(scaledDelta: number, unscaledDelta: number): void {
    if (this.#timers.size === 0) return;
    // A snapshot in creation order: timers made by callbacks wait for the next update, and
    // timers cancelled by callbacks are skipped.
    const snapshot = [...this.#timers.values()];
    for (const timer of snapshot) {
      if (timer.paused || this.#timers.get(timer.id) !== timer) continue;
      timer.remaining -= timer.unscaled ? unscaledDelta : scaledDelta;
      if (timer.remaining > 0) continue;
      if (timer.interval !== undefined) {
        // Carrying the lag keeps the average rate while firing at most once per update.
        timer.remaining += timer.interval;
      } else {
        this.#timers.delete(timer.id);
      }
      timer.callback();
    }
  }

  #add(
    seconds: number,
    interval: number | undefined,
    callback: () => void,
    options: TimerOptions | undefined,
    ownerId: string | undefined,
  ): TimerHandle {
    const id = this.#nextId;
    this.#nextId += 1;
    const remaining = Number.isNaN(seconds) ? 0 : Math.max(0, seconds);
    this.#timers.set(id, {
      id,
      remaining,
      interval,
      unscaled: options?.unscaled === true,
      paused: false,
      callback,
      ownerId,
    });
    return Object.freeze({ id });
  }
}
