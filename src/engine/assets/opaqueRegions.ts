import type { SpriteFrameData } from '../../shared/types/assets';
import { createSlicedFrame } from './spriteSlicing';

/**
 * Finds the islands of opaque pixels (alpha at least `threshold`) in RGBA bytes and
 * gives one frame per island, its bounding box, sorted top to bottom then left to
 * right. Islands grow through side neighbours only: pixels that touch at a corner
 * are separate sprites.
 */
export function detectOpaqueSpriteRegions(
  pixels: ArrayLike<number>,
  width: number,
  height: number,
  threshold = 16,
): SpriteFrameData[] {
  const w = Math.max(0, Math.floor(width));
  const h = Math.max(0, Math.floor(height));
  const count = w * h;
  if (count === 0) return [];

  // One pass marks opaque pixels; the flood fill then reads only this mask. 1 = opaque
  // and not yet in an island, 0 = transparent or already taken.
  const open = new Uint8Array(count);
  for (let index = 0; index < count; index += 1) {
    if (pixels[index * 4 + 3] >= threshold) open[index] = 1;
  }
  const queue = new Int32Array(count);
  const frames: SpriteFrameData[] = [];

  for (let start = 0; start < count; start += 1) {
    if (open[start] === 0) continue;
    open[start] = 0;
    let head = 0;
    let tail = 0;
    queue[tail++] = start;
    let minX = w;
    let minY = h;
    let maxX = -1;
    let maxY = -1;
    while (head < tail) {
      const index = queue[head++];
      const y = Math.floor(index / w);
      const x = index - y * w;
      if (x < minX) minX = x;
      if (x > maxX) maxX = x;
      if (y < minY) minY = y;
      if (y > maxY) maxY = y;
      if (x > 0 && open[index - 1] === 1) {
        open[index - 1] = 0;
        queue[tail++] = index - 1;
      }
      if (x < w - 1 && open[index + 1] === 1) {
        open[index + 1] = 0;
        queue[tail++] = index + 1;
      }
      if (y > 0 && open[index - w] === 1) {
        open[index - w] = 0;
        queue[tail++] = index - w;
      }
      if (y < h - 1 && open[index + w] === 1) {
        open[index + w] = 0;
        queue[tail++] = index + w;
      }
    }
    frames.push(createSlicedFrame({ x: minX, y: minY, width: maxX - minX + 1, height: maxY - minY + 1 }));
  }

  return frames.sort((a, b) => a.rect.y - b.rect.y || a.rect.x - b.rect.x);
}
