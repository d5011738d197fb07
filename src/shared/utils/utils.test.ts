import { describe, expect, it } from 'vitest';
import type { AnimationClip } from '../types';
import {
  cloneValue,
  createId,
  getAnimationClipDuration,
  getAnimationEventTime,
  getAnimationPlaybackMode,
  getSpriteFrameDuration,
  layersCanCollide,
  overlay,
} from './index';

describe('createId', () => {
  it.each(['entity', 'tile_layer', 'asset_folder'])('gives "%s_" and a lower-case version-4 UUID', (prefix) => {
    const id = createId(prefix);
    expect(id.startsWith(`${prefix}_`)).toBe(true);
    expect(id.slice(prefix.length + 1)).toMatch(/^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/);
  });

  it('never repeats', () => {
    const ids = new Set(Array.from({ length: 1000 }, () => createId('x')));
    expect(ids.size).toBe(1000);
  });
});

describe('cloneValue', () => {
  it('copies nested records and arrays so that changing the copy leaves the source alone', () => {
    const source = { a: [1, { b: 'x' }], c: { d: null, e: true } };
    const copy = cloneValue(source);
    expect(copy).toEqual(source);
    (copy.a[1] as { b: string }).b = 'changed';
    copy.c.e = false;
    expect(source).toEqual({ a: [1, { b: 'x' }], c: { d: null, e: true } });
  });

  it('keeps a parsed "__proto__" key as data instead of changing the prototype', () => {
    const parsed = JSON.parse('{"__proto__": {"polluted": 1}, "x": 2}') as Record<string, unknown>;
    const copy = cloneValue(parsed);
    expect(Object.getPrototypeOf(copy)).toBe(Object.prototype);
    expect(Object.keys(copy)).toEqual(['__proto__', 'x']);
    expect((copy as { polluted?: number }).polluted).toBeUndefined();
    expect(JSON.stringify(copy)).toBe(JSON.stringify(parsed));
  });
});

describe('layersCanCollide', () => {
  const matrix = { collisionMatrix: { Player: { Enemy: false }, Ground: { Player: true } } };
  it.each([
    [{}, 'Player', 'Enemy', true],
    [{ collisionMatrix: {} }, 'UI', 'UI', true],
    [matrix, 'Player', 'Enemy', false],
    [matrix, 'Enemy', 'Player', false],
    [matrix, 'Player', 'Ground', true],
    [matrix, 'Player', 'Player', true],
    [{ collisionMatrix: { A: { B: true }, B: { A: false } } }, 'A', 'B', true],
    [{ collisionMatrix: { A: { B: true }, B: { A: false } } }, 'B', 'A', false],
    [{ collisionMatrix: {} }, 'constructor', 'toString', true],
  ])('matrix %j, %s with %s -> %s', (settings, a, b, expected) => {
    expect(layersCanCollide(settings, a, b)).toBe(expected);
  });
});

describe('clip timing', () => {
  const frame = (id: string, duration?: number) => ({ id, spriteAssetId: 'asset_x', ...(duration === undefined ? {} : { duration }) });
  const spriteClip = (frames: ReturnType<typeof frame>[], extra: Partial<AnimationClip> = {}): AnimationClip => ({
    id: 'animation_1',
    name: 'Run',
    type: 'sprite',
    duration: 99,
    loop: true,
    speed: 1,
    tracks: [],
    frames,
    ...extra,
  });

  it.each([
    ['no duration and no fps: 1/12', {}, frame('f'), 1 / 12],
    ['fps 24', { fps: 24 }, frame('f'), 1 / 24],
    ['fps below 1 counts as 1', { fps: 0.5 }, frame('f'), 1],
    ['own duration wins', { fps: 24 }, frame('f', 0.5), 0.5],
    ['never below 1/240', {}, frame('f', 0.001), 1 / 240],
  ])('frame duration: %s', (_label, clipFields, stored, expected) => {
    expect(getSpriteFrameDuration(clipFields, stored)).toBeCloseTo(expected, 12);
  });

  it('a sprite clip lasts the sum of its frames; other clips their stored duration, at least 0', () => {
    expect(getAnimationClipDuration(spriteClip([frame('a'), frame('b')]))).toBeCloseTo(2 / 12, 12);
    expect(getAnimationClipDuration(spriteClip([frame('a'), frame('b', 0.001)]))).toBeCloseTo(1 / 12 + 1 / 240, 12);
    expect(getAnimationClipDuration(spriteClip([], { duration: 0.7 }))).toBe(0.7);
    expect(getAnimationClipDuration(spriteClip([frame('a')], { type: 'property', duration: 0.4 }))).toBe(0.4);
    expect(getAnimationClipDuration(spriteClip([], { type: undefined, duration: -3 }))).toBe(0);
  });

  it.each([
    [{ loop: true }, 'loop'],
    [{ loop: false }, 'once'],
    [{ loop: true, playback: 'ping-pong' as const }, 'ping-pong'],
    [{ loop: true, playback: 'once' as const }, 'once'],
  ])('playback mode of %j is %s', (clip, expected) => {
    expect(getAnimationPlaybackMode(clip)).toBe(expected);
  });

  it('a marker on a frame sits at that frame start; others are clamped into the clip', () => {
    const clip = spriteClip([frame('a'), frame('b'), frame('c')]);
    expect(getAnimationEventTime(clip, { frameId: 'b', time: 5 })).toBeCloseTo(1 / 12, 12);
    expect(getAnimationEventTime(clip, { frameId: 'a', time: 5 })).toBe(0);
    expect(getAnimationEventTime(clip, { frameId: 'gone', time: 5 })).toBeCloseTo(3 / 12, 12);
    expect(getAnimationEventTime(clip, { time: 5 })).toBeCloseTo(3 / 12, 12);
    expect(getAnimationEventTime(clip, { time: -1 })).toBe(0);
    expect(getAnimationEventTime({ ...clip, type: 'property', duration: 2 }, { frameId: 'b', time: 1.5 })).toBe(1.5);
  });
});

describe('overlay', () => {
  it('lets stored fields win, keeps defaults for missing or undefined ones, and keeps "__proto__" as data', () => {
    const defaults = { a: 1, b: { c: 2 }, d: 'x' };
    const stored = JSON.parse('{"a": 5, "e": true, "__proto__": {"z": 1}}') as Record<string, unknown>;
    stored.d = undefined;
    stored.f = undefined;
    const result = overlay(defaults, stored) as Record<string, unknown>;
    expect(result.a).toBe(5);
    expect(result.b).toEqual({ c: 2 });
    expect(result.d).toBe('x');
    expect('f' in result).toBe(false);
    expect(result.e).toBe(true);
    expect(Object.getPrototypeOf(result)).toBe(Object.prototype);
    expect(Object.keys(result)).toContain('__proto__');
    expect(defaults).toEqual({ a: 1, b: { c: 2 }, d: 'x' });
  });
});
