import { describe, expect, it } from 'vitest';
import { marker, propertyClip, spriteClip } from '../../engine/animation/testing/clips';
import { collectAnimationEvents, countAnimationCompletions } from './AnimationEvents';

const elapsedOf = (occurrences: readonly { elapsed: number }[]) => occurrences.map((o) => Number(o.elapsed.toFixed(9)));

describe('collectAnimationEvents', () => {
  it('a looping 1 s clip stepped from 0.9 to 2.1 crosses a marker at 0.5 once', () => {
    const clip = propertyClip(1, 'loop', { events: [marker('step', 0.5)] });
    const found = collectAnimationEvents(clip, 0.9, 2.1);
    expect(elapsedOf(found)).toEqual([1.5]);
    expect(found[0].event).toEqual({ name: 'step', frame: -1, normalizedTime: 0.5 });
  });

  it('a marker at 0 fires at the first update only when the start is included, then at each loop start', () => {
    const clip = propertyClip(1, 'loop', { events: [marker('begin', 0)] });
    expect(elapsedOf(collectAnimationEvents(clip, 0, 0.1, true))).toEqual([0]);
    expect(elapsedOf(collectAnimationEvents(clip, 0, 0.1))).toEqual([]);
    expect(elapsedOf(collectAnimationEvents(clip, 0.1, 2.5))).toEqual([1, 2]);
    expect(elapsedOf(collectAnimationEvents(clip, 0.5, 0.5, true))).toEqual([]);
  });

  it.each([
    ['ping-pong', 0, 4, [0.25, 1.75, 2.25, 3.75]],
    ['ping-pong', 1.75, 2.25, [2.25]],
    ['loop', 0, 2.25, [0.25, 1.25, 2.25]],
    ['once', 0, 9, [0.25]],
    ['once', 0.25, 9, []],
  ] as const)('a %s clip with a marker at 0.25 between %s and %s', (mode, from, to, expected) => {
    const clip = propertyClip(1, mode, { events: [marker('hit', 0.25)] });
    expect(elapsedOf(collectAnimationEvents(clip, from, to))).toEqual(expected);
  });

  it('ping-pong markers at either end fire once per round trip', () => {
    const clip = propertyClip(1, 'ping-pong', { events: [marker('start', 0), marker('turn', 1)] });
    expect(collectAnimationEvents(clip, 0, 4.5, true).map((o) => `${o.event.name}@${o.elapsed}`)).toEqual([
      'start@0',
      'turn@1',
      'start@2',
      'turn@3',
      'start@4',
    ]);
  });

  it('sorts markers by when they are crossed and carries their frame and values', () => {
    const clip = spriteClip(4, 'loop', {
      events: [marker('late', 3.5 / 12, { numberValue: 3 }), marker('second', 0, { frameId: 'animation_frame_1', stringValue: 'x', booleanValue: false })],
    });
    const found = collectAnimationEvents(clip, 0.01, 4.5 / 12);
    expect(found.map((o) => o.event)).toEqual([
      { name: 'second', frame: 1, normalizedTime: 0.25, stringValue: 'x', booleanValue: false },
      { name: 'late', frame: 3, normalizedTime: expect.closeTo(3.5 / 4, 12), numberValue: 3 },
    ]);
  });

  it('gives nothing for a clip without length or a backwards interval', () => {
    expect(collectAnimationEvents(propertyClip(0, 'loop', { events: [marker('a', 0)] }), 0, 1, true)).toEqual([]);
    expect(collectAnimationEvents(propertyClip(1, 'loop', { events: [marker('a', 0.5)] }), 2, 1)).toEqual([]);
  });
});

describe('countAnimationCompletions', () => {
  it.each([
    ['loop', 0.9, 2.1, 2],
    ['loop', 0, 0.99, 0],
    ['loop', 0.5, 1, 1],
    ['ping-pong', 0, 1.9, 0],
    ['ping-pong', 1.9, 2, 1],
    ['ping-pong', 0, 4, 2],
    ['once', 0, 1, 1],
    ['once', 1, 2, 0],
    ['once', 0.5, 0.5, 0],
  ] as const)('a %s clip of 1 s between %s and %s completes %s times', (mode, from, to, count) => {
    expect(countAnimationCompletions(propertyClip(1, mode), from, to)).toBe(count);
  });

  it('a "once" sprite clip of 4 frames at 12 fps completes once at 1/3 s', () => {
    const clip = spriteClip(4, 'once');
    expect(countAnimationCompletions(clip, 0.3, 0.34)).toBe(1);
    expect(countAnimationCompletions(clip, 0, 0.33)).toBe(0);
  });

  it('a clip without length never completes', () => {
    expect(countAnimationCompletions(propertyClip(0, 'once'), 0, 5)).toBe(0);
  });
});
