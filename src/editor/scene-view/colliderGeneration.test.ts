import { describe, expect, it } from 'vitest';
import { convexHull, generateCollider, outlineSampleSize, simplifyClosedOutline, type SampledPixels } from './colliderGeneration';

function disc(size: number): SampledPixels {
  const data = new Uint8ClampedArray(size * size * 4);
  const r = size / 2;
  for (let y = 0; y < size; y += 1) for (let x = 0; x < size; x += 1) if (Math.hypot(x + 0.5 - r, y + 0.5 - r) <= r - 1) data[(y * size + x) * 4 + 3] = 255;
  return { width: size, height: size, data };
}

describe('collider generation from a sprite', () => {
  const outline = { size: { x: 100, y: 50 }, anchor: { x: 0.25, y: 1 } };

  it.each([
    { kind: 'box', fields: { type: 'BoxCollider2D', size: { x: 100, y: 50 }, offset: { x: 25, y: -25 } } },
    { kind: 'circle', fields: { type: 'CircleCollider2D', radius: 25, offset: { x: 25, y: -25 } } },
    { kind: 'capsule', fields: { type: 'CapsuleCollider2D', size: { x: 100, y: 50 }, direction: 'horizontal', offset: { x: 25, y: -25 } } },
    { kind: 'polygon', fields: { type: 'PolygonCollider2D', points: [{ x: -25, y: -50 }, { x: 75, y: -50 }, { x: 75, y: 0 }, { x: -25, y: 0 }] } },
  ] as const)('$kind fits the drawn rectangle', ({ kind, fields }) => {
    expect(generateCollider(kind, outline, null)).toMatchObject(fields);
  });

  it('outlines the opaque pixels of a texture with a convex polygon inside the sprite', () => {
    const collider = generateCollider('polygon', { size: { x: 64, y: 64 }, anchor: { x: 0.5, y: 0.5 } }, disc(64));
    if (collider.type !== 'PolygonCollider2D') throw new Error('expected a polygon');
    expect(collider.offset).toEqual({ x: 0, y: 0 });
    expect(collider.points.length).toBeGreaterThanOrEqual(8);
    expect(collider.points.length).toBeLessThan(40);
    for (const point of collider.points) {
      expect(Math.hypot(point.x, point.y)).toBeLessThanOrEqual(32);
      expect(Math.hypot(point.x, point.y)).toBeGreaterThan(26);
    }
  });

  it('gives the default polygon for a fully transparent texture', () => {
    const empty = { width: 8, height: 8, data: new Uint8ClampedArray(256) };
    const collider = generateCollider('polygon', outline, empty);
    expect(collider.type === 'PolygonCollider2D' && collider.points.length).toBe(4);
  });

  it('drops collinear and duplicate points from the hull', () => {
    const hull = convexHull([{ x: 0, y: 0 }, { x: 1, y: 0 }, { x: 2, y: 0 }, { x: 2, y: 2 }, { x: 0, y: 2 }, { x: 0, y: 0 }, { x: 1, y: 1 }]);
    expect(hull).toEqual([{ x: 0, y: 0 }, { x: 2, y: 0 }, { x: 2, y: 2 }, { x: 0, y: 2 }]);
  });

  it('keeps outlines of three points and never simplifies below three', () => {
    const triangle = [{ x: 0, y: 0 }, { x: 1, y: 0 }, { x: 0, y: 1 }];
    expect(simplifyClosedOutline(triangle, 5)).toEqual(triangle);
    const thin = [{ x: 0, y: 0 }, { x: 10, y: 0 }, { x: 20, y: 0.5 }, { x: 10, y: 1 }];
    expect(simplifyClosedOutline(thin, 5)).toHaveLength(3);
  });

  it.each([
    [512, 256, 256, 128],
    [100, 40, 100, 40],
    [1000, 1, 256, 1],
  ])('samples a %d × %d texture at %d × %d', (w, h, sw, sh) => expect(outlineSampleSize(w, h)).toEqual({ width: sw, height: sh }));
});
