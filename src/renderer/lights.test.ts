import { describe, expect, it } from 'vitest';
import {
  lightFalloffBucket,
  lightGradientAlpha,
  lightGradientAlphaBytes,
  lightSize,
  lightSourceBucket,
  lightSourceFromWorldPoint,
  lightTextureKey,
  normalizedLightSource,
  LIGHT_TEXTURE_SIZE,
} from './lights';

const centre = { x: 0, y: 0 };

describe('normalizedLightSource', () => {
  it.each([
    { shape: 'box' as const, source: { x: 2, y: -3 }, expected: { x: 0.98, y: -0.98 } },
    { shape: 'circle' as const, source: { x: 0.98, y: 0.98 }, expected: { x: 0.98 / Math.SQRT2, y: 0.98 / Math.SQRT2 } },
    { shape: 'circle' as const, source: { x: 0.3, y: 0.4 }, expected: { x: 0.3, y: 0.4 } },
  ])('$shape source $source.x,$source.y', ({ shape, source, expected }) => {
    const result = normalizedLightSource(shape, source);
    expect(result.x).toBeCloseTo(expected.x, 9);
    expect(result.y).toBeCloseTo(expected.y, 9);
  });
});

describe('lightGradientAlpha', () => {
  it.each([
    { name: 'the source itself is fully lit', shape: 'circle' as const, falloff: 1, point: { x: 0, y: 0 }, alpha: 1 },
    { name: 'falloff 1 fades linearly: half way is 0.5', shape: 'circle' as const, falloff: 1, point: { x: 0.5, y: 0 }, alpha: 0.5 },
    { name: 'the edge is dark', shape: 'circle' as const, falloff: 1, point: { x: 1, y: 0 }, alpha: 0 },
    { name: 'outside the circle is dark', shape: 'circle' as const, falloff: 1, point: { x: 0.9, y: 0.9 }, alpha: 0 },
    { name: 'falloff 0 is a hard edge', shape: 'circle' as const, falloff: 0, point: { x: 0.99, y: 0 }, alpha: 1 },
    { name: 'falloff 0.5 keeps the inner half lit', shape: 'circle' as const, falloff: 0.5, point: { x: 0.4, y: 0 }, alpha: 1 },
    { name: 'falloff 0.5 fades the outer half: three quarters is 0.5', shape: 'circle' as const, falloff: 0.5, point: { x: 0.75, y: 0 }, alpha: 0.5 },
    { name: 'a box corner is still inside the box', shape: 'box' as const, falloff: 1, point: { x: 0.5, y: 0.5 }, alpha: 0.5 },
  ])('$name', ({ shape, falloff, point, alpha }) => {
    expect(lightGradientAlpha(shape, falloff, centre, point)).toBeCloseTo(alpha, 9);
  });

  it('an off-centre source measures towards the boundary from the source', () => {
    // Source at x = 0.5; the point x = 0.75 lies half way to the right edge.
    expect(lightGradientAlpha('box', 1, { x: 0.5, y: 0 }, { x: 0.75, y: 0 })).toBeCloseTo(0.5, 9);
    // To the left the edge is 1.5 away; x = -0.25 is half way.
    expect(lightGradientAlpha('box', 1, { x: 0.5, y: 0 }, { x: -0.25, y: 0 })).toBeCloseTo(0.5, 9);
  });

  it('the texture bytes fade from a bright centre to dark corners', () => {
    const bytes = lightGradientAlphaBytes('circle', 1, centre);
    const size = LIGHT_TEXTURE_SIZE;
    expect(bytes).toHaveLength(size * size);
    const middle = bytes[(size / 2) * size + size / 2];
    expect(middle).toBeGreaterThan(250);
    expect(bytes[0]).toBe(0);
    const quarter = bytes[(size / 2) * size + (size * 3) / 4];
    expect(quarter).toBeGreaterThan(120);
    expect(quarter).toBeLessThan(135);
  });
});

describe('light buckets', () => {
  it.each([
    { falloff: 0.64, bucket: 0.6 },
    { falloff: 0.65, bucket: 0.7 },
    { falloff: 2, bucket: 1 },
    { falloff: -1, bucket: 0 },
    { falloff: 'soft', bucket: 0 },
  ])('falloff $falloff is bucket $bucket', ({ falloff, bucket }) => {
    expect(lightFalloffBucket(falloff)).toBe(bucket);
  });

  it('sources round to hundredths after normalising, and nearby sources share one key', () => {
    expect(lightSourceBucket('box', { x: 0.123, y: -0.456 })).toEqual({ x: 0.12, y: -0.46 });
    const a = lightTextureKey('circle', 0.6, lightSourceBucket('circle', { x: 0.301, y: 0 }));
    const b = lightTextureKey('circle', 0.6, lightSourceBucket('circle', { x: 0.304, y: -0.001 }));
    expect(a).toBe(b);
    expect(a).toBe('circle:0.6:0.3:0');
  });

  it.each([
    { light: { shape: 'circle' as const, radius: 50, size: { x: 1, y: 1 } }, expected: { width: 100, height: 100 } },
    { light: { shape: 'circle' as const, radius: -5, size: { x: 1, y: 1 } }, expected: { width: 0, height: 0 } },
    { light: { shape: 'box' as const, radius: 50, size: { x: 120, y: -4 } }, expected: { width: 120, height: 0 } },
  ])('size of $light.shape', ({ light, expected }) => {
    expect(lightSize(light)).toEqual(expected);
  });
});

describe('lightSourceFromWorldPoint', () => {
  it.each([
    { name: 'a circle point half the radius to the right', light: { shape: 'circle' as const, radius: 100, size: { x: 0, y: 0 } }, rotation: 0, point: { x: 150, y: 100 }, expected: { x: 0.5, y: 0 } },
    { name: 'rotation is undone', light: { shape: 'circle' as const, radius: 100, size: { x: 0, y: 0 } }, rotation: 90, point: { x: 100, y: 150 }, expected: { x: 0.5, y: 0 } },
    { name: 'box points divide by the half size and clamp', light: { shape: 'box' as const, radius: 0, size: { x: 200, y: 100 } }, rotation: 0, point: { x: 150, y: 300 }, expected: { x: 0.5, y: 0.98 } },
  ])('$name', ({ light, rotation, point, expected }) => {
    const result = lightSourceFromWorldPoint(light, { x: 100, y: 100 }, rotation, point);
    expect(result.x).toBeCloseTo(expected.x, 9);
    expect(result.y).toBeCloseTo(expected.y, 9);
  });
});
