import { describe, expect, it } from 'vitest';
import { panBy, screenToWorld, startCamera, wheelFactor, worldToScreen, zoomAt, zoomPercent, type EditorCamera } from './editorCamera';

const view = { width: 800, height: 600 };

describe('editor camera', () => {
  it.each([
    { camera: startCamera(), screen: { x: 400, y: 300 }, world: { x: 0, y: 80 } },
    { camera: startCamera(), screen: { x: 0, y: 0 }, world: { x: -400 / 0.85, y: 80 - 300 / 0.85 } },
    { camera: { position: { x: 100, y: -50 }, zoom: 2 }, screen: { x: 500, y: 100 }, world: { x: 150, y: -150 } },
    { camera: { position: { x: 0, y: 0 }, zoom: 0.15 }, screen: { x: 415, y: 300 }, world: { x: 100, y: 0 } },
    { camera: { position: { x: -32, y: 32 }, zoom: 4 }, screen: { x: 404, y: 296 }, world: { x: -31, y: 31 } },
  ])('maps $screen to $world and back at zoom $camera.zoom', ({ camera, screen, world }) => {
    const found = screenToWorld(camera, view, screen);
    expect(found.x).toBeCloseTo(world.x, 6);
    expect(found.y).toBeCloseTo(world.y, 6);
    const back = worldToScreen(camera, view, found);
    expect(back.x).toBeCloseTo(screen.x, 6);
    expect(back.y).toBeCloseTo(screen.y, 6);
  });

  it('starts at (0, 80) showing 85 %', () => {
    expect(startCamera()).toEqual({ position: { x: 0, y: 80 }, zoom: 0.85 });
    expect(zoomPercent(startCamera())).toBe(85);
  });

  it('pans opposite to the drag, by the drag divided by the zoom', () => {
    expect(panBy({ position: { x: 10, y: 10 }, zoom: 2 }, { x: 20, y: -40 })).toEqual({ position: { x: 0, y: 30 }, zoom: 2 });
  });

  it.each([
    { factor: 1.1, steps: 40, percent: 400 },
    { factor: 0.9, steps: 40, percent: 15 },
  ])('zooming by $factor repeatedly stops at $percent % and keeps the point under the pointer', ({ factor, steps, percent }) => {
    let camera: EditorCamera = startCamera();
    const pointer = { x: 123, y: 456 };
    const anchor = screenToWorld(camera, view, pointer);
    for (let step = 0; step < steps; step += 1) camera = zoomAt(camera, view, pointer, factor);
    expect(zoomPercent(camera)).toBe(percent);
    const after = screenToWorld(camera, view, pointer);
    expect(after.x).toBeCloseTo(anchor.x, 6);
    expect(after.y).toBeCloseTo(anchor.y, 6);
  });

  it.each([
    [-120, 1.1],
    [-1, 1.1],
    [0, 0.9],
    [53, 0.9],
  ])('a wheel delta of %d zooms by %d', (delta, factor) => expect(wheelFactor(delta)).toBe(factor));
});
