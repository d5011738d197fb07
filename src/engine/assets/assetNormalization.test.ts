import { describe, expect, it } from 'vitest';
import type { AssetData } from '../../shared/types/assets';
import { normalizeAssetRecord } from './assetNormalization';
import { defaultSpriteImportSettings } from './spriteImport';

const record = (fields: Partial<AssetData> & Pick<AssetData, 'type'>): AssetData => ({
  id: 'asset_1',
  name: 'thing',
  mimeType: 'application/octet-stream',
  src: '',
  size: 0,
  ...fields,
});

describe('normalizeAssetRecord', () => {
  it.each<[string, unknown, object]>([
    ['an image without settings gets the defaults', undefined, defaultSpriteImportSettings()],
    ['stored settings overlay the defaults', { spriteMode: 'multiple', pixelsPerUnit: 16 }, { ...defaultSpriteImportSettings(), spriteMode: 'multiple', pixelsPerUnit: 16 }],
    ['settings that are no record are replaced', 'broken', defaultSpriteImportSettings()],
    ['a stored slice replaces the default slice as a whole', { slice: { mode: 'manual' } }, { ...defaultSpriteImportSettings(), slice: { mode: 'manual' } }],
    ['a slice that is no record gets the default slice', { slice: null, filterMode: 'linear' }, { ...defaultSpriteImportSettings(), filterMode: 'linear' }],
  ])('%s', (_label, spriteImport, expected) => {
    const asset = record({ type: 'image', spriteImport: spriteImport as AssetData['spriteImport'] });
    expect(normalizeAssetRecord(asset).spriteImport).toEqual(expected);
  });

  it.each<[string, object, object, object]>([
    ['a zero-size frame is raised to 1 by 1', { x: 3, y: 4, width: 0, height: -2 }, { x: 0.5, y: 0.5 }, { rect: { x: 3, y: 4, width: 1, height: 1 }, pivot: { x: 0.5, y: 0.5 } }],
    ['a pivot outside the frame is clamped', { x: 0, y: 0, width: 8, height: 8 }, { x: -1, y: 3 }, { rect: { x: 0, y: 0, width: 8, height: 8 }, pivot: { x: 0, y: 1 } }],
    ['sizes and pivots that are no number become 1 and 0.5', { x: 0, y: 0, width: 'wide', height: null }, { x: 'left', y: 0.2 }, { rect: { x: 0, y: 0, width: 1, height: 1 }, pivot: { x: 0.5, y: 0.2 } }],
  ])('%s', (_label, rect, pivot, expected) => {
    const asset = record({
      type: 'sprite-frame',
      spriteFrame: { sourceAssetId: 'asset_img', rect, pivot, border: { left: 0, top: 0, right: 0, bottom: 0 } } as never,
    });
    expect(normalizeAssetRecord(asset).spriteFrame).toMatchObject(expected);
  });

  it('leaves a sprite-frame asset without frame data as it is', () => {
    const asset = record({ type: 'sprite-frame' });
    expect(normalizeAssetRecord(asset)).toBe(asset);
  });

  it('gives a physics-material asset without a material one named after the asset', () => {
    const asset = record({ id: 'physics_material_1', type: 'physics-material', name: 'Ice.Physics' });
    expect(normalizeAssetRecord(asset).physicsMaterial).toEqual({ id: 'physics_material_1', name: 'Ice', friction: 0.5, bounciness: 0, density: 1 });
  });

  it('clamps a stored material', () => {
    const asset = record({ type: 'physics-material', physicsMaterial: { id: 'm', name: 'M', friction: 2, bounciness: -1, density: 0 } });
    expect(normalizeAssetRecord(asset).physicsMaterial).toEqual({ id: 'm', name: 'M', friction: 1, bounciness: 0, density: 0.0001 });
  });

  it.each(['audio', 'font', 'json', 'script', 'animation'] as const)('returns a %s asset itself', (type) => {
    const asset = record({ type });
    expect(normalizeAssetRecord(asset)).toBe(asset);
  });

  it('never changes its argument', () => {
    const asset = record({ type: 'sprite-frame', spriteFrame: { sourceAssetId: 'a', rect: { x: 0, y: 0, width: 0, height: 0 }, pivot: { x: 2, y: 2 }, border: { left: 0, top: 0, right: 0, bottom: 0 } } });
    const before = JSON.stringify(asset);
    normalizeAssetRecord(asset);
    expect(JSON.stringify(asset)).toBe(before);
  });
});
