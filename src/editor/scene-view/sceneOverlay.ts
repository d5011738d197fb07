// The scene view's overlay on the renderer's seam: the grid behind the scene and
// the selection, gizmos and guides above it, drawn from the shapes the overlay
// plan lists. The view sets `state` and asks the renderer to redraw.
import { Graphics } from 'pixi.js';
import type { EditorOverlay, EditorOverlayFrame, EditorOverlayLayers } from '../../renderer/editorOverlay';
import type { SceneTool } from './gizmoHandles';
import { gridShapes, overlayShapes, type OverlayShape } from './overlayPlan';

export interface SceneOverlayState {
  selectedIds: readonly string[];
  tool: SceneTool;
  gridVisible: boolean;
  activeColliderId: string | null;
}

function colorNumber(color: string): number {
  return Number.parseInt(color.slice(1), 16);
}

function strokeDashed(graphics: Graphics, points: ReadonlyArray<{ x: number; y: number }>, closed: boolean): void {
  const count = closed ? points.length : points.length - 1;
  // Every other segment of the outline: triggers read as dashed at any zoom without a dash pattern.
  for (let index = 0; index < count; index += 2) {
    const a = points[index];
    const b = points[(index + 1) % points.length];
    graphics.moveTo(a.x, a.y).lineTo(b.x, b.y);
  }
}

export function drawShapes(graphics: Graphics, shapes: readonly OverlayShape[], zoom: number): void {
  for (const shape of shapes) {
    switch (shape.kind) {
      case 'line':
        graphics.moveTo(shape.from.x, shape.from.y).lineTo(shape.to.x, shape.to.y).stroke({ color: colorNumber(shape.color), width: shape.width / zoom, alpha: shape.alpha });
        break;
      case 'polygon': {
        if (shape.points.length < 2) break;
        if (shape.fill) {
          graphics.poly(shape.points.flatMap((p) => [p.x, p.y]), true).fill({ color: colorNumber(shape.fill.color), alpha: shape.fill.alpha });
        }
        if (shape.width <= 0) break;
        if (shape.dashed) strokeDashed(graphics, shape.points, shape.closed);
        else graphics.poly(shape.points.flatMap((p) => [p.x, p.y]), shape.closed);
        graphics.stroke({ color: colorNumber(shape.color), width: shape.width / zoom, alpha: shape.alpha });
        break;
      }
      case 'circle':
        graphics.circle(shape.centre.x, shape.centre.y, shape.radius).stroke({ color: colorNumber(shape.color), width: shape.width / zoom, alpha: shape.alpha });
        break;
      case 'marker': {
        const size = shape.size / zoom;
        if (shape.shape === 'square') graphics.rect(shape.at.x - size / 2, shape.at.y - size / 2, size, size);
        else graphics.circle(shape.at.x, shape.at.y, size / 2);
        graphics.fill({ color: colorNumber(shape.color) });
        break;
      }
      default: {
        const unknown: never = shape;
        return unknown;
      }
    }
  }
}

export class SceneOverlay implements EditorOverlay {
  state: SceneOverlayState = { selectedIds: [], tool: 'move', gridVisible: true, activeColliderId: null };
  private grid: Graphics | null = null;
  private guides: Graphics | null = null;

  attach(layers: EditorOverlayLayers): void {
    this.grid = new Graphics({ label: 'editor-grid' });
    this.guides = new Graphics({ label: 'editor-guides' });
    layers.grid.addChild(this.grid);
    layers.overlay.addChild(this.guides);
  }

  draw(frame: EditorOverlayFrame): void {
    const { grid, guides } = this;
    if (!grid || !guides) return;
    const { camera, screen } = frame;
    const halfWidth = screen.width / 2 / camera.zoom;
    const halfHeight = screen.height / 2 / camera.zoom;
    const visible = { left: camera.position.x - halfWidth, top: camera.position.y - halfHeight, right: camera.position.x + halfWidth, bottom: camera.position.y + halfHeight };
    grid.clear();
    if (this.state.gridVisible) drawShapes(grid, gridShapes(visible), camera.zoom);
    guides.clear();
    drawShapes(
      guides,
      overlayShapes({
        scene: frame.scene,
        objects: frame.renderObjects,
        zoom: camera.zoom,
        visible,
        selectedIds: this.state.selectedIds,
        tool: this.state.tool,
        gridVisible: this.state.gridVisible,
        activeColliderId: this.state.activeColliderId,
      }),
      camera.zoom,
    );
  }

  detach(): void {
    this.grid?.destroy();
    this.guides?.destroy();
    this.grid = null;
    this.guides = null;
  }
}
