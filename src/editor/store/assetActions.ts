// Asset records and their virtual folders: import, folders, removal, physics
// materials, sprite import and frames, and the desktop's external files.
import type { AssetData, AssetFolder, ProjectData } from '../../shared/types';
import { errorMessage } from '../../shared/utils/errors';
import {
  applyTextureAtlasImports,
  canMoveAssetFolder,
  createPhysicsMaterialAsset,
  duplicateSpriteFrameAsset,
  sliceSpriteAsset,
  uniqueAssetFolderName,
  updatePhysicsMaterialAsset,
  updateSpriteFrameAsset,
} from '../../engine/assets';
import { dataUrlToBytes } from '../../engine/assets/dataUrl';
import { readImageSize } from '../../engine/assets/imageSize';
import { ProjectStorage } from '../../engine/project/ProjectStorage';
import { cloneValue, createId } from '../../shared/utils';
import type { AssetActions } from './editorStoreTypes';
import { removeAssetFromProject, removedAssetIds } from './assetRemoval';
import { dropRemovedFrames, keptAssetReferences, keptReferencesWarning } from './danglingReferences';
import { countLabel, replaceById, type StoreContext } from './storeContext';

const folderListOf = (project: ProjectData): AssetFolder[] => project.assetFolders ?? [];

/**
 * The host reads a changed file's bytes but not a picture's size; a picture redrawn at a size
 * larger or smaller than before would keep its old width and height, so they are read again
 * from the new bytes (unreadable headers keep the stored size).
 */
function withCurrentImageSizes(assets: readonly AssetData[]): AssetData[] {
  return assets.map((asset) => {
    if (asset.type !== 'image' || !asset.sourceChanged) return asset;
    const bytes = dataUrlToBytes(asset.src);
    const size = bytes ? readImageSize(bytes) : null;
    return size && (size.width !== asset.width || size.height !== asset.height) ? { ...asset, width: size.width, height: size.height } : asset;
  });
}
const joined = (ids: readonly string[]) => ids.join(':');

export function createAssetActions(ctx: StoreContext): AssetActions {
  const commitAssets = (project: ProjectData, assets: AssetData[], key: string | null) =>
    ctx.commit({ ...project, assets }, key);

  /** Changes one asset by id; unknown ids change nothing. */
  const editAsset = (assetId: string, key: string, change: (asset: AssetData) => AssetData | null) => {
    const { project } = ctx.get();
    const asset = project.assets.find((candidate) => candidate.id === assetId);
    const changed = asset ? change(asset) : null;
    if (!changed) return;
    commitAssets(project, replaceById(project.assets, assetId, () => changed) as AssetData[], key);
  };

  const actions: AssetActions = {
    async importAssets(files, folderId = null) {
      try {
        const records = await ctx.deps.assetLoader.importFiles(files);
        const compiled = await Promise.all(records.map((record) => ctx.deps.compileAsset(record)));
        const placed = compiled.map((record) => ({ ...record, folderId }));
        const { project } = ctx.get();
        const atlas = applyTextureAtlasImports(project.assets, placed, folderId);
        ctx.commit({ ...project, assets: [...atlas.projectAssets, ...atlas.importedAssets] });
        ctx.log('info', `${countLabel(atlas.importedAssets.length, 'asset')} imported`, 'Assets');
        return atlas.importedAssets;
      } catch (reason) {
        ctx.log('error', errorMessage(reason, 'Asset import failed'), 'Assets');
        return [];
      }
    },

    createAssetFolder(name = 'New Folder', parentId = null) {
      const { project } = ctx.get();
      const folders = folderListOf(project);
      const parent = parentId !== null && folders.some((folder) => folder.id === parentId) ? parentId : null;
      const folder: AssetFolder = { id: createId('asset_folder'), name: uniqueAssetFolderName(folders, parent, name), parentId: parent };
      ctx.commit({ ...project, assetFolders: [...folders, folder] }, `asset-folder:create:${folder.id}`);
      ctx.log('info', `${folder.name} created`, 'Assets');
      return folder.id;
    },

    renameAssetFolder(id, name) {
      const { project } = ctx.get();
      const folders = folderListOf(project);
      const next = replaceById(folders, id, (folder) => ({
        ...folder,
        name: uniqueAssetFolderName(folders, folder.parentId, name, id),
      }));
      if (next) ctx.commit({ ...project, assetFolders: next }, `asset-folder:rename:${id}`);
    },

    moveAssetFolder(id, parentId) {
      const { project } = ctx.get();
      const folders = folderListOf(project);
      if (!folders.some((folder) => folder.id === id)) return;
      if (parentId !== null && !folders.some((folder) => folder.id === parentId)) return;
      if (!canMoveAssetFolder(folders, id, parentId)) return;
      const next = replaceById(folders, id, (folder) => ({ ...folder, parentId })) as AssetFolder[];
      ctx.commit({ ...project, assetFolders: next }, `asset-folder:move:${id}`);
    },

    deleteAssetFolder(id) {
      const { project } = ctx.get();
      const folders = folderListOf(project);
      const folder = folders.find((candidate) => candidate.id === id);
      if (!folder) return;
      const assetFolders = folders
        .filter((candidate) => candidate.id !== id)
        .map((candidate) => (candidate.parentId === id ? { ...candidate, parentId: folder.parentId } : candidate));
      const assets = project.assets.map((asset) => (asset.folderId === id ? { ...asset, folderId: folder.parentId } : asset));
      ctx.commit({ ...project, assetFolders, assets }, `asset-folder:delete:${id}`);
      ctx.log('info', `${folder.name} removed; its contents were moved up`, 'Assets');
    },

    moveAssetsToFolder(ids, folderId) {
      const { project } = ctx.get();
      if (ids.length === 0) return;
      if (folderId !== null && !folderListOf(project).some((folder) => folder.id === folderId)) return;
      const moving = new Set(ids);
      const assets = project.assets.map((asset) => (moving.has(asset.id) ? { ...asset, folderId } : asset));
      commitAssets(project, assets, `asset:move:${joined(ids)}`);
    },

    deleteAsset(id) {
      const { project } = ctx.get();
      const asset = project.assets.find((candidate) => candidate.id === id);
      if (!asset) return;
      ctx.commit(removeAssetFromProject(project, id), `asset:delete:${id}`);
      ctx.log('info', `${asset.name} removed`, 'Assets');
      const kept = keptReferencesWarning([asset.name], keptAssetReferences(ctx.get().project, removedAssetIds(project.assets, id)));
      if (kept) ctx.log('warning', kept, 'Assets');
    },

    deleteAssets(ids) {
      const { project } = ctx.get();
      const existing = [...new Set(ids)].filter((id) => project.assets.some((asset) => asset.id === id));
      if (existing.length === 0) return;
      const next = existing.reduce((document, id) => removeAssetFromProject(document, id), project);
      ctx.commit(next, `asset:delete-many:${joined(existing)}`);
      ctx.log('info', `${countLabel(existing.length, 'asset')} removed`, 'Assets');
      const removed = new Set(existing.flatMap((id) => [...removedAssetIds(project.assets, id)]));
      const names = project.assets.filter((asset) => existing.includes(asset.id)).map((asset) => asset.name);
      const kept = keptReferencesWarning(names, keptAssetReferences(next, removed));
      if (kept) ctx.log('warning', kept, 'Assets');
    },

    createPhysicsMaterial() {
      const { project } = ctx.get();
      const asset = createPhysicsMaterialAsset(project.assets);
      commitAssets(project, [...project.assets, asset], `asset:create:${asset.id}`);
      return asset.id;
    },

    updatePhysicsMaterial(assetId, update) {
      editAsset(assetId, `asset:material:${assetId}`, (asset) => updatePhysicsMaterialAsset(asset, update));
    },

    refreshExternalAssets(assets) {
      const { project } = ctx.get();
      commitAssets(project, cloneValue([...assets]), null);
    },

    async reimportExternalAssets() {
      const bridge = ctx.deps.bridge();
      if (!bridge) {
        ctx.log('warning', 'External asset reimport is available in the desktop editor', 'Assets');
        return;
      }
      try {
        const result = await bridge.reimportProjectAssets(ctx.get().project);
        const parsed = ProjectStorage.parse(JSON.stringify(result.project));
        actions.refreshExternalAssets(withCurrentImageSizes(parsed.assets));
        const changed = parsed.assets.filter((asset) => asset.sourceChanged === true).length;
        const missing = parsed.assets.filter((asset) => asset.missing === true).length;
        const message = `Reimported ${countLabel(changed, 'changed source')}${missing > 0 ? `; ${missing} missing` : ''}`;
        ctx.log(missing > 0 ? 'warning' : 'info', message, 'Assets');
      } catch (reason) {
        ctx.log('error', errorMessage(reason, 'External assets could not be reimported'), 'Assets');
      }
    },

    updateSpriteImport(assetId, settings) {
      editAsset(assetId, `asset:sprite-import:${assetId}`, (asset) =>
        asset.type === 'image' ? { ...asset, spriteImport: cloneValue(settings) } : null,
      );
    },

    sliceSpriteAsset(assetId, frames) {
      const { project } = ctx.get();
      const result = sliceSpriteAsset(project, assetId, frames);
      if (!result) return;
      const image = project.assets.find((asset) => asset.id === assetId);
      const { project: next, warning } = dropRemovedFrames(project, result.project, image?.name ?? assetId);
      ctx.commit(next, `asset:slice:${assetId}`);
      if (warning) ctx.log('warning', warning, 'Assets');
    },

    updateSpriteFrame(assetId, update) {
      editAsset(assetId, `asset:sprite-frame:${assetId}`, (asset) =>
        asset.type === 'sprite-frame' ? updateSpriteFrameAsset(asset, update) : null,
      );
    },

    duplicateSpriteFrame(assetId) {
      const { project } = ctx.get();
      const asset = project.assets.find((candidate) => candidate.id === assetId);
      const copy = asset ? duplicateSpriteFrameAsset(asset) : null;
      if (!copy) return null;
      commitAssets(project, [...project.assets, copy], `asset:duplicate-frame:${assetId}`);
      return copy.id;
    },
  };
  return actions;
}
