import { describe, expect, it } from 'vitest';
import type { RecentProjectPreview } from '../../desktop/recentProjects';
import { coverTransform, drawThumbnail, gridLines, type ThumbnailContext } from './thumbnailDrawing';

/** Records every drawing call with the fill colour and alpha in effect. */
function recordingContext() {
  const calls: string[] = [];
  const context = {
    fillStyle: '' as string,
    strokeStyle: '' as string,
    lineWidth: 1,
    globalAlpha: 1,
    save: () => calls.push('save'),
    restore: () => calls.push('restore'),
    fillRect: (x: number, y: number, w: number, h: number) => calls.push(`fillRect ${context.fillStyle} a${context.globalAlpha} ${x},${y},${w},${h}`),
    beginPath: () => undefined,
    moveTo: () => undefined,
    lineTo: () => undefined,
    stroke: () => calls.push('grid'),
    translate: (x: number, y: number) => calls.push(`translate ${x},${y}`),
    rotate: (angle: number) => calls.push(`rotate ${angle.toFixed(4)}`),
    scale: (x: number, y: number) => calls.push(`scale ${x},${y}`),
    drawImage: (...args: unknown[]) => calls.push(`drawImage ${args.slice(1).join(',')}`),
    setTransform: () => undefined,
  };
  return { context: context as unknown as ThumbnailContext, calls };
}

describe('coverTransform', () => {
  it.each([
    // A 16:9 box into a 16:9 canvas fits exactly.
    [{ x: -160, y: -90, width: 320, height: 180 }, 160, 90, { scale: 0.5, offsetX: 80, offsetY: 45 }],
    // A wide box into a square canvas is scaled by height and cropped at the sides.
    [{ x: 0, y: 0, width: 400, height: 100 }, 100, 100, { scale: 1, offsetX: -150, offsetY: 0 }],
    // A tall box into a wide canvas is scaled by width and cropped top and bottom.
    [{ x: 0, y: 0, width: 100, height: 400 }, 200, 100, { scale: 2, offsetX: 0, offsetY: -350 }],
  ])('%j on %d by %d covers with %j', (viewBox, width, height, expected) => {
    expect(coverTransform(viewBox, width, height)).toEqual(expected);
  });
});

describe('gridLines', () => {
  it.each([
    [-40, 100, [-32, 0, 32]],
    [0, 64, [0, 32, 64]],
    [5, 20, []],
  ])('from %d over %d: %j', (start, length, expected) => {
    expect(gridLines(start, length)).toEqual(expected);
  });
});

describe('drawThumbnail', () => {
  const preview: RecentProjectPreview = {
    backgroundColor: '#223344',
    sceneName: 'Main',
    entityCount: 2,
    viewBox: { x: 0, y: 0, width: 160, height: 90 },
    shapes: [
      { x: 10, y: 10, width: 20, height: 10, rotation: 90, color: '#ff0000', alpha: 0.5 },
      {
        x: 40,
        y: 0,
        width: 16,
        height: 16,
        rotation: 0,
        color: '#dbe6dc',
        alpha: 1,
        image: { src: 'data:image/png;base64,AA', sourceX: 8, sourceY: 0, sourceWidth: 8, sourceHeight: 8, imageWidth: 16, imageHeight: 8 },
      },
    ],
  };

  it('fills the background, draws the grid, then each shape about its centre with its alpha', () => {
    const { context, calls } = recordingContext();
    drawThumbnail(context, preview, 320, 180);
    expect(calls[0]).toBe('fillRect #223344 a1 0,0,320,180');
    expect(calls.slice(1, 4)).toEqual(['save', 'translate 0,0', 'scale 2,2']);
    expect(calls[4]).toBe('grid');
    expect(calls).toContain('translate 20,15');
    expect(calls).toContain(`rotate ${(Math.PI / 2).toFixed(4)}`);
    expect(calls).toContain('fillRect #ff0000 a0.5 -10,-5,20,10');
  });

  it('an image shape shows its source rectangle once decoded, its colour until then', () => {
    const pending = recordingContext();
    drawThumbnail(pending.context, preview, 160, 90);
    expect(pending.calls).toContain('fillRect #dbe6dc a1 -8,-8,16,16');
    const loaded = recordingContext();
    const picture = {} as CanvasImageSource;
    drawThumbnail(loaded.context, preview, 160, 90, new Map([['data:image/png;base64,AA', picture]]));
    expect(loaded.calls).toContain('drawImage 8,0,8,8,-8,-8,16,16');
    expect(loaded.calls.some((call) => call.startsWith('fillRect #dbe6dc'))).toBe(false);
  });
});
