import type { Vector2 } from '../../shared/types/components';
import type { AssetData, SpriteFrameRect } from '../../shared/types/assets';
import { sliceSpriteSheet } from './spriteSlicing';

function fallbackGrid(width: number, height: number, tileSize: Vector2, columns: number): SpriteFrameRect[] {
  const cellWidth = Math.max(1, tileSize.x);
  const cellHeight = Math.max(1, tileSize.y);
  const gridColumns = Math.max(1, Math.min(columns, Math.floor(width / cellWidth)));
  const gridRows = Math.max(1, Math.floor(height / cellHeight));
  const frames: SpriteFrameRect[] = [];
  for (let row = 0; row < gridRows; row += 1) {
    for (let column = 0; column < gridColumns; column += 1) {
      frames.push({ x: column * cellWidth, y: row * cellHeight, width: cellWidth, height: cellHeight });
    }
  }
  return frames;
}

/**
 * The tiles of a tileset image, indexed by tile number: the whole image for a
 * single sprite, the slicing grid, the image's sprite frames, or a grid of the
 * tilemap's own tile size when the image has no frames yet.
 */
export function tilemapTilesetFrames(
  asset: AssetData | null | undefined,
  assets: readonly AssetData[],
  fallbackTileSize: Vector2,
  fallbackColumns: number,
): SpriteFrameRect[] {
  if (!asset) return [];
  const width = asset.width ?? 0;
  const height = asset.height ?? 0;
  if (!(width > 0) || !(height > 0)) return [];

  const settings = asset.spriteImport;
  if (settings?.spriteMode !== 'multiple') return [{ x: 0, y: 0, width, height }];
  const sliceMode = settings.slice?.mode;
  if (sliceMode === 'cell-size' || sliceMode === 'cell-count') {
    return sliceSpriteSheet(width, height, settings.slice).map((frame) => frame.rect);
  }

  const frames = assets.flatMap((candidate) =>
    candidate.type === 'sprite-frame' && candidate.spriteFrame?.sourceAssetId === asset.id
      ? [{ ...candidate.spriteFrame.rect }]
      : [],
  );
  return frames.length > 0 ? frames : fallbackGrid(width, height, fallbackTileSize, fallbackColumns);
}
