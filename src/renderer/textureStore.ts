// Textures of image and sprite-frame assets, cached across rebuilds and released
// only when the renderer is destroyed.
import { ImageSource, Rectangle, Texture, type TextureSource } from 'pixi.js';
import type { AssetData } from '../shared/types';

type FilterMode = 'nearest' | 'linear';

interface CachedTexture {
  signature: string;
  texture: Texture;
}

function imageFilterMode(image: AssetData | undefined): FilterMode {
  return image?.spriteImport?.filterMode === 'nearest' ? 'nearest' : 'linear';
}

/** The image a texture's pixels come from: the asset itself, or a sprite frame's source image. */
export function textureImageAsset(asset: AssetData, assets: readonly AssetData[]): AssetData | undefined {
  if (asset.type === 'sprite-frame') return assets.find((candidate) => candidate.id === asset.spriteFrame?.sourceAssetId);
  return asset;
}

/** An asset filters "nearest" when its own (or its frame's source image's) import settings say so. */
export function assetFiltersNearest(asset: AssetData | undefined, assets: readonly AssetData[]): boolean {
  if (!asset) return false;
  return imageFilterMode(textureImageAsset(asset, assets)) === 'nearest';
}

function isTextureAsset(asset: AssetData): boolean {
  return asset.type === 'image' || asset.type === 'spritesheet' || asset.type === 'sprite-frame';
}

async function decodeImage(src: string): Promise<HTMLImageElement> {
  const image = new Image();
  image.decoding = 'async';
  image.src = src;
  await image.decode();
  return image;
}

export class TextureStore {
  private readonly sources = new Map<string, Promise<TextureSource | null>>();
  private readonly loadedSources = new Map<string, TextureSource>();
  private readonly textures = new Map<string, CachedTexture>();

  /** Loads the textures of the given assets (all texture assets when no ids are given). */
  async load(assets: readonly AssetData[], onlyIds?: ReadonlySet<string>): Promise<void> {
    const wanted = assets.filter((asset) => isTextureAsset(asset) && (!onlyIds || onlyIds.has(asset.id)));
    await Promise.all(wanted.map((asset) => this.ensure(asset, assets)));
  }

  /** The cached texture of an asset, or undefined when it was not loaded (or its data changed since). */
  get(asset: AssetData, assets: readonly AssetData[]): Texture | undefined {
    const cached = this.textures.get(asset.id);
    if (!cached) return undefined;
    return cached.signature === this.signature(asset, assets) ? cached.texture : undefined;
  }

  /** Texture for a sprite: white for no asset or a missing one; undefined while an existing asset is not loaded. */
  forAssetId(assetId: string | null | undefined, assets: readonly AssetData[]): Texture | undefined {
    if (!assetId) return Texture.WHITE;
    const asset = assets.find((candidate) => candidate.id === assetId);
    if (!asset || !isTextureAsset(asset)) return Texture.WHITE;
    return this.get(asset, assets);
  }

  /** Every texture source in the cache, for the upload before a runtime loop resumes. */
  allSources(): TextureSource[] {
    return [...this.loadedSources.values()];
  }

  destroy(): void {
    for (const { texture } of this.textures.values()) if (texture !== Texture.WHITE) texture.destroy(false);
    for (const source of this.loadedSources.values()) source.destroy();
    this.textures.clear();
    this.loadedSources.clear();
    this.sources.clear();
  }

  private signature(asset: AssetData, assets: readonly AssetData[]): string {
    const image = textureImageAsset(asset, assets);
    const filter = imageFilterMode(image);
    if (asset.type === 'sprite-frame') return `${image?.src ?? ''}:${JSON.stringify(asset.spriteFrame ?? null)}:${filter}`;
    return `${asset.src}:${filter}:${asset.spriteImport?.wrapMode === 'repeat' ? 'repeat' : 'clamp'}`;
  }

  private async ensure(asset: AssetData, assets: readonly AssetData[]): Promise<void> {
    const signature = this.signature(asset, assets);
    if (this.textures.get(asset.id)?.signature === signature) return;
    const image = textureImageAsset(asset, assets);
    const source = image && image.src ? await this.source(image) : null;
    if (this.textures.get(asset.id)?.signature === signature) return;
    const texture = source ? this.makeTexture(asset, source) : Texture.WHITE;
    const previous = this.textures.get(asset.id);
    if (previous && previous.texture !== Texture.WHITE) previous.texture.destroy(false);
    this.textures.set(asset.id, { signature, texture });
  }

  /** One GPU source per image data, filter mode and wrap mode. */
  private source(image: AssetData): Promise<TextureSource | null> {
    const scaleMode = imageFilterMode(image);
    const addressMode = image.spriteImport?.wrapMode === 'repeat' ? 'repeat' : 'clamp-to-edge';
    const key = `${scaleMode}:${addressMode}:${image.src}`;
    let pending = this.sources.get(key);
    if (!pending) {
      pending = decodeImage(image.src).then(
        (resource) => {
          const source = new ImageSource({ resource, scaleMode, addressMode, label: image.name });
          this.loadedSources.set(key, source);
          return source;
        },
        () => null,
      );
      this.sources.set(key, pending);
    }
    return pending;
  }

  private makeTexture(asset: AssetData, source: TextureSource): Texture {
    const frame = asset.spriteFrame;
    if (asset.type !== 'sprite-frame' || !frame) return new Texture({ source, label: asset.name });
    const { x, y, width, height } = frame.rect;
    // An atlas that stores a frame rotated keeps its pixels with width and height swapped.
    const region = frame.rotated ? new Rectangle(x, y, height, width) : new Rectangle(x, y, width, height);
    const sourceSize = frame.sourceSize ?? { width, height };
    const orig = new Rectangle(0, 0, sourceSize.width, sourceSize.height);
    const trim = frame.trimOffset ? new Rectangle(frame.trimOffset.x, frame.trimOffset.y, width, height) : undefined;
    return new Texture({ source, frame: region, orig, trim, rotate: frame.rotated ? 2 : 0, label: asset.name });
  }
}
