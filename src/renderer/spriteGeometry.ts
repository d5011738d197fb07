// Drawn size and mirroring of world sprites.
import type { AssetData, SpriteRendererComponent, Vector2 } from '../shared/types';

type RenderSizeInputs = Pick<SpriteRendererComponent, 'size' | 'autoFit' | 'autoFitReferenceWidth' | 'autoFitReferenceHeight'>;

export interface RenderSize {
  width: number;
  height: number;
}

function positive(value: unknown): number | null {
  return typeof value === 'number' && Number.isFinite(value) && value !== 0 ? value : null;
}

/**
 * The component's size, or with auto-fit the size scaled by the asset's pixel
 * size over the reference frame's, so frames cropped to different sizes keep
 * one apparent scale. Written into `out`: the per-frame patch asks for every
 * auto-fit sprite and allocates nothing.
 */
export function spriteRenderSizeInto(out: RenderSize, sprite: RenderSizeInputs, asset: Pick<AssetData, 'width' | 'height'> | undefined): RenderSize {
  const width = sprite.size?.x ?? 0;
  const height = sprite.size?.y ?? 0;
  const referenceWidth = positive(sprite.autoFitReferenceWidth);
  const referenceHeight = positive(sprite.autoFitReferenceHeight);
  const assetWidth = positive(asset?.width);
  const assetHeight = positive(asset?.height);
  if (sprite.autoFit && referenceWidth && referenceHeight && assetWidth && assetHeight) {
    out.width = width * (assetWidth / referenceWidth);
    out.height = height * (assetHeight / referenceHeight);
  } else {
    out.width = width;
    out.height = height;
  }
  return out;
}

export function spriteRenderSize(sprite: RenderSizeInputs, asset: Pick<AssetData, 'width' | 'height'> | undefined): RenderSize {
  return spriteRenderSizeInto({ width: 0, height: 0 }, sprite, asset);
}

/** −1 mirrors an axis: a flip mirrors it, and a negative world scale mirrors it again. */
export function mirrorSign(flip: boolean, worldScale: number): number {
  return (flip ? -1 : 1) * (worldScale < 0 ? -1 : 1);
}

export function spriteMirror(flipX: boolean, flipY: boolean, worldScale: Vector2): Vector2 {
  return { x: mirrorSign(flipX, worldScale.x), y: mirrorSign(flipY, worldScale.y) };
}
