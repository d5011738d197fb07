// Alpha of image assets read back from their pixels, for picking through
// transparent parts of sprites and for colliders made from a sprite's outline.
// Images decode once per source; until decoded a sprite counts as opaque.
import type { AssetData } from '../../shared/types';
import type { RenderObject } from '../../renderer/renderObject';
import { outlineSampleSize, type SampledPixels } from './colliderGeneration';

function loadImage(src: string): Promise<HTMLImageElement> {
  return new Promise((resolve, reject) => {
    const image = new Image();
    image.onload = () => resolve(image);
    image.onerror = () => reject(new Error('The image could not be decoded'));
    image.src = src;
  });
}

/** RGBA pixels of an image, drawn at the given size. */
export async function decodeImagePixels(src: string, size?: { width: number; height: number }): Promise<SampledPixels> {
  const image = await loadImage(src);
  const width = size?.width ?? image.naturalWidth;
  const height = size?.height ?? image.naturalHeight;
  const canvas = document.createElement('canvas');
  canvas.width = Math.max(1, width);
  canvas.height = Math.max(1, height);
  const context = canvas.getContext('2d', { willReadFrequently: true });
  if (!context) throw new Error('The image could not be decoded');
  context.drawImage(image, 0, 0, canvas.width, canvas.height);
  return { width: canvas.width, height: canvas.height, data: context.getImageData(0, 0, canvas.width, canvas.height).data };
}

/** A texture's pixels for outlining: scaled to at most 256 on its longest side. */
export async function outlinePixels(asset: AssetData): Promise<SampledPixels | null> {
  if (!asset.src || asset.type !== 'image') return null;
  const image = await loadImage(asset.src);
  return decodeImagePixels(asset.src, outlineSampleSize(image.naturalWidth, image.naturalHeight));
}

export class TextureAlphaCache {
  private readonly pixels = new Map<string, SampledPixels | 'loading' | 'failed'>();

  /** The alpha (0..255) at texture coordinates (u, v) of the object's image, or null while unknown. */
  sample(object: RenderObject, u: number, v: number, assets: readonly AssetData[]): number | null {
    const asset = object.assetId ? assets.find((candidate) => candidate.id === object.assetId) : undefined;
    if (!asset || asset.type !== 'image' || !asset.src) return null;
    const entry = this.pixels.get(asset.src);
    if (entry === undefined) {
      this.pixels.set(asset.src, 'loading');
      decodeImagePixels(asset.src)
        .then((decoded) => this.pixels.set(asset.src, decoded))
        .catch(() => this.pixels.set(asset.src, 'failed'));
      return null;
    }
    if (typeof entry === 'string') return null;
    const x = Math.min(entry.width - 1, Math.max(0, Math.floor(u * entry.width)));
    const y = Math.min(entry.height - 1, Math.max(0, Math.floor(v * entry.height)));
    return entry.data[(y * entry.width + x) * 4 + 3];
  }
}
