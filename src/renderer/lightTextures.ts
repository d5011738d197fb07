// Light gradient textures, one per (shape, falloff bucket, source bucket).
import { Texture } from 'pixi.js';
import type { Light2DShape, Vector2 } from '../shared/types';
import { LIGHT_TEXTURE_SIZE, lightGradientAlphaBytes, lightTextureKey } from './lights';

function gradientCanvas(shape: Light2DShape, falloff: number, source: Vector2): HTMLCanvasElement {
  const canvas = document.createElement('canvas');
  canvas.width = LIGHT_TEXTURE_SIZE;
  canvas.height = LIGHT_TEXTURE_SIZE;
  const context = canvas.getContext('2d');
  if (!context) throw new Error('Unable to create a light texture');
  const alpha = lightGradientAlphaBytes(shape, falloff, source);
  const image = context.createImageData(LIGHT_TEXTURE_SIZE, LIGHT_TEXTURE_SIZE);
  for (let i = 0; i < alpha.length; i += 1) {
    image.data[i * 4] = 255;
    image.data[i * 4 + 1] = 255;
    image.data[i * 4 + 2] = 255;
    image.data[i * 4 + 3] = alpha[i];
  }
  context.putImageData(image, 0, 0);
  return canvas;
}

export class LightTextureCache {
  private readonly textures = new Map<string, Texture>();

  get(shape: Light2DShape, falloffBucket: number, sourceBucket: Vector2): Texture {
    const key = lightTextureKey(shape, falloffBucket, sourceBucket);
    let texture = this.textures.get(key);
    if (!texture) {
      texture = Texture.from(gradientCanvas(shape, falloffBucket, sourceBucket));
      texture.source.scaleMode = 'linear';
      this.textures.set(key, texture);
    }
    return texture;
  }

  all(): Texture[] {
    return [...this.textures.values()];
  }

  destroy(): void {
    for (const texture of this.textures.values()) texture.destroy(true);
    this.textures.clear();
  }
}
