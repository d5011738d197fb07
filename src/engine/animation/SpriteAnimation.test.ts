import { describe, expect, it } from 'vitest';
import { resolveAnimationTime, sampleSpriteAnimation } from './SpriteAnimation';
import { propertyClip, spriteClip } from './testing/clips';

describe('resolveAnimationTime', () => {
  it.each([
    // mode, duration, elapsed, time, completed, reversed
    ['once', 1, 0, 0, false, false],
    ['once', 1, 0.4, 0.4, false, false],
    ['once', 1, 1, 1, true, false],
    ['once', 1, 7.5, 1, true, false],
    ['once', 1, -3, 0, false, false],
    ['loop', 1, 0.25, 0.25, false, false],
    ['loop', 1, 1, 0, false, false],
    ['loop', 1, 2.75, 0.75, false, false],
    ['ping-pong', 1, 0.25, 0.25, false, false],
    ['ping-pong', 1, 1, 1, false, false],
    ['ping-pong', 1, 1.25, 0.75, false, true],
    ['ping-pong', 1, 2, 0, false, false],
    ['ping-pong', 1, 3.5, 0.5, false, true],
    ['loop', 0, 5, 0, true, false],
    ['ping-pong', -2, 5, 0, true, false],
  ] as const)('%s clip of %s s at elapsed %s', (mode, duration, elapsed, time, completed, reversed) => {
    const resolved = resolveAnimationTime(propertyClip(duration, mode), elapsed);
    expect(resolved.time).toBeCloseTo(time, 12);
    expect(resolved.completed).toBe(completed);
    expect(resolved.reversed).toBe(reversed);
  });

  it('a sprite clip lasts as long as its frames, whatever its stored duration', () => {
    expect(resolveAnimationTime(spriteClip(4, 'once', { duration: 99 }), 0.5)).toEqual({ time: 4 / 12, completed: true, reversed: false });
  });
});

describe('sampleSpriteAnimation', () => {
  it.each([
    // frames, playback, elapsed, expected frame index
    [4, 'loop', 0, 0],
    [4, 'loop', 1 / 12 - 1e-9, 0],
    [4, 'loop', 1 / 12, 1],
    [4, 'loop', 4 / 12, 0],
    [4, 'once', 4 / 12, 3],
    [4, 'once', 10, 3],
    [3, 'ping-pong', 4.5 / 12, 1],
    [3, 'ping-pong', 6 / 12, 0],
  ] as const)('%s frames, %s, at %s s shows frame %s', (count, mode, elapsed, index) => {
    expect(sampleSpriteAnimation(spriteClip(count, mode), elapsed)?.index).toBe(index);
  });

  it('reports the frame with its start and end', () => {
    const clip = spriteClip(2, 'loop', { fps: 10 });
    clip.frames![1].duration = 0.5;
    expect(sampleSpriteAnimation(clip, 0.3)).toEqual({ frame: clip.frames![1], index: 1, startTime: 0.1, endTime: 0.6 });
  });

  it('a frame of duration 0 lasts 1/240 s', () => {
    const clip = spriteClip(2, 'loop');
    clip.frames![0].duration = 0;
    expect(sampleSpriteAnimation(clip, 1 / 240 - 1e-9)?.index).toBe(0);
    expect(sampleSpriteAnimation(clip, 1 / 240 + 1e-9)?.index).toBe(1);
  });

  it('gives nothing for property clips and sprite clips without frames', () => {
    expect(sampleSpriteAnimation(propertyClip(1, 'loop'), 0.5)).toBeNull();
    expect(sampleSpriteAnimation(spriteClip(0, 'loop', { duration: 1 }), 0.5)).toBeNull();
  });
});
