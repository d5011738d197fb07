import { describe, expect, it } from 'vitest';
import type { AssetData } from '../../shared/types';
import { defaultSpriteImportSettings } from '../../engine/assets/spriteImport';
import { addFrame, applySlice, deleteFrame, dragFrameRect, duplicateFrame, frameName, gridOrManualFrames, openDraft, pivotOfLabel } from './spriteEditorModel';

function image(width: number, height: number): AssetData {
  return { id: 'sheet', name: 'hero.sheet.png', type: 'image', mimeType: 'image/png', src: '', size: 0, width, height, spriteImport: defaultSpriteImportSettings() };
}

function frameAsset(id: string, name: string, index: number): AssetData {
  return {
    id,
    name,
    type: 'sprite-frame',
    mimeType: 'application/x-velto-sprite-frame',
    src: '',
    size: 0,
    spriteFrame: { sourceAssetId: 'sheet', rect: { x: index * 8, y: 0, width: 8, height: 8 }, pivot: { x: 0.5, y: 0.5 }, border: { left: 0, top: 0, right: 0, bottom: 0 } },
  };
}

describe('sprite editor draft', () => {
  it('slices a 128 x 64 image by 32-pixel cells into eight frames named after the image', () => {
    const sheet = image(128, 64);
    const draft = openDraft(sheet, [sheet]);
    draft.settings.slice = { ...draft.settings.slice, mode: 'cell-size', cellWidth: 32, cellHeight: 32 };
    const sliced = applySlice(draft, sheet, [sheet], gridOrManualFrames(draft, sheet));
    expect(sliced.frames).toHaveLength(8);
    expect(sliced.frames.every((frame) => frame.sourceAssetId === 'sheet')).toBe(true);
    expect(sliced.frames.map((_, index) => frameName(sliced, sheet, index))).toEqual(['hero.sheet_0', 'hero.sheet_1', 'hero.sheet_2', 'hero.sheet_3', 'hero.sheet_4', 'hero.sheet_5', 'hero.sheet_6', 'hero.sheet_7']);
  });

  it('keeps the names of existing frames by position when re-slicing', () => {
    const sheet = image(64, 8);
    const assets = [sheet, frameAsset('f0', 'idle', 0), frameAsset('f1', 'run', 1)];
    const draft = openDraft(sheet, assets);
    expect(draft.frames).toHaveLength(2);
    const resliced = applySlice({ ...draft, names: ['', ''] }, sheet, assets, gridOrManualFrames({ ...draft, settings: { ...draft.settings, slice: { ...draft.settings.slice, mode: 'cell-count', columns: 4, rows: 1 } } }, sheet));
    expect(resliced.frames.map((_, index) => frameName(resliced, sheet, index))).toEqual(['idle', 'run', 'hero.sheet_2', 'hero.sheet_3']);
  });

  it('manual slicing keeps the frames, or makes one 64 x 64 frame when there are none', () => {
    const sheet = image(200, 40);
    const draft = { ...openDraft(sheet, [sheet]), settings: { ...defaultSpriteImportSettings(), slice: { ...defaultSpriteImportSettings().slice, mode: 'manual' as const } } };
    expect(gridOrManualFrames(draft, sheet).map((frame) => frame.rect)).toEqual([{ x: 0, y: 0, width: 64, height: 40 }]);
  });

  it('adds, duplicates and deletes frames, keeping the selection sensible', () => {
    const sheet = image(100, 100);
    let draft = addFrame(openDraft(sheet, [sheet]), sheet);
    expect(draft).toMatchObject({ selected: 0, names: ['hero.sheet_0'] });
    draft = duplicateFrame(draft, sheet);
    expect(draft).toMatchObject({ selected: 1, names: ['hero.sheet_0', 'hero.sheet_0 Copy'] });
    draft = deleteFrame(draft);
    expect(draft).toMatchObject({ selected: 0, names: ['hero.sheet_0'] });
    draft = deleteFrame(draft);
    expect(draft).toMatchObject({ selected: 0, frames: [] });
  });
});

describe('dragging a frame rectangle', () => {
  const size = { width: 100, height: 50 };
  const start = { x: 10, y: 10, width: 20, height: 20 };
  it.each([
    ['moves by the pointer in image pixels at 2x', 'move', 20, 10, 2, { x: 20, y: 15, width: 20, height: 20 }],
    ['stops at the right and bottom edges', 'move', 500, 500, 1, { x: 80, y: 30, width: 20, height: 20 }],
    ['stops at the left and top edges', 'move', -500, -500, 1, { x: 0, y: 0, width: 20, height: 20 }],
    ['resizes from the corner', 'resize', 7, 3, 1, { x: 10, y: 10, width: 27, height: 23 }],
    ['never resizes past the image', 'resize', 500, 500, 1, { x: 10, y: 10, width: 90, height: 40 }],
    ['never below one pixel', 'resize', -500, -500, 1, { x: 10, y: 10, width: 1, height: 1 }],
  ] as const)('%s', (_name, kind, dx, dy, scale, expected) => {
    expect(dragFrameRect(start, kind, dx, dy, scale, size)).toEqual(expected);
  });

  it('names its pivot presets as the dialog shows them', () => {
    expect(pivotOfLabel('Top Left')).toEqual({ x: 0, y: 0 });
    expect(pivotOfLabel('Bottom')).toEqual({ x: 0.5, y: 1 });
  });
});
