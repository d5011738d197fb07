import { describe, expect, it } from 'vitest';
import { createSpriteRenderer, createTransform } from '../components/factories';
import type { EntityData, SpriteRendererComponent, TransformComponent } from '../../shared/types';
import { applyAnimationClip, sampleAnimationTrack } from './AnimationEvaluator';
import { key, propertyClip, spriteClip, track } from './testing/clips';

describe('sampleAnimationTrack', () => {
  const stepThenTen = [key(0, 0, 'step'), key(1, 10)];
  const linearThenTen = [key(0, 0), key(1, 10)];
  it.each([
    ['step first key, middle', stepThenTen, 0.5, 0],
    ['step first key, on the second key', stepThenTen, 1, 10],
    ['linear first key, middle', linearThenTen, 0.5, 5],
    ['linear, after the last key', linearThenTen, 3, 10],
    ['before the first key its value holds', [key(0.5, 4), key(1, 8)], 0.1, 4],
    ['keys out of order are sorted', [key(1, 10), key(0, 0)], 0.25, 2.5],
    ['text values step', [key(0, 'asset_a'), key(1, 'asset_b')], 0.5, 'asset_a'],
    ['null values step', [key(0, 'asset_a'), key(1, null)], 1, null],
    ['two keys at one time', [key(0, 0), key(0, 6)], 0, 0],
  ] as const)('%s', (_label, keyframes, t, expected) => {
    const value = sampleAnimationTrack({ keyframes: [...keyframes] }, t);
    if (typeof expected === 'number') expect(value).toBeCloseTo(expected, 12);
    else expect(value).toBe(expected);
  });

  it('a track without keys gives no value', () => {
    expect(sampleAnimationTrack({ keyframes: [] }, 0)).toBeUndefined();
  });
});

function animated(components = [createTransform(), createSpriteRenderer('asset_start')]): EntityData {
  return { id: 'entity_a', name: 'A', enabled: true, parentId: null, children: [], components };
}

describe('applyAnimationClip', () => {
  it('writes every animatable property into the local Transform and the first SpriteRenderer', () => {
    const entity = animated([createTransform(), createSpriteRenderer('asset_start'), createSpriteRenderer('asset_second')]);
    const clip = propertyClip(2, 'once', {
      tracks: [
        track('transform.position.x', [key(0, 0), key(2, 20)]),
        track('transform.position.y', [key(0, 0), key(2, -8)]),
        track('transform.rotation', [key(0, 0), key(2, 90)]),
        track('transform.scale.x', [key(0, 1), key(2, 3)]),
        track('transform.scale.y', [key(0, 1), key(2, 0)]),
        track('sprite.alpha', [key(0, 1), key(2, 0)]),
        track('sprite.assetId', [key(0, 'asset_a', 'step'), key(1, 'asset_b', 'step')]),
      ],
    });
    applyAnimationClip(entity, clip, 1);
    const transform = entity.components[0] as TransformComponent;
    const sprites = entity.components.slice(1) as SpriteRendererComponent[];
    expect(transform.position).toEqual({ x: 10, y: -4 });
    expect(transform.rotation).toBe(45);
    expect(transform.scale).toEqual({ x: 2, y: 0.5 });
    expect(sprites[0].alpha).toBe(0.5);
    expect(sprites[0].assetId).toBe('asset_b');
    expect(sprites[1]).toEqual(createSpriteRenderer('asset_second'));
  });

  it('ignores values of the wrong type and properties of missing components', () => {
    const entity = animated([createTransform()]);
    const before = structuredClone(entity);
    applyAnimationClip(
      entity,
      propertyClip(1, 'loop', {
        tracks: [track('transform.position.x', [key(0, 'asset_a')]), track('sprite.alpha', [key(0, 0.2)]), track('sprite.assetId', [key(0, 'asset_b')])],
      }),
      0.5,
    );
    expect(entity).toEqual(before);
  });

  it('a sprite clip sets the frame asset, then its tracks still apply', () => {
    const entity = animated();
    const clip = spriteClip(3, 'loop', { tracks: [track('sprite.alpha', [key(0, 0.25)])] });
    applyAnimationClip(entity, clip, 1.5 / 12);
    const sprite = entity.components[1] as SpriteRendererComponent;
    expect(sprite.assetId).toBe('asset_frame_1');
    expect(sprite.alpha).toBe(0.25);
    applyAnimationClip(entity, spriteClip(3, 'once'), 5);
    expect(sprite.assetId).toBe('asset_frame_2');
  });
});
