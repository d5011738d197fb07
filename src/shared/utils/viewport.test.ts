import { describe, expect, it } from 'vitest';
import type { EngineComponent, ProjectData } from '../types';
import { runtimeViewport, scalePointerToViewport } from './viewport';

function projectWith(cameras: { enabled?: boolean; entityEnabled?: boolean; primary?: boolean; viewport: { x: number; y: number } }[]): ProjectData {
  const entities = cameras.map((camera, index) => ({
    id: `entity_${index}`,
    name: `Camera ${index}`,
    enabled: camera.entityEnabled ?? true,
    parentId: null,
    children: [],
    components: [
      { type: 'Camera2D', enabled: camera.enabled ?? true, primary: camera.primary ?? true, zoom: 1, viewport: camera.viewport } as unknown as EngineComponent,
    ],
  }));
  return {
    activeSceneId: 'scene_a',
    settings: { width: 1280, height: 720 },
    scenes: [{ schemaVersion: 1, id: 'scene_a', name: 'A', entities, rootEntityIds: [] }],
  } as unknown as ProjectData;
}

describe('runtimeViewport', () => {
  it.each([
    { title: 'no camera', cameras: [], expected: { x: 1280, y: 720 } },
    { title: 'a primary camera', cameras: [{ viewport: { x: 640, y: 360 } }], expected: { x: 640, y: 360 } },
    { title: 'a zero or endless axis', cameras: [{ viewport: { x: 0, y: Number.POSITIVE_INFINITY } }], expected: { x: 1280, y: 720 } },
    {
      title: 'a disabled camera before a primary one',
      cameras: [{ enabled: false, viewport: { x: 1, y: 1 } }, { entityEnabled: false, viewport: { x: 2, y: 2 } }, { viewport: { x: 800, y: 600 } }],
      expected: { x: 800, y: 600 },
    },
    { title: 'a camera that is not primary', cameras: [{ primary: false, viewport: { x: 320, y: 200 } }], expected: { x: 1280, y: 720 } },
  ])('uses $title', ({ cameras, expected }) => {
    expect(runtimeViewport(projectWith(cameras))).toEqual(expected);
  });
});

describe('scalePointerToViewport', () => {
  it('scales each axis by logical over displayed size', () => {
    expect(scalePointerToViewport({ x: 50, y: 30 }, { x: 500, y: 300 }, { x: 1000, y: 900 })).toEqual({ x: 100, y: 90 });
  });

  it('counts sizes below one pixel as one', () => {
    expect(scalePointerToViewport({ x: 2, y: 3 }, { x: 0, y: 0.5 }, { x: 0, y: 10 })).toEqual({ x: 2, y: 30 });
  });
});
