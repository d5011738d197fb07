import type { AssetData, PhysicsMaterial2D } from '../../shared/types/assets';
import { PHYSICS_MATERIAL_MIME_TYPE } from '../../shared/types/assets';
import { createId } from '../../shared/utils/ids';

export const DEFAULT_PHYSICS_MATERIAL = Object.freeze({ friction: 0.5, bounciness: 0, density: 1 });

/** Smallest density a material keeps: a body of zero mass would break the solver. */
export const MIN_PHYSICS_MATERIAL_DENSITY = 0.0001;

const PHYSICS_SUFFIX = /\.physics$/i;

function finiteOr(value: unknown, fallback: number): number {
  return typeof value === 'number' && Number.isFinite(value) ? value : fallback;
}

function clamp01(value: number): number {
  return Math.min(1, Math.max(0, value));
}

/** Friction and bounciness into 0..1, density at least 0.0001; values that are no number fall back to the defaults. */
export function clampPhysicsMaterial(material: PhysicsMaterial2D): PhysicsMaterial2D {
  return {
    ...material,
    friction: clamp01(finiteOr(material.friction, DEFAULT_PHYSICS_MATERIAL.friction)),
    bounciness: clamp01(finiteOr(material.bounciness, DEFAULT_PHYSICS_MATERIAL.bounciness)),
    density: Math.max(MIN_PHYSICS_MATERIAL_DENSITY, finiteOr(material.density, DEFAULT_PHYSICS_MATERIAL.density)),
  };
}

/** "<name>.physics", or "Material.physics" for a material without a name. */
export function physicsMaterialAssetName(materialName: string): string {
  return `${materialName.trim() === '' ? 'Material' : materialName}.physics`;
}

/** The material's name as the asset name implies it: without a trailing ".physics" in any case. */
export function physicsMaterialNameFromAsset(assetName: string): string {
  return assetName.replace(PHYSICS_SUFFIX, '');
}

/**
 * A new physics-material asset named "New Material <k>", k counting the project's
 * materials including this one. The asset and its material share one id.
 */
export function createPhysicsMaterialAsset(
  existingAssets: readonly AssetData[],
  id: string = createId('physics_material'),
): AssetData {
  const count = existingAssets.filter((asset) => asset.type === 'physics-material').length + 1;
  const name = `New Material ${count}`;
  return {
    id,
    name: physicsMaterialAssetName(name),
    type: 'physics-material',
    mimeType: PHYSICS_MATERIAL_MIME_TYPE,
    src: '',
    size: 0,
    physicsMaterial: { id, name, ...DEFAULT_PHYSICS_MATERIAL },
  };
}

export type PhysicsMaterialUpdate = Partial<Omit<PhysicsMaterial2D, 'id'>>;

/** Merges an edit into the asset's material, clamps it and renames the asset after it. */
export function updatePhysicsMaterialAsset(asset: AssetData, update: PhysicsMaterialUpdate): AssetData {
  const current = asset.physicsMaterial ?? {
    id: asset.id,
    name: physicsMaterialNameFromAsset(asset.name),
    ...DEFAULT_PHYSICS_MATERIAL,
  };
  const material = clampPhysicsMaterial({ ...current, ...update, id: current.id });
  return { ...asset, name: physicsMaterialAssetName(material.name), physicsMaterial: material };
}
