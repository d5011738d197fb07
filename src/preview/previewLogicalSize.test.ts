import { describe, expect, it } from 'vitest';
import type { ProjectData } from '../shared/types';
import { previewLogicalSize } from './previewLogicalSize';

function project(scenes: unknown[], activeSceneId: unknown = 'a', settings: unknown = { width: 800, height: 600 }): ProjectData {
  return { activeSceneId, scenes, settings } as unknown as ProjectData;
}

function camera(viewport: unknown, overrides: Record<string, unknown> = {}) {
  return { type: 'Camera2D', enabled: true, primary: true, viewport, ...overrides };
}

function entityWith(components: unknown[], enabled: unknown = true) {
  return { id: 'e', enabled, components };
}

describe('previewLogicalSize', () => {
  it.each([
    { name: 'the primary camera viewport of the active scene', p: project([{ id: 'a', entities: [entityWith([camera({ x: 320, y: 180 })])] }]), size: { x: 320, y: 180 } },
    { name: 'no clamping of small viewports', p: project([{ id: 'a', entities: [entityWith([camera({ x: 100, y: 50 })])] }]), size: { x: 100, y: 50 } },
    { name: 'a zero viewport axis falls back to the settings', p: project([{ id: 'a', entities: [entityWith([camera({ x: 0, y: 240 })])] }]), size: { x: 800, y: 240 } },
    { name: 'without a camera, the settings', p: project([{ id: 'a', entities: [] }]), size: { x: 800, y: 600 } },
    { name: 'an unknown active scene uses the first scene', p: project([{ id: 'b', entities: [entityWith([camera({ x: 640, y: 360 })])] }], 'missing'), size: { x: 640, y: 360 } },
    {
      name: 'a camera whose enabled is not exactly true is skipped for the next one',
      p: project([{ id: 'a', entities: [entityWith([camera({ x: 1, y: 1 }, { enabled: 'yes' })]), entityWith([camera({ x: 500, y: 400 })])] }]),
      size: { x: 500, y: 400 },
    },
    {
      name: 'an entity whose enabled is not exactly true is skipped',
      p: project([{ id: 'a', entities: [entityWith([camera({ x: 1, y: 1 })], null), entityWith([camera({ x: 700, y: 300 })])] }]),
      size: { x: 700, y: 300 },
    },
    { name: 'a non-primary camera does not count', p: project([{ id: 'a', entities: [entityWith([camera({ x: 10, y: 10 }, { primary: false })])] }]), size: { x: 800, y: 600 } },
    { name: 'without settings, 1280 by 720', p: project([], 'a', null), size: { x: 1280, y: 720 } },
  ])('$name', ({ p, size }) => {
    expect(previewLogicalSize(p)).toEqual(size);
  });
});
