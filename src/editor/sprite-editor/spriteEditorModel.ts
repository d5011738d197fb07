// The sprite editor's working copy of one image: its import settings, frames and frame names,
// with the operations the dialog offers (slice, add, duplicate, delete, drag) as plain
// functions. Nothing here touches the document; "Apply" hands the result to the store.
import { pivotPreset } from '../../engine/assets/pivotPresets';
import { defaultSpriteImportSettings } from '../../engine/assets/spriteImport';
import { sliceSpriteSheet } from '../../engine/assets/spriteSlicing';
import { spriteFrameBaseName, spriteFramesOfImage } from '../../engine/assets/spriteFrameAssets';
import type { AssetData, SpriteFrameData, SpriteFrameRect, SpriteImportSettings } from '../../shared/types';
import { cloneValue } from '../../shared/utils/clone';

export interface SpriteEditorDraft {
  settings: SpriteImportSettings;
  frames: SpriteFrameData[];
  names: string[];
  selected: number;
}

export interface ImageSize {
  width: number;
  height: number;
}

export function imageSizeOf(image: AssetData): ImageSize {
  return { width: Math.max(1, image.width ?? 1), height: Math.max(1, image.height ?? 1) };
}

export function baseNameOf(image: AssetData): string {
  return spriteFrameBaseName(image.name);
}

export const frameName = (draft: SpriteEditorDraft, image: AssetData, index: number) => draft.names[index] || `${baseNameOf(image)}_${index}`;

/** The dialog's starting copy: the image's settings (or the defaults) and its existing frames in project order. */
export function openDraft(image: AssetData, assets: readonly AssetData[]): SpriteEditorDraft {
  const existing = spriteFramesOfImage(assets, image.id).filter((asset) => asset.spriteFrame);
  return {
    settings: cloneValue(image.spriteImport ?? defaultSpriteImportSettings()),
    frames: existing.map((asset) => cloneValue(asset.spriteFrame as SpriteFrameData)),
    names: existing.map((asset) => asset.name),
    selected: 0,
  };
}

export function newFrame(image: AssetData): SpriteFrameData {
  const size = imageSizeOf(image);
  return {
    sourceAssetId: image.id,
    rect: { x: 0, y: 0, width: Math.min(64, size.width), height: Math.min(64, size.height) },
    pivot: { x: 0.5, y: 0.5 },
    border: { left: 0, top: 0, right: 0, bottom: 0 },
  };
}

/**
 * Slicing into `frames` (already computed for the mode): every frame is cut from this image;
 * frame i keeps the working name i, else the name of the existing frame asset i, else none (shown
 * as "<base>_<i>"); the first frame is selected.
 */
export function applySlice(draft: SpriteEditorDraft, image: AssetData, assets: readonly AssetData[], frames: readonly SpriteFrameData[]): SpriteEditorDraft {
  const existingNames = spriteFramesOfImage(assets, image.id).map((asset) => asset.name);
  return {
    ...draft,
    frames: frames.map((frame) => ({ ...cloneValue(frame), sourceAssetId: image.id })),
    names: frames.map((_, index) => draft.names[index] || existingNames[index] || ''),
    selected: 0,
  };
}

/** The frames of the grid modes and the manual mode; islands need the pixels and come from the dialog. */
export function gridOrManualFrames(draft: SpriteEditorDraft, image: AssetData): SpriteFrameData[] {
  const size = imageSizeOf(image);
  const mode = draft.settings.slice.mode;
  if (mode === 'manual') return draft.frames.length > 0 ? draft.frames : [newFrame(image)];
  return sliceSpriteSheet(size.width, size.height, draft.settings.slice);
}

export function addFrame(draft: SpriteEditorDraft, image: AssetData): SpriteEditorDraft {
  const index = draft.frames.length;
  return { ...draft, frames: [...draft.frames, newFrame(image)], names: [...draft.names, `${baseNameOf(image)}_${index}`], selected: index };
}

export function duplicateFrame(draft: SpriteEditorDraft, image: AssetData): SpriteEditorDraft {
  const source = draft.frames[draft.selected];
  if (!source) return draft;
  const name = `${draft.names[draft.selected] || baseNameOf(image)} Copy`;
  return { ...draft, frames: [...draft.frames, cloneValue(source)], names: [...draft.names, name], selected: draft.frames.length };
}

export function deleteFrame(draft: SpriteEditorDraft): SpriteEditorDraft {
  if (!draft.frames[draft.selected]) return draft;
  const frames = draft.frames.filter((_, index) => index !== draft.selected);
  const names = draft.names.filter((_, index) => index !== draft.selected);
  return { ...draft, frames, names, selected: Math.max(0, draft.selected - 1) };
}

export function updateFrame(draft: SpriteEditorDraft, index: number, change: Partial<SpriteFrameData>): SpriteEditorDraft {
  if (!draft.frames[index]) return draft;
  const frames = draft.frames.map((frame, at) => (at === index ? { ...frame, ...change } : frame));
  return { ...draft, frames };
}

export function renameFrame(draft: SpriteEditorDraft, index: number, name: string): SpriteEditorDraft {
  const names = [...draft.names];
  while (names.length < draft.frames.length) names.push('');
  names[index] = name;
  return { ...draft, names };
}

export type FrameDragKind = 'move' | 'resize';

/**
 * A frame rectangle after a pointer drag of (dx, dy) screen pixels, shown at `scale` screen
 * pixels per image pixel: moved within the image, or resized from the lower-right corner
 * between 1 pixel and the image's right and bottom edges.
 */
export function dragFrameRect(start: SpriteFrameRect, kind: FrameDragKind, dx: number, dy: number, scale: number, image: ImageSize): SpriteFrameRect {
  const mx = dx / (scale || 1);
  const my = dy / (scale || 1);
  if (kind === 'move') {
    const x = Math.round(start.x + mx);
    const y = Math.round(start.y + my);
    return {
      ...start,
      x: Math.min(Math.max(0, x), Math.max(0, image.width - start.width)),
      y: Math.min(Math.max(0, y), Math.max(0, image.height - start.height)),
    };
  }
  const width = Math.round(start.width + mx);
  const height = Math.round(start.height + my);
  return {
    ...start,
    width: Math.min(Math.max(1, width), Math.max(1, image.width - start.x)),
    height: Math.min(Math.max(1, height), Math.max(1, image.height - start.y)),
  };
}

/** The pivot presets as the dialog names them; each maps to the preset of the same words ("Top Left" → "top-left"). */
export const PIVOT_PRESET_LABELS = ['Center', 'Top', 'Bottom', 'Left', 'Right', 'Top Left', 'Top Right', 'Bottom Left', 'Bottom Right'] as const;

export function pivotOfLabel(label: string): { x: number; y: number } {
  return pivotPreset(label.toLowerCase().replace(/ /g, '-'));
}
