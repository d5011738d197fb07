import { describe, expect, it } from 'vitest';
import { pickGizmo, type GizmoQuery, type GizmoTarget, type SceneTool } from './gizmoHandles';

const target: GizmoTarget = {
  centre: { x: 100, y: 100 },
  rotation: 0,
  bounds: { left: 50, top: 70, right: 150, bottom: 130 },
  size: { width: 100, height: 60 },
  light: null,
  colliderHandles: [
    { handle: 'collider-right', world: { x: 132, y: 100 } },
    { handle: 'collider-point-2', world: { x: 90, y: 60 } },
  ],
};

function query(tool: SceneTool, zoom: number, screenOffset: { x: number; y: number }, from = target.centre): GizmoQuery {
  // Offsets are given in screen pixels, as a user sees them; the test turns them into world units.
  return { tool, selectionCount: 1, zoom, target, point: { x: from.x + screenOffset.x / zoom, y: from.y + screenOffset.y / zoom } };
}

describe('gizmo hit test', () => {
  it.each([
    // move arrows: 62 px long, 7 px either side, at any zoom
    { tool: 'move', zoom: 1, offset: { x: 30, y: 6 }, hit: 'move-x' },
    { tool: 'move', zoom: 0.25, offset: { x: 61, y: -6.9 }, hit: 'move-x' },
    { tool: 'move', zoom: 4, offset: { x: 63, y: 0 }, hit: null },
    { tool: 'move', zoom: 1, offset: { x: 30, y: 8 }, hit: null },
    { tool: 'move', zoom: 2, offset: { x: 5, y: -40 }, hit: 'move-y' },
    { tool: 'move', zoom: 2, offset: { x: 0, y: 40 }, hit: null },
    { tool: 'move', zoom: 1, offset: { x: -20, y: 0 }, hit: null },
    // the rotate ring: radius max(w, h)/2 + 24 px, hit within 8 px
    { tool: 'rotate', zoom: 1, offset: { x: 74, y: 0 }, hit: 'rotate' },
    { tool: 'rotate', zoom: 1, offset: { x: 0, y: -81 }, hit: 'rotate' },
    { tool: 'rotate', zoom: 1, offset: { x: 0, y: -83 }, hit: null },
    { tool: 'rotate', zoom: 0.5, offset: { x: 0.5 * 50 + 24, y: 0 }, hit: 'rotate' },
    { tool: 'rotate', zoom: 1, offset: { x: 10, y: 10 }, hit: null },
    // the select tool has no gizmo
    { tool: 'select', zoom: 1, offset: { x: 30, y: 0 }, hit: null },
  ] as const)('$tool at zoom $zoom, $offset px from the centre → $hit', ({ tool, zoom, offset, hit }) => {
    expect(pickGizmo(query(tool, zoom, offset))).toBe(hit);
  });

  it.each([
    { zoom: 1, at: { x: 150, y: 100 }, offset: { x: 0, y: 8 }, hit: 'scale-x' },
    { zoom: 1, at: { x: 100, y: 130 }, offset: { x: -8, y: 0 }, hit: 'scale-y' },
    { zoom: 3, at: { x: 150, y: 130 }, offset: { x: 5, y: 5 }, hit: 'scale-xy' },
    { zoom: 3, at: { x: 150, y: 130 }, offset: { x: 9, y: 9 }, hit: null },
  ] as const)('scale handle near $at at zoom $zoom → $hit', ({ zoom, at, offset, hit }) => {
    expect(pickGizmo(query('scale', zoom, offset, at))).toBe(hit);
  });

  it.each([
    { zoom: 1, at: { x: 132, y: 100 }, offset: { x: 9, y: 0 }, hit: 'collider-right' },
    { zoom: 0.5, at: { x: 90, y: 60 }, offset: { x: 0, y: -10 }, hit: 'collider-point-2' },
    { zoom: 2, at: { x: 132, y: 100 }, offset: { x: 11, y: 0 }, hit: null },
  ] as const)('collider tool: near $at at zoom $zoom → $hit', ({ zoom, at, offset, hit }) => {
    expect(pickGizmo(query('collider', zoom, offset, at))).toBe(hit);
  });

  it('tests a light source point before the move arrows, turned with the entity', () => {
    const lit: GizmoTarget = { ...target, rotation: 90, light: { shape: 'circle', radius: 40, size: { x: 0, y: 0 }, source: { x: 0.5, y: 0 } } };
    // Source (0.5, 0) × radius 40 = (20, 0), turned 90° clockwise → (0, 20) below the centre.
    expect(pickGizmo({ tool: 'move', selectionCount: 1, zoom: 1, target: lit, point: { x: 100, y: 120 } })).toBe('light-source');
    expect(pickGizmo({ tool: 'move', selectionCount: 1, zoom: 1, target: lit, point: { x: 120, y: 100 } })).toBe('move-x');
  });

  it('offers no handle with two entities selected', () => {
    expect(pickGizmo({ ...query('move', 1, { x: 30, y: 0 }), selectionCount: 2 })).toBeNull();
  });
});
