import { describe, expect, it } from 'vitest';
import type { AssetData } from '../../shared/types/assets';
import { createPhysicsMaterialAsset, physicsMaterialAssetName, updatePhysicsMaterialAsset } from './physicsMaterials';

const other: AssetData = { id: 'asset_x', name: 'x.png', type: 'image', mimeType: 'image/png', src: '', size: 0 };

describe('createPhysicsMaterialAsset', () => {
  it('makes a material asset sharing its id with the material, named after the material count', () => {
    const first = createPhysicsMaterialAsset([other], 'physics_material_1');
    expect(first).toEqual({
      id: 'physics_material_1',
      name: 'New Material 1.physics',
      type: 'physics-material',
      mimeType: 'application/x-velto-physics-material',
      src: '',
      size: 0,
      physicsMaterial: { id: 'physics_material_1', name: 'New Material 1', friction: 0.5, bounciness: 0, density: 1 },
    });
    expect(createPhysicsMaterialAsset([other, first]).name).toBe('New Material 2.physics');
  });

  it('makes a physics_material identifier by default', () => {
    const asset = createPhysicsMaterialAsset([]);
    expect(asset.id).toMatch(/^physics_material_[0-9a-f-]{36}$/);
    expect(asset.physicsMaterial?.id).toBe(asset.id);
  });
});

describe('updatePhysicsMaterialAsset', () => {
  const base = createPhysicsMaterialAsset([], 'physics_material_1');

  it.each<[string, Parameters<typeof updatePhysicsMaterialAsset>[1], { friction: number; bounciness: number; density: number }]>([
    ['values in range are kept', { friction: 0.2, bounciness: 0.8, density: 3 }, { friction: 0.2, bounciness: 0.8, density: 3 }],
    ['friction and bounciness are clamped into 0..1', { friction: 1.5, bounciness: -0.3 }, { friction: 1, bounciness: 0, density: 1 }],
    ['density is raised to 0.0001', { density: 0 }, { friction: 0.5, bounciness: 0, density: 0.0001 }],
    ['a negative density is raised too', { density: -5 }, { friction: 0.5, bounciness: 0, density: 0.0001 }],
    ['values that are no number keep the defaults', { friction: Number.NaN }, { friction: 0.5, bounciness: 0, density: 1 }],
  ])('%s', (_label, update, expected) => {
    expect(updatePhysicsMaterialAsset(base, update).physicsMaterial).toMatchObject(expected);
  });

  it.each([
    ['Ice', 'Ice.physics'],
    ['', 'Material.physics'],
    ['   ', 'Material.physics'],
  ])('renaming the material to "%s" names the asset "%s"', (name, assetName) => {
    const updated = updatePhysicsMaterialAsset(base, { name });
    expect(updated.name).toBe(assetName);
    expect(updated.physicsMaterial?.name).toBe(name);
  });

  it('keeps the material id and leaves the original record unchanged', () => {
    const updated = updatePhysicsMaterialAsset(base, { friction: 0.1, id: 'hijack' } as never);
    expect(updated.physicsMaterial?.id).toBe('physics_material_1');
    expect(base.physicsMaterial?.friction).toBe(0.5);
  });

  it('builds the material from the asset when it has none', () => {
    const bare: AssetData = { id: 'physics_material_9', name: 'Bouncy.PHYSICS', type: 'physics-material', mimeType: 'application/x-velto-physics-material', src: '', size: 0 };
    expect(updatePhysicsMaterialAsset(bare, { bounciness: 0.9 }).physicsMaterial).toEqual({
      id: 'physics_material_9',
      name: 'Bouncy',
      friction: 0.5,
      bounciness: 0.9,
      density: 1,
    });
  });
});

describe('physicsMaterialAssetName', () => {
  it('appends the suffix to the name as given', () => {
    expect(physicsMaterialAssetName('Rubber Floor')).toBe('Rubber Floor.physics');
  });
});
