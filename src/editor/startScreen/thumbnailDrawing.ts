// Draws a recent project's thumbnail record: the background, the remembered
// view of the scene scaled to cover the canvas, a 32-unit grid and the shapes.
import type { RecentProjectPreview, ThumbnailShape, ThumbnailViewBox } from '../../desktop/recentProjects';

export const THUMBNAIL_GRID_SIZE = 32;
const GRID_COLOR = 'rgba(255, 255, 255, 0.07)';

/** The drawing calls a thumbnail needs; a 2D canvas context provides them. */
export type ThumbnailContext = Pick<
  CanvasRenderingContext2D,
  | 'save'
  | 'restore'
  | 'fillRect'
  | 'beginPath'
  | 'moveTo'
  | 'lineTo'
  | 'stroke'
  | 'translate'
  | 'rotate'
  | 'scale'
  | 'drawImage'
  | 'setTransform'
> & { fillStyle: CanvasRenderingContext2D['fillStyle']; strokeStyle: CanvasRenderingContext2D['strokeStyle']; lineWidth: number; globalAlpha: number };

export interface CoverTransform {
  scale: number;
  offsetX: number;
  offsetY: number;
}

/** Scales the view box to cover a width by height canvas, centred; the overflow is cropped. */
export function coverTransform(viewBox: ThumbnailViewBox, width: number, height: number): CoverTransform {
  const scale = Math.max(width / Math.max(viewBox.width, 1e-6), height / Math.max(viewBox.height, 1e-6));
  return {
    scale,
    offsetX: (width - viewBox.width * scale) / 2 - viewBox.x * scale,
    offsetY: (height - viewBox.height * scale) / 2 - viewBox.y * scale,
  };
}

/** World coordinates of the grid lines inside [start, start + length]. */
export function gridLines(start: number, length: number, cell = THUMBNAIL_GRID_SIZE): number[] {
  const lines: number[] = [];
  for (let at = Math.ceil(start / cell) * cell; at <= start + length; at += cell) lines.push(at);
  return lines;
}

function drawGrid(context: ThumbnailContext, viewBox: ThumbnailViewBox, scale: number): void {
  context.strokeStyle = GRID_COLOR;
  context.lineWidth = 1 / scale;
  context.beginPath();
  for (const x of gridLines(viewBox.x, viewBox.width)) {
    context.moveTo(x, viewBox.y);
    context.lineTo(x, viewBox.y + viewBox.height);
  }
  for (const y of gridLines(viewBox.y, viewBox.height)) {
    context.moveTo(viewBox.x, y);
    context.lineTo(viewBox.x + viewBox.width, y);
  }
  context.stroke();
}

function drawShape(context: ThumbnailContext, shape: ThumbnailShape, images: ReadonlyMap<string, CanvasImageSource>): void {
  context.save();
  context.globalAlpha = shape.alpha;
  context.translate(shape.x + shape.width / 2, shape.y + shape.height / 2);
  context.rotate((shape.rotation * Math.PI) / 180);
  const picture = shape.image ? images.get(shape.image.src) : undefined;
  if (shape.image && picture) {
    const { sourceX, sourceY, sourceWidth, sourceHeight } = shape.image;
    context.drawImage(picture, sourceX, sourceY, sourceWidth, sourceHeight, -shape.width / 2, -shape.height / 2, shape.width, shape.height);
  } else {
    // Also the stand-in while a picture is still decoding.
    context.fillStyle = shape.color;
    context.fillRect(-shape.width / 2, -shape.height / 2, shape.width, shape.height);
  }
  context.restore();
}

export function drawThumbnail(
  context: ThumbnailContext,
  preview: RecentProjectPreview,
  width: number,
  height: number,
  images: ReadonlyMap<string, CanvasImageSource> = new Map(),
): void {
  context.setTransform(1, 0, 0, 1, 0, 0);
  context.globalAlpha = 1;
  context.fillStyle = preview.backgroundColor;
  context.fillRect(0, 0, width, height);
  const { scale, offsetX, offsetY } = coverTransform(preview.viewBox, width, height);
  context.save();
  context.translate(offsetX, offsetY);
  context.scale(scale, scale);
  drawGrid(context, preview.viewBox, scale);
  for (const shape of preview.shapes) drawShape(context, shape, images);
  context.restore();
}
