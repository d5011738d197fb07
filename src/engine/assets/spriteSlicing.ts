import type { Vector2 } from '../../shared/types/components';
import type { SpriteFrameData, SpriteFrameRect, SpriteSliceSettings } from '../../shared/types/assets';

/** A frame as slicing and island detection make it: centred pivot, no border, no source yet. */
export function createSlicedFrame(rect: SpriteFrameRect): SpriteFrameData {
  return {
    sourceAssetId: '',
    rect,
    pivot: { x: 0.5, y: 0.5 },
    border: { left: 0, top: 0, right: 0, bottom: 0 },
  };
}

// Stored settings may predate a field; a missing offset or padding means none.
function vectorOrZero(value: Vector2 | undefined): Vector2 {
  return { x: value?.x ?? 0, y: value?.y ?? 0 };
}

/**
 * Cuts a sheet into a grid of frames, row by row from the top left. "manual" and
 * "automatic" slicing make their frames elsewhere, so they give none here. Cells
 * that would cross the image's right or bottom edge are dropped.
 */
export function sliceSpriteSheet(width: number, height: number, settings: SpriteSliceSettings): SpriteFrameData[] {
  if (settings.mode === 'manual' || settings.mode === 'automatic') return [];
  const offset = vectorOrZero(settings.offset);
  const padding = vectorOrZero(settings.padding);
  const byCount = settings.mode === 'cell-count';

  const cellWidth = byCount
    ? Math.floor((width - offset.x - Math.max(0, settings.columns - 1) * padding.x) / Math.max(1, settings.columns))
    : settings.cellWidth;
  const cellHeight = byCount
    ? Math.floor((height - offset.y - Math.max(0, settings.rows - 1) * padding.y) / Math.max(1, settings.rows))
    : settings.cellHeight;
  if (!(cellWidth > 0) || !(cellHeight > 0)) return [];

  const columns = byCount
    ? Math.max(1, settings.columns)
    : Math.max(0, Math.floor((width - offset.x + padding.x) / (cellWidth + padding.x)));
  const rows = byCount
    ? Math.max(1, settings.rows)
    : Math.max(0, Math.floor((height - offset.y + padding.y) / (cellHeight + padding.y)));

  const frames: SpriteFrameData[] = [];
  for (let row = 0; row < rows; row += 1) {
    const y = offset.y + row * (cellHeight + padding.y);
    if (y + cellHeight > height) continue;
    for (let column = 0; column < columns; column += 1) {
      const x = offset.x + column * (cellWidth + padding.x);
      if (x + cellWidth > width) continue;
      frames.push(createSlicedFrame({ x, y, width: cellWidth, height: cellHeight }));
    }
  }
  return frames;
}
