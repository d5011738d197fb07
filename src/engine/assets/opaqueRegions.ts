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
  const isOpaque = (index: number): boolean => pixels[index * 4 + 3] >= threshold;

  const visited = new Uint8Array(count);
  const queue = new Int32Array(count);
  const frames: SpriteFrameData[] = [];

  for (let start = 0; start < count; start += 1) {
    if (visited[start] || !isOpaque(start)) continue;
    visited[start] = 1;
    let head = 0;
    let tail = 0;
    queue[tail++] = start;
    let minX = w;
    let minY = h;
    let maxX = -1;
    let maxY = -1;
    while (head < tail) {
      const index = queue[head++];
      const x = index % w;
      const y = (index - x) / w;
      if (x < minX) minX = x;
      if (x > maxX) maxX = x;
      if (y < minY) minY = y;
      if (y > maxY) maxY = y;
      const visit = (neighbour: number): void => {
        if (!visited[neighbour] && isOpaque(neighbour)) {
          visited[neighbour] = 1;
          queue[tail++] = neighbour;
        }
      };
      if (x > 0) visit(index - 1);
      if (x < w - 1) visit(index + 1);
      if (y > 0) visit(index - w);
      if (y < h - 1) visit(index + w);
    }
    frames.push(createSlicedFrame({ x: minX, y: minY, width: maxX - minX + 1, height: maxY - minY + 1 }));
  }

  return frames.sort((a, b) => a.rect.y - b.rect.y || a.rect.x - b.rect.x);
}
