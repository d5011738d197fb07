import { describe, expect, it } from 'vitest';
import type { AnimationClip, AnimationKeyframe, EntityData } from '../../shared/types';
import { currentPropertyValue, laneWidth, listedClips, moveKeyframe, pixelsToTime, snapTime, stepPreview, timeToPixels } from './timelineModel';

const key = (id: string, time: number): AnimationKeyframe => ({ id, time, value: time * 10, interpolation: 'linear' });
const clip = (fields: Partial<AnimationClip>): AnimationClip => ({ id: 'c', name: 'C', duration: 1, loop: true, speed: 1, tracks: [], ...fields });

describe('time and lane pixels', () => {
  it.each([
    // time, duration, visible width, zoom, pixels
    [0.5, 1, 400, 1, 200],
    [0.5, 1, 400, 2, 400],
    [0.25, 2, 400, 4, 200],
    [3, 2, 400, 1, 400],
    [-1, 2, 400, 1, 0],
    [0.0005, 0, 400, 1, 200],
  ])('%ss of a %ss clip on a %ipx lane at zoom %i sits at %ipx', (time, duration, visible, zoom, pixels) => {
    const width = laneWidth(visible, zoom);
    expect(timeToPixels(time, duration, width)).toBeCloseTo(pixels, 6);
    if (duration > 0 && time >= 0 && time <= duration) expect(pixelsToTime(pixels, duration, width)).toBeCloseTo(time, 6);
  });

  it.each([
    [-20, 2, 400, 0],
    [900, 2, 400, 2],
    [100, 2, 0, 0],
  ])('the pixel %i of a %ss clip on %ipx reads %ss', (x, duration, width, time) => {
    expect(pixelsToTime(x, duration, width)).toBe(time);
  });

  it.each([
    [0.123, 1, undefined, 0.12],
    [0.126, 1, undefined, 0.13],
    [0.999, 0.5, undefined, 0.5],
    [-0.2, 1, undefined, 0],
    [0.1, 1, 1 / 12, 1 / 12],
    [0.13, 1, 1 / 12, 2 / 12],
  ])('%ss in a %ss clip with step %s snaps to %s', (time, duration, step, snapped) => {
    expect(snapTime(time, duration, step)).toBeCloseTo(snapped, 6);
  });
});

describe('key moves', () => {
  const keys = [key('a', 0), key('b', 0.5), key('c', 1)];
  it.each([
    ['stays between its neighbours', 'b', 0.4, ['a@0', 'b@0.4', 'c@1']],
    ['crosses the next key and takes its place after it', 'a', 0.7, ['b@0.5', 'a@0.7', 'c@1']],
    ['crosses two keys backwards', 'c', 0.2, ['a@0', 'c@0.2', 'b@0.5']],
    ['lands on another key and replaces it', 'a', 0.5004, ['a@0.5004', 'c@1']],
    ['an unknown key changes nothing', 'zz', 0.3, ['a@0', 'b@0.5', 'c@1']],
  ])('a key %s', (_, id, time, order) => {
    expect(moveKeyframe(keys, id, time).map((entry) => `${entry.id}@${entry.time}`)).toEqual(order);
  });

  it('keeps the moved key its value and interpolation', () => {
    expect(moveKeyframe(keys, 'b', 0.9).find((entry) => entry.id === 'b')).toEqual({ ...keys[1], time: 0.9 });
  });
});

describe('preview playback', () => {
  const run = (target: AnimationClip, steps: number, dt = 0.05) => {
    let state = { time: 0, playing: true, direction: 1 as 1 | -1 };
    const times: number[] = [];
    for (let i = 0; i < steps && state.playing; i += 1) {
      state = stepPreview(target, state, dt);
      times.push(Math.round(state.time * 100) / 100);
    }
    return { state, times };
  };

  it('loops a 1 s clip back to the start', () => {
    expect(run(clip({}), 21).times.slice(18)).toEqual([0.95, 0, 0.05]);
  });

  it('runs a ping-pong clip there and back and there again', () => {
    const { times } = run(clip({ playback: 'ping-pong' }), 41);
    expect(Math.max(...times)).toBe(1);
    expect(times[19]).toBe(1);
    expect(times[29]).toBe(0.5);
    expect(times[39]).toBe(0);
    expect(times[40]).toBe(0.05);
  });

  it('stops a once clip at its end, and a clip without length at 0', () => {
    expect(run(clip({ playback: 'once', loop: false }), 100).state).toEqual({ time: 1, playing: false, direction: 1 });
    expect(run(clip({ type: 'sprite', frames: [], duration: 0 }), 5).state).toMatchObject({ time: 0, playing: false });
  });

  it('caps a long frame at 0.05 s and follows the clip speed', () => {
    expect(stepPreview(clip({ speed: 2 }), { time: 0, playing: true, direction: 1 }, 1).time).toBeCloseTo(0.1);
  });
});

describe('what the timeline shows and keys', () => {
  const entity = (components: EntityData['components']): EntityData => ({ id: 'e', name: 'E', enabled: true, parentId: null, components } as unknown as EntityData);

  it('captures the defaults of missing components', () => {
    const bare = entity([]);
    expect(['transform.position.x', 'transform.rotation', 'transform.scale.y', 'sprite.alpha', 'sprite.assetId'].map((property) => currentPropertyValue(bare, property as never))).toEqual([0, 0, 1, 1, null]);
  });

  it('lists the one selected animator’s clips, else every clip', () => {
    const clips = [clip({ id: 'a' }), clip({ id: 'b' }), clip({ id: 'c' })];
    const animated = entity([{ type: 'Animator', clipIds: ['c', 'gone', 'a'] } as never]);
    expect(listedClips(clips, animated).map((entry) => entry.id)).toEqual(['c', 'a']);
    expect(listedClips(clips, entity([])).map((entry) => entry.id)).toEqual(['a', 'b', 'c']);
    expect(listedClips(clips, undefined)).toHaveLength(3);
  });
});
