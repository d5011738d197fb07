// Sprite-frame asset records of one image: cutting an image into frames (re-slicing
// keeps the records that renderers and clips already use), editing and duplicating
// a frame. Every function returns new records and leaves its arguments alone.
import type { AssetData, SpriteFrameData } from '../../shared/types/assets';
import { SPRITE_FRAME_MIME_TYPE } from '../../shared/types/assets';
import type { AssetFolder, ProjectData } from '../../shared/types/project';
import { cloneValue } from '../../shared/utils/clone';
import { createId } from '../../shared/utils/ids';
import { uniqueAssetFolderName } from './assetFolders';
import { defaultSpriteImportSettings } from './spriteImport';

/** An image's name without its last extension: frames are called "<base>_<index>". */
export function spriteFrameBaseName(imageName: string): string {
  return imageName.replace(/\.[^.]*$/, '');
}

/** The image's sprite-frame assets, in project order. */
export function spriteFramesOfImage(assets: readonly AssetData[], imageId: string): AssetData[] {
  return assets.filter((asset) => asset.type === 'sprite-frame' && asset.spriteFrame?.sourceAssetId === imageId);
}

export interface SliceSpriteAssetResult {
  project: ProjectData;
  /** Ids of the image's frame records after slicing, in frame order. */
  frameIds: string[];
}

export interface SliceSpriteAssetIds {
  frameId?: () => string;
  folderId?: () => string;
}

function existingFolderId(folders: readonly AssetFolder[], id: string | null | undefined): string | null {
  return id !== null && id !== undefined && folders.some((folder) => folder.id === id) ? id : null;
}

/**
 * Replaces the image's sprite frames by the given ones. Frame i keeps the id, name
 * and folder of the image's i-th existing frame, so whatever points at it keeps
 * working; further frames get new ids, the name "<base>_<i>" and the folder of the
 * existing frames, or else a new folder named after the image (inside the image's
 * folder) when several frames are cut. The new records go to the end of the asset list and the
 * image switches to multiple sprites. Gives null when the id names no image.
 */
export function sliceSpriteAsset(
  project: ProjectData,
  imageId: string,
  frames: readonly SpriteFrameData[],
  ids: SliceSpriteAssetIds = {},
): SliceSpriteAssetResult | null {
  const image = project.assets.find((asset) => asset.id === imageId);
  if (!image || image.type !== 'image') return null;
  const newFrameId = ids.frameId ?? (() => createId('sprite_frame'));
  const newFolderId = ids.folderId ?? (() => createId('asset_folder'));

  let folders = project.assetFolders ?? [];
  const existing = spriteFramesOfImage(project.assets, imageId);
  const imageFolderId = existingFolderId(folders, image.folderId);
  let targetFolderId = existing.map((asset) => existingFolderId(folders, asset.folderId)).find((id) => id !== null) ?? null;
  const base = spriteFrameBaseName(image.name);
  // Only a cut that adds records needs a folder for them; re-slicing into no more
  // frames than exist would otherwise leave an empty folder behind.
  let createdFolder = false;
  if (targetFolderId === null && frames.length > 1 && frames.length > existing.length) {
    const folder: AssetFolder = { id: newFolderId(), name: uniqueAssetFolderName(folders, imageFolderId, base), parentId: imageFolderId };
    folders = [...folders, folder];
    targetFolderId = folder.id;
    createdFolder = true;
  }

  const records: AssetData[] = frames.map((frame, index) => {
    const kept = existing[index];
    const spriteFrame: SpriteFrameData = { ...cloneValue(frame), sourceAssetId: imageId };
    return {
      id: kept ? kept.id : newFrameId(),
      name: kept ? kept.name : `${base}_${index}`,
      type: 'sprite-frame',
      mimeType: SPRITE_FRAME_MIME_TYPE,
      folderId: kept ? (kept.folderId ?? null) : (targetFolderId ?? imageFolderId),
      src: '',
      size: 0,
      width: frame.rect.width,
      height: frame.rect.height,
      spriteFrame,
    };
  });

  const replaced = new Set(existing);
  const switchedImage: AssetData = {
    ...image,
    spriteImport: { ...(image.spriteImport ?? defaultSpriteImportSettings()), spriteMode: 'multiple' },
  };
  const assets = [
    ...project.assets.filter((asset) => !replaced.has(asset)).map((asset) => (asset === image ? switchedImage : asset)),
    ...records,
  ];
  const next: ProjectData = { ...project, assets };
  if (createdFolder) next.assetFolders = folders;
  return { project: next, frameIds: records.map((record) => record.id) };
}

export type SpriteFrameAssetUpdate = Partial<Omit<AssetData, 'id' | 'type'>>;

/** Merges an edit into a sprite-frame record; a new frame rectangle also sets the record's size. */
export function updateSpriteFrameAsset(asset: AssetData, update: SpriteFrameAssetUpdate): AssetData {
  const merged: AssetData = { ...asset, ...update, id: asset.id, type: asset.type };
  const rect = update.spriteFrame?.rect;
  if (rect) {
    merged.width = rect.width;
    merged.height = rect.height;
  }
  return merged;
}

/** A copy of a sprite-frame record with a new id, named "<name> Copy"; null for anything else. */
export function duplicateSpriteFrameAsset(asset: AssetData, id: string = createId('sprite_frame')): AssetData | null {
  if (asset.type !== 'sprite-frame' || !asset.spriteFrame) return null;
  return { ...cloneValue(asset), id, name: `${asset.name} Copy` };
}
