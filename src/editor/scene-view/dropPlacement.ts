// Where entities made from a drop onto the scene view go.
import type { AssetData, Vector2 } from '../../shared/types';

/** The k-th of n dropped sprites: a square grid of ⌈√n⌉ columns spaced max(24, grid size). */
export function droppedAssetPosition(drop: Vector2, index: number, count: number, gridSize: number): Vector2 {
  const columns = Math.max(1, Math.ceil(Math.sqrt(count)));
  const spacing = Math.max(24, Number.isFinite(gridSize) ? gridSize : 0);
  return { x: drop.x + (index % columns) * spacing, y: drop.y + Math.floor(index / columns) * spacing };
}

/** Sprites of dropped files go 24 px apart diagonally. */
export function droppedFilePosition(drop: Vector2, index: number): Vector2 {
  return { x: drop.x + 24 * index, y: drop.y + 24 * index };
}

export function isSpriteSource(asset: Pick<AssetData, 'type'>): boolean {
  return asset.type === 'image' || asset.type === 'sprite-frame';
}

export function notSpriteWarning(count: number): string {
  return count === 1 ? '1 selected asset is not an image or sprite frame' : `${count} selected assets are not an image or sprite frame`;
}

export function importedAssetsInfo(count: number): string {
  return count === 1 ? '1 asset imported into the Project' : `${count} assets imported into the Project`;
}
