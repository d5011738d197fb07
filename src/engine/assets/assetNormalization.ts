// Load-time completion of asset records. Stored documents come from files, older
// versions and outside tools, so every member is checked before it is read.
import type { AssetData, SpriteFrameData, SpriteImportSettings } from '../../shared/types/assets';
import { DEFAULT_PHYSICS_MATERIAL, clampPhysicsMaterial, physicsMaterialNameFromAsset } from './physicsMaterials';
import { defaultSpriteImportSettings } from './spriteImport';

function isRecord(value: unknown): value is Record<string, unknown> {
  return typeof value === 'object' && value !== null && !Array.isArray(value);
}

/** The default settings overlaid by the stored ones. */
export function normalizeSpriteImportSettings(stored: unknown): SpriteImportSettings {
  const defaults = defaultSpriteImportSettings();
  if (!isRecord(stored)) return defaults;
  const settings = { ...defaults, ...stored } as SpriteImportSettings;
  // A slice that is no record would break every reader of the grid settings.
  return isRecord(settings.slice) ? settings : { ...settings, slice: defaults.slice };
}

function atLeastOne(value: unknown): number {
  return typeof value === 'number' && !Number.isNaN(value) ? Math.max(1, value) : 1;
}

function pivotCoordinate(value: unknown): number {
  return typeof value === 'number' && !Number.isNaN(value) ? Math.min(1, Math.max(0, value)) : 0.5;
}

/** A frame of at least 1 by 1 pixel with its pivot inside the frame. */
export function normalizeSpriteFrameData(frame: SpriteFrameData): SpriteFrameData {
  const rect = isRecord(frame.rect) ? frame.rect : { x: 0, y: 0, width: 1, height: 1 };
  const pivot = isRecord(frame.pivot) ? frame.pivot : { x: 0.5, y: 0.5 };
  return {
    ...frame,
    rect: { ...rect, width: atLeastOne(rect.width), height: atLeastOne(rect.height) },
    pivot: { ...pivot, x: pivotCoordinate(pivot.x), y: pivotCoordinate(pivot.y) },
  };
}

/**
 * Completes one stored asset: image import settings, sprite-frame rectangles and
 * pivots, and physics materials (made from the asset when missing, then clamped).
 * Completed kinds come back as new records; every other kind is returned itself.
 */
export function normalizeAssetRecord(asset: AssetData): AssetData {
  switch (asset.type) {
    case 'image':
      return { ...asset, spriteImport: normalizeSpriteImportSettings(asset.spriteImport) };
    case 'sprite-frame':
      return isRecord(asset.spriteFrame) ? { ...asset, spriteFrame: normalizeSpriteFrameData(asset.spriteFrame) } : asset;
    case 'physics-material': {
      const material = isRecord(asset.physicsMaterial)
        ? asset.physicsMaterial
        : {
            id: asset.id,
            name: physicsMaterialNameFromAsset(typeof asset.name === 'string' ? asset.name : ''),
            ...DEFAULT_PHYSICS_MATERIAL,
          };
      return { ...asset, physicsMaterial: clampPhysicsMaterial(material) };
    }
    default:
      return asset;
  }
}
