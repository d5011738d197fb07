import { describe, expect, it } from 'vitest';
import { resolveWorldTransforms } from '../shared/utils/transforms';
import { anchorCameraChildPosition, parallaxPosition } from './cameraPlacement';
import { drawingPosition, drawingRules } from './drawingPlacement';
import { cameraFollowFraction, findPrimaryCamera, resetGameplayCamera, stepGameplayCamera } from './gameplayCamera';
import { entity, scene } from './testing/sceneFixtures';

describe('camera follow', () => {
  it('smoothing 8 covers about 12% of the distance in a 16 ms frame', () => {
    const fraction = cameraFollowFraction(8, 0.016);
    expect(fraction).toBeCloseTo(1 - Math.exp(-0.128), 12);
    expect(fraction).toBeGreaterThan(0.11);
    expect(fraction).toBeLessThan(0.13);
  });

  it.each([
    { smoothing: -3, dt: 0.016, fraction: 0 },
    { smoothing: 8, dt: 0, fraction: 0 },
    { smoothing: 8, dt: -1, fraction: 0 },
  ])('smoothing $smoothing over $dt s moves by $fraction', ({ smoothing, dt, fraction }) => {
    expect(cameraFollowFraction(smoothing, dt)).toBe(fraction);
  });

  const player = () => entity('player', [{ type: 'Transform', position: { x: 100, y: 0 }, rotation: 0, scale: { x: 1, y: 1 } }]);
  const cameraEntity = (camera: Record<string, unknown>) =>
    entity('camera', [
      { type: 'Transform', position: { x: -50, y: 20 }, rotation: 0, scale: { x: 1, y: 1 } },
      { type: 'Camera2D', ...camera },
    ]);

  it('follows its target by the smoothing fraction', () => {
    const s = scene([cameraEntity({ followTargetId: 'player', followSmoothing: 8, zoom: 2 }), player()]);
    const transforms = resolveWorldTransforms(s);
    const next = stepGameplayCamera({ position: { x: 0, y: 0 }, zoom: 1 }, s, transforms, 0.016);
    expect(next.position.x).toBeCloseTo(100 * cameraFollowFraction(8, 0.016), 9);
    expect(next.zoom).toBe(2);
  });

  it('without a target it sits exactly on the camera entity', () => {
    const s = scene([cameraEntity({ followSmoothing: 8 })]);
    const next = stepGameplayCamera({ position: { x: 500, y: 500 }, zoom: 1 }, s, resolveWorldTransforms(s), 0.016);
    expect(next.position).toEqual({ x: -50, y: 20 });
  });

  it('clamps the target into its bounds and the zoom into 0.15..4', () => {
    const bounds = { enabled: true, min: { x: 0, y: 0 }, max: { x: 60, y: 10 } };
    const s = scene([cameraEntity({ followTargetId: 'player', bounds, zoom: 9 }), player()]);
    const view = resetGameplayCamera(s, resolveWorldTransforms(s));
    expect(view).toEqual({ position: { x: 60, y: 0 }, zoom: 4 });
  });

  it('stays put when the followed entity has no transform', () => {
    const ghost = entity('ghost', []);
    ghost.components = [];
    const s = scene([cameraEntity({ followTargetId: 'ghost' }), ghost]);
    const start = { position: { x: 7, y: 8 }, zoom: 1 };
    expect(stepGameplayCamera(start, s, resolveWorldTransforms(s), 0.016)).toBe(start);
  });

  it('a scene without a primary camera resets to the origin at zoom 1', () => {
    const s = scene([cameraEntity({ primary: false, zoom: 3 })]);
    expect(resetGameplayCamera(s, resolveWorldTransforms(s))).toEqual({ position: { x: 0, y: 0 }, zoom: 1 });
  });
});

describe('camera children and parallax', () => {
  it('a HUD child 300 px right of a camera authored for 640 px stays 20 px from the right edge of a 1280 px screen', () => {
    const camera = { x: 0, y: 0 };
    const position = anchorCameraChildPosition({ x: 300, y: 0 }, camera, camera, { x: 640, y: 360 }, { width: 1280, height: 360 }, 1);
    expect(position.x).toBe(620);
    // The screen's right edge is 640 px right of the centre.
    expect(640 - position.x).toBe(20);
    expect(position.y).toBe(0);
  });

  it.each([
    { name: 'left children move left on a wider screen', world: { x: -100, y: 0 }, zoom: 1, expected: { x: -260, y: 0 } },
    { name: 'zoom shrinks the extra distance', world: { x: 100, y: 0 }, zoom: 2, expected: { x: 180, y: 0 } },
    { name: 'a centred child stays centred', world: { x: 0, y: 0 }, zoom: 1, expected: { x: 0, y: 0 } },
    { name: 'zoom 0 counts as 1', world: { x: 100, y: 0 }, zoom: 0, expected: { x: 260, y: 0 } },
  ])('$name', ({ world, zoom, expected }) => {
    const position = anchorCameraChildPosition(world, { x: 0, y: 0 }, { x: 0, y: 0 }, { x: 320, y: 180 }, { width: 640, height: 180 }, zoom);
    expect(position).toEqual(expected);
  });

  it('keeps the offset from the drawn camera, not the camera entity', () => {
    const position = anchorCameraChildPosition({ x: 110, y: 50 }, { x: 100, y: 50 }, { x: 400, y: 300 }, { x: 640, y: 360 }, { width: 640, height: 360 }, 1);
    expect(position).toEqual({ x: 410, y: 300 });
  });

  it.each([
    { factor: { x: 0, y: 0 }, expected: { x: 510, y: 220 } },
    { factor: { x: 1, y: 1 }, expected: { x: 10, y: 20 } },
    { factor: { x: 0.5, y: 0 }, expected: { x: 260, y: 220 } },
  ])('parallax factor $factor.x,$factor.y', ({ factor, expected }) => {
    expect(parallaxPosition({ x: 10, y: 20 }, { x: 500, y: 200 }, factor)).toEqual(expected);
  });
});

describe('drawing rules', () => {
  it('descendants of the primary camera are camera children, parallax applies to the entity and its children', () => {
    const s = scene([
      entity('camera', [{ type: 'Camera2D' }]),
      entity('hud', [], { parentId: 'camera' }),
      entity('hud-label', [{ type: 'ParallaxLayer' }], { parentId: 'hud' }),
      entity('far', [{ type: 'ParallaxLayer', scrollFactor: { x: 0, y: 0 } }]),
      entity('far-tree', [], { parentId: 'far' }),
      entity('near', [{ type: 'ParallaxLayer', enabled: false }]),
    ]);
    const rules = drawingRules(s, findPrimaryCamera(s));
    expect(rules.get('hud')).toEqual({ kind: 'camera-child' });
    expect(rules.get('hud-label')).toEqual({ kind: 'camera-child' });
    expect(rules.get('far-tree')).toEqual({ kind: 'parallax', scrollFactor: { x: 0, y: 0 } });
    expect(rules.get('near')).toEqual({ kind: 'world' });
    expect(rules.get('camera')).toEqual({ kind: 'world' });
  });

  it('a ParallaxLayer with scroll factor 0 stays fixed on screen while the camera pans', () => {
    const world = { x: 40, y: 30 };
    const context = (x: number) => ({ primary: null, camera: { position: { x, y: 0 }, zoom: 1 }, screen: { width: 640, height: 360 }, transforms: new Map() });
    const rule = { kind: 'parallax' as const, scrollFactor: { x: 0, y: 0 } };
    // Screen x is drawn x minus camera x.
    const screenX = (x: number) => drawingPosition(rule, world, context(x)).x - x;
    expect(screenX(0)).toBe(40);
    expect(screenX(250)).toBe(40);
    expect(screenX(-900)).toBe(40);
  });
});
