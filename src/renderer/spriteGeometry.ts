// Drawn size and mirroring of world sprites.
import type { AssetData, SpriteRendererComponent, Vector2 } from '../shared/types';

function positive(value: unknown): number | null {
  return typeof value === 'number' && Number.isFinite(value) && value !== 0 ? value : null;
}

/**
 * The component's size, or with auto-fit the size scaled by the asset's pixel
 * size over the reference frame's, so frames cropped to different sizes keep
 * one apparent scale.
 */
export function spriteRenderSize(
  sprite: Pick<SpriteRendererComponent, 'size' | 'autoFit' | 'autoFitReferenceWidth' | 'autoFitReferenceHeight'>,
  asset: Pick<AssetData, 'width' | 'height'> | undefined,
): { width: number; height: number } {
  const width = sprite.size?.x ?? 0;
  const height = sprite.size?.y ?? 0;
  const referenceWidth = positive(sprite.autoFitReferenceWidth);
  const referenceHeight = positive(sprite.autoFitReferenceHeight);
  const assetWidth = positive(asset?.width);
  const assetHeight = positive(asset?.height);
  if (sprite.autoFit && referenceWidth && referenceHeight && assetWidth && assetHeight) {
    return { width: width * (assetWidth / referenceWidth), height: height * (assetHeight / referenceHeight) };
  }
  return { width, height };
}

/** −1 mirrors an axis: a flip mirrors it, and a negative world scale mirrors it again. */
export function spriteMirror(flipX: boolean, flipY: boolean, worldScale: Vector2): Vector2 {
  return { x: (flipX ? -1 : 1) * (worldScale.x < 0 ? -1 : 1), y: (flipY ? -1 : 1) * (worldScale.y < 0 ? -1 : 1) };
}
