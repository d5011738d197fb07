import { describe, expect, it } from 'vitest';
import { createAnchor, createUICanvas, createUIPanel, vec } from '../../engine/components/factories';
import { attach, entity, scene } from '../../runtime/testing/runtimeFixtures';
import type { AnchorPoint, EntityData } from '../types';
import { resolveUIRects } from './uiLayout';

function canvasWith(...children: EntityData[]) {
  const canvas = entity('Canvas', [createUICanvas()]);
  for (const child of children) attach(canvas, child);
  return { canvas, scene: scene('UI', [canvas, ...children]) };
}

function anchored(name: string, point: AnchorPoint, size: [number, number], offset: [number, number] = [0, 0]) {
  const anchor = createAnchor(point, vec(size[0], size[1]));
  anchor.offset = vec(offset[0], offset[1]);
  return entity(name, [anchor]);
}

describe('resolveUIRects', () => {
  it.each<[AnchorPoint, [number, number], [number, number, number, number]]>([
    ['top-left', [1280, 720], [10, 10, 200, 50]],
    ['top-center', [1280, 720], [550, 10, 200, 50]],
    ['top-right', [1280, 720], [1090, 10, 200, 50]],
    ['middle-left', [1280, 720], [10, 345, 200, 50]],
    ['center', [1280, 720], [550, 345, 200, 50]],
    ['middle-right', [800, 600], [610, 285, 200, 50]],
    ['bottom-left', [800, 600], [10, 560, 200, 50]],
    ['bottom-center', [800, 600], [310, 560, 200, 50]],
  ])('places a 200 x 50 element anchored %s with offset (10, 10) on a %j canvas', (point, viewport, [x, y, width, height]) => {
    const element = anchored('Element', point, [200, 50], [10, 10]);
    const { scene: ui } = canvasWith(element);
    expect(resolveUIRects(ui, vec(viewport[0], viewport[1])).get(element.id)).toEqual({ x, y, width, height });
  });

  it('puts the element\'s own matching corner on the anchor point (bottom-right with a negative offset)', () => {
    const element = anchored('Element', 'bottom-right', [200, 50], [-10, -10]);
    const { canvas, scene: ui } = canvasWith(element);
    const rects = resolveUIRects(ui, vec(1280, 720));
    expect(rects.get(canvas.id)).toEqual({ x: 0, y: 0, width: 1280, height: 720 });
    expect(rects.get(element.id)).toEqual({ x: 1070, y: 660, width: 200, height: 50 });
  });

  it('stretches inside the parent by the offset on both sides and never gives a negative size', () => {
    const panel = anchored('Panel', 'top-left', [400, 300]);
    const fill = anchored('Fill', 'stretch', [0, 0], [20, 10]);
    const tooWide = anchored('Too wide', 'stretch', [0, 0], [300, 200]);
    attach(panel, fill);
    attach(panel, tooWide);
    const { scene: ui } = canvasWith(panel);
    ui.entities.push(fill, tooWide);
    const rects = resolveUIRects(ui, vec(1280, 720));
    expect(rects.get(fill.id)).toEqual({ x: 20, y: 10, width: 360, height: 280 });
    expect(rects.get(tooWide.id)).toEqual({ x: 300, y: 200, width: 0, height: 0 });
  });

  it('lays a vertical panel\'s children out in scene order, ignoring their anchor points, and a horizontal one in a row', () => {
    const column = anchored('Column', 'top-left', [300, 400], [100, 50]);
    const columnPanel = { ...createUIPanel(), layout: 'vertical' as const, spacing: 5, padding: { left: 10, top: 10, right: 10, bottom: 10 } };
    column.components.push(columnPanel);
    const first = anchored('First', 'bottom-right', [80, 40], [999, 999]);
    const second = anchored('Second', 'center', [80, 60]);
    attach(column, first);
    attach(column, second);
    const row = anchored('Row', 'top-left', [500, 100], [0, 500]);
    row.components.push({ ...createUIPanel(), layout: 'horizontal' as const, spacing: 4, padding: { left: 2, top: 3, right: 2, bottom: 3 } });
    const left = anchored('Left', 'center', [120, 10]);
    const rest = anchored('Rest', 'stretch', [0, 0]);
    attach(row, left);
    attach(row, rest);
    const { scene: ui } = canvasWith(column, row);
    ui.entities.push(first, second, left, rest);
    const rects = resolveUIRects(ui, vec(1280, 720));
    expect(rects.get(first.id)).toEqual({ x: 110, y: 60, width: 280, height: 40 });
    expect(rects.get(second.id)).toEqual({ x: 110, y: 105, width: 280, height: 60 });
    expect(rects.get(left.id)).toEqual({ x: 2, y: 503, width: 120, height: 94 });
    // A stretched child of a row is as wide as the whole inner area.
    expect(rects.get(rest.id)).toEqual({ x: 126, y: 503, width: 496, height: 94 });
  });

  it('leaves out entities without a canvas above them, without an enabled anchor, or on a parent loop', () => {
    const stray = anchored('Stray', 'center', [10, 10]);
    const unanchored = entity('Plain');
    const disabledAnchor = anchored('Disabled anchor', 'center', [10, 10]);
    disabledAnchor.components[1].enabled = false;
    const loopA = anchored('Loop A', 'center', [10, 10]);
    const loopB = anchored('Loop B', 'center', [10, 10]);
    loopA.parentId = loopB.id;
    loopB.parentId = loopA.id;
    const { canvas, scene: ui } = canvasWith(unanchored, disabledAnchor);
    ui.entities.push(stray, loopA, loopB);
    const rects = resolveUIRects(ui, vec(640, 480));
    expect([...rects.keys()]).toEqual([canvas.id]);
  });

  it('gives a nested canvas the whole viewport and keeps disabled entities in the layout', () => {
    const outer = anchored('Outer', 'top-left', [100, 100], [50, 50]);
    const inner = entity('Inner canvas', [createUICanvas()], { enabled: false });
    attach(outer, inner);
    const { scene: ui } = canvasWith(outer);
    ui.entities.push(inner);
    expect(resolveUIRects(ui, vec(640, 480)).get(inner.id)).toEqual({ x: 0, y: 0, width: 640, height: 480 });
  });
});
