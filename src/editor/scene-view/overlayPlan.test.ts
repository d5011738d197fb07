import { describe, expect, it } from 'vitest';
import type { RenderObject } from '../../renderer/renderObject';
import { createBoxCollider2D, createCamera2D, createLight2D, createSpriteRenderer, createTransform } from '../../engine/components';
import { Scene } from '../../engine/core/Scene';
import { gridShapes, overlayShapes, OVERLAY_COLORS, type OverlayShape } from './overlayPlan';
import type { SceneTool } from './gizmoHandles';

function scene() {
  const edit = Scene.create('Overlay');
  const crate = edit.createEntity('Crate', null, [createTransform({ x: 100, y: 0 }), createSpriteRenderer(null, { x: 40, y: 40 }), { ...createBoxCollider2D({ x: 40, y: 40 }), isTrigger: true }]);
  const lamp = edit.createEntity('Lamp', null, [createTransform({ x: 0, y: 0 }), { ...createLight2D(), radius: 50, falloff: 0.5, source: { x: 0.5, y: 0 } }]);
  edit.createEntity('Camera', null, [createTransform(), { ...createCamera2D({ x: 200, y: 100 }), zoom: 2 }]);
  const objects = new Map<string, RenderObject>([
    [`${crate.id}:sprite`, { entityId: crate.id, kind: 'sprite', origin: 'center', anchor: { x: 0.5, y: 0.5 }, position: { x: 100, y: 0 }, width: 40, height: 40, rotation: 0, sortingLayer: 0 }],
  ]);
  return { data: edit.serialize(), crate, lamp, objects };
}

const colours = (shapes: OverlayShape[]) => shapes.map((shape) => shape.color);

describe('overlay plan', () => {
  it('emphasises the axes and every fourth grid line', () => {
    const lines = gridShapes({ left: -40, top: -10, right: 140, bottom: 10 }).filter((shape) => shape.kind === 'line' && shape.from.x === shape.to.x);
    expect(lines.map((line) => (line.kind === 'line' ? [line.from.x, line.color, line.alpha] : null))).toEqual([
      [-32, OVERLAY_COLORS.gridLine, 0.22],
      [0, OVERLAY_COLORS.gridAxis, 0.42],
      [32, OVERLAY_COLORS.gridLine, 0.22],
      [64, OVERLAY_COLORS.gridLine, 0.22],
      [96, OVERLAY_COLORS.gridLine, 0.22],
      [128, OVERLAY_COLORS.gridLine, 0.42],
    ]);
  });

  it('frames the camera by its viewport over its zoom, with nothing selected', () => {
    const { data, objects } = scene();
    const shapes = overlayShapes({ scene: data, objects, zoom: 1, visible: { left: 0, top: 0, right: 1, bottom: 1 }, selectedIds: [], tool: 'move', gridVisible: true, activeColliderId: null });
    expect(shapes).toEqual([{ kind: 'polygon', points: [{ x: -50, y: -25 }, { x: 50, y: -25 }, { x: 50, y: 25 }, { x: -50, y: 25 }], closed: true, color: OVERLAY_COLORS.camera, width: 1, alpha: 0.65 }]);
  });

  it.each<[SceneTool, string[]]>([
    ['select', []],
    ['move', [OVERLAY_COLORS.moveX, OVERLAY_COLORS.moveX, OVERLAY_COLORS.moveY, OVERLAY_COLORS.moveY]],
    ['rotate', [OVERLAY_COLORS.rotate, OVERLAY_COLORS.rotate]],
    ['scale', [OVERLAY_COLORS.moveX, OVERLAY_COLORS.moveY, OVERLAY_COLORS.selection]],
    ['collider', Array(4).fill(OVERLAY_COLORS.triggerCollider)],
  ])('the %s tool draws its gizmo after the selection frame', (tool, gizmo) => {
    const { data, objects, crate } = scene();
    const shapes = overlayShapes({ scene: data, objects, zoom: 2, visible: { left: 0, top: 0, right: 1, bottom: 1 }, selectedIds: [crate.id], tool, gridVisible: true, activeColliderId: null });
    const frame = shapes.findIndex((shape) => shape.kind === 'polygon' && shape.color === OVERLAY_COLORS.selection);
    // The frame: world bounds grown by 4 screen pixels (2 world pixels at 200 %), then four corner handles.
    expect(shapes[frame]).toMatchObject({ points: [{ x: 78, y: -22 }, { x: 122, y: -22 }, { x: 122, y: 22 }, { x: 78, y: 22 }] });
    expect(colours(shapes.slice(frame + 5))).toEqual(gizmo);
    const collider = shapes.find((shape) => shape.kind === 'polygon' && shape.color === OVERLAY_COLORS.triggerCollider && shape.width === 1.4);
    expect(collider).toMatchObject({ dashed: true, width: 1.4 });
  });

  it('guides a selected light: its range, the falloff ring and the off-centre source', () => {
    const { data, objects, lamp } = scene();
    const shapes = overlayShapes({ scene: data, objects, zoom: 1, visible: { left: 0, top: 0, right: 1, bottom: 1 }, selectedIds: [lamp.id], tool: 'select', gridVisible: true, activeColliderId: null });
    const light = shapes.filter((shape) => shape.color === OVERLAY_COLORS.light);
    expect(light.map((shape) => shape.kind)).toEqual(['polygon', 'polygon', 'line', 'marker']);
    expect(light[3]).toMatchObject({ at: { x: 25, y: 0 } });
  });
});
