import { describe, expect, it } from 'vitest';
import { ambientColorMatrix, hitFlashMatrix, shouldApplyAmbientFilter } from './colorFilters';
import { snapScreenCoordinate, snapWorldCoordinate } from './pixelSnapping';
import { initialRendererResolution, rendererResolutionForTarget } from './resolution';
import { spriteMirror, spriteRenderSize } from './spriteGeometry';
import { placeholderTileColor } from './tilemapDrawing';
import { textStyleRecord } from './textStyle';
import { component } from './testing/sceneFixtures';
import type { TextRendererComponent } from '../shared/types';

// Applies a 4 × 5 colour matrix to an RGBA colour in 0..1.
function applyMatrix(m: number[], [r, g, b, a]: number[]): number[] {
  return [0, 1, 2, 3].map((row) => m[row * 5] * r + m[row * 5 + 1] * g + m[row * 5 + 2] * b + m[row * 5 + 3] * a + m[row * 5 + 4]);
}

describe('renderer resolution', () => {
  it.each([
    { ratio: 3, target: 'android', expected: 1 },
    { ratio: 3, target: 'web', expected: 2 },
    { ratio: 1.5, target: 'linux', expected: 1.5 },
    { ratio: Number.NaN, target: 'web', expected: 1 },
    { ratio: -2, target: undefined, expected: 1 },
  ])('ratio $ratio for target $target gives $expected', ({ ratio, target, expected }) => {
    expect(rendererResolutionForTarget(ratio, target)).toBe(expected);
  });

  it.each([
    { requested: undefined, ratio: 3, expected: 2 },
    { requested: 0.1, ratio: 1, expected: 0.5 },
    { requested: 1.25, ratio: 2, expected: 1.25 },
    { requested: 5, ratio: 1, expected: 2 },
  ])('initial resolution for $requested on ratio $ratio is $expected', ({ requested, ratio, expected }) => {
    expect(initialRendererResolution(requested, ratio)).toBe(expected);
  });
});

describe('pixel snapping', () => {
  it.each([
    { value: 10.3, resolution: 1, expected: 10 },
    { value: 10.3, resolution: 2, expected: 10.5 },
    { value: 10.3, resolution: 0, expected: 10.3 },
    { value: Number.POSITIVE_INFINITY, resolution: 1, expected: Number.POSITIVE_INFINITY },
  ])('screen $value at $resolution is $expected', ({ value, resolution, expected }) => {
    expect(snapScreenCoordinate(value, resolution)).toBe(expected);
  });

  it('world coordinates snap to output pixels through zoom × resolution, whatever the zoom sign', () => {
    expect(snapWorldCoordinate(10.3, 2, 1)).toBe(10.5);
    expect(snapWorldCoordinate(10.3, -2, 1)).toBe(10.5);
    expect(snapWorldCoordinate(10.1, 0.5, 2)).toBe(10);
  });
});

describe('ambient pass', () => {
  it.each([
    { intensity: 0, apply: false },
    { intensity: -1, apply: false },
    { intensity: 0.01, apply: true },
    { intensity: 7, apply: true },
    { intensity: Number.NaN, apply: false },
  ])('intensity $intensity applies the filter: $apply', ({ intensity, apply }) => {
    expect(shouldApplyAmbientFilter(intensity)).toBe(apply);
  });

  it.each([
    { name: 'black at full strength makes everything black', color: '#000000', t: 1, input: [1, 0.5, 0.2, 1], expected: [0, 0, 0, 1] },
    { name: 'half strength of black halves the channels', color: '#000000', t: 0.5, input: [1, 0.5, 0.2, 0.7], expected: [0.5, 0.25, 0.1, 0.7] },
    { name: 'a blue ambient keeps only blue at full strength', color: '#0000ff', t: 1, input: [1, 1, 1, 1], expected: [0, 0, 1, 1] },
    { name: 'strength 0 changes nothing', color: '#123456', t: 0, input: [0.3, 0.6, 0.9, 1], expected: [0.3, 0.6, 0.9, 1] },
  ])('$name', ({ color, t, input, expected }) => {
    const result = applyMatrix(ambientColorMatrix(color, t), input);
    result.forEach((value, i) => expect(value).toBeCloseTo(expected[i], 6));
  });
});

describe('hit flash', () => {
  it.each([
    { amount: 0, input: [0.2, 0.4, 0.6, 1], expected: [0.2, 0.4, 0.6, 1] },
    { amount: 1, input: [0.2, 0.4, 0.6, 0.5], expected: [1, 1, 1, 0.5] },
    { amount: 0.5, input: [0.2, 0.4, 0.6, 1], expected: [0.6, 0.7, 0.8, 1] },
  ])('flash $amount turns $input into $expected', ({ amount, input, expected }) => {
    const result = applyMatrix(hitFlashMatrix(amount), input);
    result.forEach((value, i) => expect(value).toBeCloseTo(expected[i], 6));
  });
});

describe('sprite geometry', () => {
  it.each([
    { name: 'plain size', sprite: { size: { x: 96, y: 48 } }, asset: { width: 10, height: 10 }, expected: { width: 96, height: 48 } },
    {
      name: 'auto-fit scales by the frame over the reference',
      sprite: { size: { x: 100, y: 100 }, autoFit: true, autoFitReferenceWidth: 50, autoFitReferenceHeight: 20 },
      asset: { width: 25, height: 40 },
      expected: { width: 50, height: 200 },
    },
    {
      name: 'auto-fit without a reference keeps the size',
      sprite: { size: { x: 100, y: 100 }, autoFit: true, autoFitReferenceWidth: null, autoFitReferenceHeight: 20 },
      asset: { width: 25, height: 40 },
      expected: { width: 100, height: 100 },
    },
  ])('$name', ({ sprite, asset, expected }) => {
    expect(spriteRenderSize(sprite, asset)).toEqual(expected);
  });

  it.each([
    { flipX: true, flipY: false, scale: { x: -1, y: 1 }, expected: { x: 1, y: 1 } },
    { flipX: true, flipY: false, scale: { x: 1, y: 1 }, expected: { x: -1, y: 1 } },
    { flipX: false, flipY: false, scale: { x: 2, y: -3 }, expected: { x: 1, y: -1 } },
    { flipX: false, flipY: true, scale: { x: 1, y: -1 }, expected: { x: 1, y: 1 } },
  ])('flipX $flipX flipY $flipY under scale $scale.x,$scale.y mirrors $expected.x,$expected.y', ({ flipX, flipY, scale, expected }) => {
    expect(spriteMirror(flipX, flipY, scale)).toEqual(expected);
  });
});

describe('tile placeholder colours', () => {
  it.each([
    { tile: 0, color: 0x42584a },
    { tile: 1, color: 0x42584a + 0x71003 },
    { tile: 4, color: 0x42584a + 4 * 0x71003 },
    { tile: 5, color: 0x42584a },
    { tile: 12, color: 0x42584a + 2 * 0x71003 },
  ])('tile $tile is drawn in colour $color', ({ tile, color }) => {
    expect(placeholderTileColor(tile)).toBe(color);
  });
});

describe('text style', () => {
  it('adds line height and stroke only when they are above 0', () => {
    const plain = textStyleRecord(component({ type: 'TextRenderer' }) as TextRendererComponent);
    expect(plain.lineHeight).toBeUndefined();
    expect(plain.stroke).toBeUndefined();
    const styled = textStyleRecord(component({ type: 'TextRenderer', lineHeight: 40, strokeWidth: 3, stroke: '#ff0000' }) as TextRendererComponent);
    expect(styled.lineHeight).toBe(40);
    expect(styled.stroke).toEqual({ color: '#ff0000', width: 3 });
    expect(styled.whiteSpace).toBe('pre-line');
  });
});
