import { describe, expect, it } from 'vitest';
import { createLight2D } from '../../engine/components';
import { angleFrom, lightFromScaleDrag, lightSourceFromPointer, rotationFromDrag, scaleFromDrag, unwrapAngle } from './transformDrag';
import { colliderWorldHandles, dragColliderHandle, worldDeltaToLocal } from './colliderHandles';
import { createBoxCollider2D, createCircleCollider2D, createCompositeCollider2D, createPolygonCollider2D } from '../../engine/components';

describe('rotate about the pivot', () => {
  const pivot = { x: 50, y: -20 };
  it.each([
    { start: 0, from: { x: 100, y: -20 }, to: { x: 50, y: 30 }, rotation: 90 },
    { start: 15, from: { x: 100, y: -20 }, to: { x: 50, y: -70 }, rotation: -75 },
    { start: -30, from: { x: 50, y: 30 }, to: { x: 0, y: -20 }, rotation: 60 },
    { start: 0, from: { x: 80, y: 10 }, to: { x: 80, y: 10 }, rotation: 0 },
  ])('start $start, pointer $from → $to gives $rotation', ({ start, from, to, rotation }) => {
    expect(rotationFromDrag(start, angleFrom(pivot, from), angleFrom(pivot, to))).toBeCloseTo(rotation, 9);
  });

  it('keeps turning through the left of the pivot instead of jumping by a full turn', () => {
    let angle = angleFrom(pivot, { x: 0, y: -19 });
    angle = unwrapAngle(angle, angleFrom(pivot, { x: 0, y: -21 }));
    expect(angle).toBeGreaterThan(180);
    expect(unwrapAngle(350, 5)).toBe(365);
    expect(unwrapAngle(-170, 175)).toBe(-185);
  });
});

describe('scale handles', () => {
  it.each([
    { name: 'a 20 px drag doubles a 10 px sprite (divisor 20)', start: { x: 1, y: 1 }, handle: 'scale-x', delta: { x: 20, y: 99 }, size: { width: 10, height: 10 }, scale: { x: 2, y: 1 } },
    { name: 'y handle keeps x', start: { x: 1.5, y: 2 }, handle: 'scale-y', delta: { x: 50, y: 50 }, size: { width: 100, height: 100 }, scale: { x: 1.5, y: 3 } },
    { name: 'corner scales both', start: { x: 1, y: 1 }, handle: 'scale-xy', delta: { x: 50, y: -25 }, size: { width: 100, height: 50 }, scale: { x: 1.5, y: 0.5 } },
    { name: 'never below 0.05', start: { x: 1, y: 1 }, handle: 'scale-xy', delta: { x: -500, y: -500 }, size: { width: 100, height: 100 }, scale: { x: 0.05, y: 0.05 } },
    { name: 'a mirrored axis grows in magnitude and stays mirrored', start: { x: -1, y: 1 }, handle: 'scale-x', delta: { x: 100, y: 0 }, size: { width: 100, height: 100 }, scale: { x: -2, y: 1 } },
    { name: 'a mirrored axis shrinks to -0.05 at most', start: { x: 2, y: -2 }, handle: 'scale-y', delta: { x: 0, y: -400 }, size: { width: 100, height: 100 }, scale: { x: 2, y: -0.05 } },
  ] as const)('$name', ({ start, handle, delta, size, scale }) => {
    const result = scaleFromDrag(start, handle, delta, size);
    expect(result.x).toBeCloseTo(scale.x, 9);
    expect(result.y).toBeCloseTo(scale.y, 9);
  });

  it.each([
    { shape: 'circle', handle: 'scale-x', delta: { x: 10, y: 0 }, radius: 110, size: undefined },
    { shape: 'circle', handle: 'scale-xy', delta: { x: 10, y: 30 }, radius: 120, size: undefined },
    { shape: 'circle', handle: 'scale-y', delta: { x: 0, y: -500 }, radius: 1, size: undefined },
    { shape: 'box', handle: 'scale-x', delta: { x: 10, y: 10 }, radius: undefined, size: { x: 220, y: 100 } },
    { shape: 'box', handle: 'scale-xy', delta: { x: -200, y: 5 }, radius: undefined, size: { x: 1, y: 110 } },
  ] as const)('a light-only $shape light sized by $handle', ({ shape, handle, delta, radius, size }) => {
    const light = { ...createLight2D(), shape, radius: 100, size: { x: 200, y: 100 } };
    const result = lightFromScaleDrag(light, handle, delta);
    if (radius !== undefined) expect(result.radius).toBe(radius);
    if (size) expect(result.size).toEqual(size);
  });

  it.each([
    { shape: 'circle', pointer: { x: 150, y: 100 }, rotation: 0, source: { x: 0.5, y: 0 } },
    { shape: 'circle', pointer: { x: 400, y: 100 }, rotation: 0, source: { x: 0.98, y: 0 } },
    { shape: 'circle', pointer: { x: 100, y: 150 }, rotation: 90, source: { x: 0.5, y: 0 } },
    { shape: 'box', pointer: { x: 400, y: 400 }, rotation: 0, source: { x: 0.98, y: 0.98 } },
    { shape: 'box', pointer: { x: 50, y: 112.5 }, rotation: 0, source: { x: -0.5, y: 0.5 } },
  ] as const)('the light source follows the pointer within a $shape light', ({ shape, pointer, rotation, source }) => {
    const light = { ...createLight2D(), shape, radius: 100, size: { x: 200, y: 50 } };
    const result = lightSourceFromPointer(light, { x: 100, y: 100 }, rotation, pointer);
    expect(result.x).toBeCloseTo(source.x, 9);
    expect(result.y).toBeCloseTo(source.y, 9);
  });
});

describe('collider handles', () => {
  it('places handles through offset, world scale, rotation and position, leaving out handles on the centre', () => {
    const box = { ...createBoxCollider2D({ x: 40, y: 0 }), offset: { x: 10, y: 0 } };
    const handles = colliderWorldHandles(box, { position: { x: 100, y: 100 }, rotation: 90, scale: { x: 2, y: 1 }, enabled: true });
    expect(handles.map((h) => h.handle)).toEqual(['collider-left', 'collider-right']);
    // right: (20 + 10) × 2 = 60 along x, turned 90° clockwise → (0, 60)
    expect(handles[1].world.x).toBeCloseTo(100, 9);
    expect(handles[1].world.y).toBeCloseTo(160, 9);
  });

  it.each([
    { name: 'right handle by 10 widens by 20', collider: createBoxCollider2D({ x: 64, y: 64 }), handle: 'collider-right', local: { x: 10, y: 0 }, check: (c: any) => expect(c.size).toEqual({ x: 84, y: 64 }) },
    { name: 'left handle never below 1', collider: createBoxCollider2D({ x: 64, y: 64 }), handle: 'collider-left', local: { x: 100, y: 0 }, check: (c: any) => expect(c.size.x).toBe(1) },
    { name: 'top handle grows upwards', collider: createBoxCollider2D({ x: 64, y: 64 }), handle: 'collider-top', local: { x: 0, y: -8 }, check: (c: any) => expect(c.size.y).toBe(80) },
    { name: 'circle radius by local x, at least 1', collider: createCircleCollider2D(32), handle: 'collider-radius', local: { x: -50, y: 0 }, check: (c: any) => expect(c.radius).toBe(1) },
    { name: 'polygon point moves', collider: createPolygonCollider2D([{ x: 0, y: 0 }, { x: 10, y: 0 }, { x: 0, y: 10 }]), handle: 'collider-point-1', local: { x: 5, y: -5 }, check: (c: any) => expect(c.points[1]).toEqual({ x: 15, y: -5 }) },
    { name: 'composite shape centre moves', collider: createCompositeCollider2D(), handle: 'collider-shape-0-center', local: { x: 3, y: 4 }, check: (c: any) => expect(c.shapes[0].offset).toEqual({ x: 3, y: 4 }) },
  ])('$name', ({ collider, handle, local, check }) => {
    const before = JSON.stringify(collider);
    check(dragColliderHandle(collider, handle as never, local));
    expect(JSON.stringify(collider)).toBe(before);
  });

  it('turns a world drag into the local frame at the start, a zero scale counting as 1', () => {
    const local = worldDeltaToLocal({ x: 0, y: 20 }, { rotation: 90, scale: { x: 2, y: 0 } });
    expect(local.x).toBeCloseTo(10, 9);
    expect(local.y).toBeCloseTo(0, 9);
  });
});
