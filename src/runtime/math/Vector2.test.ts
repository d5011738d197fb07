import { describe, expect, it } from 'vitest';
import * as Math2D from './Math2D';
import { Vector2 } from './Vector2';

describe('Vector2', () => {
  it.each([
    { name: 'zero', value: () => Vector2.zero, expected: { x: 0, y: 0 } },
    { name: 'one', value: () => Vector2.one, expected: { x: 1, y: 1 } },
    { name: 'up', value: () => Vector2.up, expected: { x: 0, y: -1 } },
    { name: 'down', value: () => Vector2.down, expected: { x: 0, y: 1 } },
    { name: 'left', value: () => Vector2.left, expected: { x: -1, y: 0 } },
    { name: 'right', value: () => Vector2.right, expected: { x: 1, y: 0 } },
    { name: 'divide by zero', value: () => new Vector2(1, 2).divide(0), expected: { x: 0, y: 0 } },
    { name: 'component-wise divide', value: () => new Vector2(6, 2).divide({ x: 3, y: 0 }), expected: { x: 2, y: 0 } },
    { name: 'multiply by number', value: () => new Vector2(1, -2).multiply(3), expected: { x: 3, y: -6 } },
    { name: 'normalize zero', value: () => new Vector2(0, 0).normalize(), expected: { x: 0, y: 0 } },
    { name: 'normalize', value: () => new Vector2(3, 4).normalize(), expected: { x: 0.6, y: 0.8 } },
    { name: 'lerp', value: () => Vector2.lerp({ x: 0, y: 0 }, { x: 10, y: -10 }, 1.5), expected: { x: 15, y: -15 } },
  ])('$name', ({ value, expected }) => {
    expect(value().toJSON()).toEqual(expected);
  });

  it('keeps static vectors independent of each other', () => {
    Vector2.up.x = 99;
    expect(Vector2.up.toJSON()).toEqual({ x: 0, y: -1 });
  });

  it('reads and writes through its binding on every access and change', () => {
    const store = { x: 1, y: 2 };
    const writes: { x: number; y: number }[] = [];
    const bound = Vector2.linked(
      () => store,
      (value) => {
        writes.push(value);
        Object.assign(store, value);
      },
    );
    store.x = 5;
    expect(bound.x).toBe(5);
    bound.x += 1;
    bound.add({ x: 1, y: 1 });
    expect(writes).toEqual([
      { x: 6, y: 2 },
      { x: 7, y: 3 },
    ]);
    expect({ ...bound }).toEqual({ x: 7, y: 3 });
    expect(bound.clone().x).toBe(7);
    expect(bound.normalized.length).toBeCloseTo(1, 12);
  });

  it('carries x and y as enumerable own properties, unbound or bound', () => {
    expect(Object.keys(new Vector2(1, 2))).toEqual(['x', 'y']);
    expect(JSON.parse(JSON.stringify(new Vector2(1, 2)))).toEqual({ x: 1, y: 2 });
  });

  it('measures distance, dot, length and equality', () => {
    expect(Vector2.distance({ x: 0, y: 0 }, { x: 3, y: 4 })).toBe(5);
    expect(Vector2.dot({ x: 1, y: 2 }, { x: 3, y: 4 })).toBe(11);
    expect(new Vector2(3, 4).lengthSquared).toBe(25);
    expect(new Vector2(0.1 + 0.2, 0).equals({ x: 0.3, y: 0 })).toBe(true);
    expect(new Vector2(1, 0).equals({ x: 1.001, y: 0 })).toBe(false);
    expect(new Vector2(1, 0).equals({ x: 1.001, y: 0 }, 0.01)).toBe(true);
  });
});

describe('Math2D', () => {
  it.each([
    ['clamp above', Math2D.clamp(5, 0, 3), 3],
    ['clamp below', Math2D.clamp(-1, 0, 3), 0],
    ['lerp unclamped', Math2D.lerp(0, 10, 2), 20],
    ['inverseLerp of equal ends', Math2D.inverseLerp(2, 2, 5), 0],
    ['inverseLerp', Math2D.inverseLerp(0, 10, 2.5), 0.25],
    ['moveTowards within reach', Math2D.moveTowards(1, 1.5, 1), 1.5],
    ['moveTowards down', Math2D.moveTowards(5, 0, 2), 3],
    ['repeat of zero length', Math2D.repeat(7, 0), 0],
    ['repeat negative', Math2D.repeat(-1, 3), 2],
    ['pingPong rising', Math2D.pingPong(1, 3), 1],
    ['pingPong falling', Math2D.pingPong(4, 3), 2],
    ['degToRad', Math2D.degToRad(180), Math.PI],
    ['radToDeg', Math2D.radToDeg(Math.PI / 2), 90],
  ])('%s', (_name, actual, expected) => {
    expect(actual).toBeCloseTo(expected as number, 12);
  });

  it('compares approximately relative to the larger magnitude', () => {
    expect(Math2D.approximately(1_000_000, 1_000_000.5)).toBe(true);
    expect(Math2D.approximately(1, 1.00001)).toBe(false);
    expect(Math2D.approximately(0, 0.0000005)).toBe(true);
  });
});
