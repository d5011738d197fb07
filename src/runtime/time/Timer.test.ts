import { describe, expect, it } from 'vitest';
import { RuntimeTime } from './Time';
import { TimerManager } from './Timer';

describe('TimerManager', () => {
  it('fires a one-shot once when its time has run out', () => {
    const timers = new TimerManager();
    let fired = 0;
    timers.after(0.1, () => (fired += 1));
    timers.update(0.05, 0.05);
    expect(fired).toBe(0);
    timers.update(0.05, 0.05);
    timers.update(0.05, 0.05);
    expect(fired).toBe(1);
    expect(timers.size).toBe(0);
  });

  it('fires a repeating timer once per update and keeps the lag', () => {
    const timers = new TimerManager();
    let fired = 0;
    timers.every(0.04, () => (fired += 1));
    // 0.1 per update: fires every update, never three times in one.
    for (let i = 0; i < 3; i += 1) timers.update(0.1, 0.1);
    expect(fired).toBe(3);
  });

  it('keeps the remaining time of a paused timer and runs unscaled timers on the unscaled delta', () => {
    const timers = new TimerManager();
    const fired: string[] = [];
    const paused = timers.after(0.1, () => fired.push('paused'));
    timers.after(0.1, () => fired.push('unscaled'), { unscaled: true });
    timers.pause(paused);
    timers.update(0, 0.2);
    expect(fired).toEqual(['unscaled']);
    timers.resume(paused);
    timers.update(0.1, 0.1);
    expect(fired).toEqual(['unscaled', 'paused']);
  });

  it('counts ids up from 1, freezes handles and cancels by owner', () => {
    const timers = new TimerManager();
    const first = timers.after(1, () => {}, undefined, 'a');
    const second = timers.every(1, () => {}, undefined, 'b');
    expect([first.id, second.id]).toEqual([1, 2]);
    expect(Object.isFrozen(first)).toBe(true);
    timers.cancelOwner('a');
    expect(timers.size).toBe(1);
    timers.cancel(second);
    expect(timers.size).toBe(0);
  });

  it('skips a timer cancelled by an earlier callback of the same update', () => {
    const timers = new TimerManager();
    const fired: string[] = [];
    const later = timers.after(0, () => fired.push('later'));
    timers.after(0, () => fired.push('second'));
    timers.update(0, 0);
    expect(fired).toEqual(['later', 'second']);
    const a = timers.after(0, () => {
      fired.push('a');
      timers.cancel(b);
    });
    const b = timers.after(0, () => fired.push('b'));
    timers.update(0, 0);
    expect(fired.slice(2)).toEqual(['a']);
    expect([later.id, a.id]).toEqual([1, 3]);
  });
});

describe('RuntimeTime', () => {
  it.each([
    { value: 2, expected: 2 },
    { value: -1, expected: 0 },
    { value: Number.NaN, expected: 1 },
    { value: Number.POSITIVE_INFINITY, expected: 1 },
  ])('stores time scale $value as $expected', ({ value, expected }) => {
    const time = new RuntimeTime();
    time.timeScale = value;
    expect(time.timeScale).toBe(expected);
  });

  it('scales delta and totals by the time scale and counts frames', () => {
    const time = new RuntimeTime();
    time.timeScale = 0.5;
    time.beginFrame(0.02);
    time.beginFrame(0.02);
    expect(time.deltaTime).toBeCloseTo(0.01, 12);
    expect(time.elapsed).toBeCloseTo(0.02, 12);
    expect(time.unscaledElapsed).toBeCloseTo(0.04, 12);
    expect(time.frameCount).toBe(2);
    expect(time.fixedDeltaTime).toBe(1 / 60);
  });
});
