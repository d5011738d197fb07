import { describe, expect, it } from 'vitest';
import type { AssetData, SpriteFrameData } from '../../shared/types/assets';
import type { AssetFolder, ProjectData } from '../../shared/types/project';
import { defaultSpriteImportSettings } from './spriteImport';
import { duplicateSpriteFrameAsset, sliceSpriteAsset, updateSpriteFrameAsset } from './spriteFrameAssets';
import { sliceSpriteSheet } from './spriteSlicing';
import { defaultSpriteSliceSettings } from './spriteImport';

const image = (id: string, name: string, folderId: string | null = null): AssetData => ({
  id,
  name,
  type: 'image',
  mimeType: 'image/png',
  folderId,
  src: 'data:image/png;base64,',
  size: 1,
  width: 128,
  height: 64,
  spriteImport: defaultSpriteImportSettings(),
});

const frameAsset = (id: string, name: string, sourceAssetId: string, folderId: string | null, x = 0): AssetData => ({
  id,
  name,
  type: 'sprite-frame',
  mimeType: 'application/x-velto-sprite-frame',
  folderId,
  src: '',
  size: 0,
  width: 8,
  height: 8,
  spriteFrame: { sourceAssetId, rect: { x, y: 0, width: 8, height: 8 }, pivot: { x: 0.5, y: 0.5 }, border: { left: 0, top: 0, right: 0, bottom: 0 } },
});

const projectOf = (assets: AssetData[], assetFolders?: AssetFolder[]): ProjectData =>
  ({ schemaVersion: 1, id: 'project_1', name: 'P', activeSceneId: 's', scenes: [], assets, animations: [], animatorControllers: [], prefabs: [], ...(assetFolders ? { assetFolders } : {}) }) as unknown as ProjectData;

const grid = (count: number): SpriteFrameData[] =>
  sliceSpriteSheet(count * 16, 16, { ...defaultSpriteSliceSettings(), cellWidth: 16, cellHeight: 16 });

const counter = (prefix: string) => {
  let n = 0;
  return () => `${prefix}_${(n += 1)}`;
};

describe('sliceSpriteAsset', () => {
  it('cuts a 128 by 64 image by 32-pixel cells into eight frames named after it, in a new folder', () => {
    const folders = [{ id: 'art', name: 'Art', parentId: null }];
    const project = projectOf([image('img', 'hero.png', 'art')], folders);
    const frames = sliceSpriteSheet(128, 64, { ...defaultSpriteSliceSettings(), cellWidth: 32, cellHeight: 32 });
    const result = sliceSpriteAsset(project, 'img', frames, { frameId: counter('sprite_frame'), folderId: counter('asset_folder') })!;

    const created = result.project.assets.slice(1);
    expect(created.map((asset) => asset.name)).toEqual(['hero_0', 'hero_1', 'hero_2', 'hero_3', 'hero_4', 'hero_5', 'hero_6', 'hero_7']);
    expect(result.project.assetFolders).toEqual([...folders, { id: 'asset_folder_1', name: 'hero', parentId: 'art' }]);
    expect(new Set(created.map((asset) => asset.folderId))).toEqual(new Set(['asset_folder_1']));
    expect(created[5]).toEqual({
      id: 'sprite_frame_6',
      name: 'hero_5',
      type: 'sprite-frame',
      mimeType: 'application/x-velto-sprite-frame',
      folderId: 'asset_folder_1',
      src: '',
      size: 0,
      width: 32,
      height: 32,
      spriteFrame: { sourceAssetId: 'img', rect: { x: 32, y: 32, width: 32, height: 32 }, pivot: { x: 0.5, y: 0.5 }, border: { left: 0, top: 0, right: 0, bottom: 0 } },
    });
    expect(result.project.assets[0].spriteImport?.spriteMode).toBe('multiple');
    expect(result.frameIds).toEqual(created.map((asset) => asset.id));
    expect(project.assets).toHaveLength(1);
  });

  it('names the folder of a second image with the same base name "<base> 2"', () => {
    const project = projectOf([image('a', 'hero.png'), image('b', 'hero.jpg')]);
    const first = sliceSpriteAsset(project, 'a', grid(2), { folderId: counter('asset_folder') })!;
    const second = sliceSpriteAsset(first.project, 'b', grid(2), { folderId: () => 'asset_folder_b' })!;
    expect(second.project.assetFolders?.map((folder) => folder.name)).toEqual(['hero', 'hero 2']);
  });

  it('re-slicing ten frames into eight keeps the ids, names and folders of the first eight and drops the rest', () => {
    const old = Array.from({ length: 10 }, (_, i) => frameAsset(`f${i}`, `custom_${i}`, 'img', i < 5 ? 'folder_a' : null, i));
    const project = projectOf([image('img', 'hero.png'), ...old, image('other', 'other.png')], [{ id: 'folder_a', name: 'A', parentId: null }]);
    const result = sliceSpriteAsset(project, 'img', grid(8), { frameId: () => 'unexpected', folderId: () => 'unexpected' })!;

    const frames = result.project.assets.filter((asset) => asset.type === 'sprite-frame');
    expect(frames.map((asset) => [asset.id, asset.name, asset.folderId])).toEqual(old.slice(0, 8).map((asset) => [asset.id, asset.name, asset.folderId]));
    expect(frames.map((asset) => asset.spriteFrame?.rect.x)).toEqual([0, 16, 32, 48, 64, 80, 96, 112]);
    expect(result.project.assets.map((asset) => asset.id).slice(0, 2)).toEqual(['img', 'other']);
    expect(result.project.assetFolders).toBe(project.assetFolders);
  });

  it('puts new frames beyond the old count into the folder of the first old frame whose folder exists', () => {
    const project = projectOf(
      [image('img', 'hero.png'), frameAsset('f0', 'a', 'img', 'gone'), frameAsset('f1', 'b', 'img', 'folder_b')],
      [{ id: 'folder_b', name: 'B', parentId: null }],
    );
    const result = sliceSpriteAsset(project, 'img', grid(3), { frameId: () => 'new' })!;
    expect(result.project.assets.slice(1).map((asset) => [asset.id, asset.name, asset.folderId])).toEqual([
      ['f0', 'a', 'gone'],
      ['f1', 'b', 'folder_b'],
      ['new', 'hero_2', 'folder_b'],
    ]);
  });

  it('places a single new frame in the image folder without making a folder', () => {
    const project = projectOf([image('img', 'hero.png', 'art')], [{ id: 'art', name: 'Art', parentId: null }]);
    const result = sliceSpriteAsset(project, 'img', grid(1), { frameId: () => 'f' })!;
    expect(result.project.assets[1].folderId).toBe('art');
    expect(result.project.assetFolders).toHaveLength(1);
  });

  it('keeps the frames of other images and gives the frames a copy of the data with the image as source', () => {
    const foreign = frameAsset('x', 'x', 'other', null);
    const frames = grid(1);
    const project = projectOf([image('img', 'hero.png'), foreign]);
    const result = sliceSpriteAsset(project, 'img', frames, { frameId: () => 'f' })!;
    expect(result.project.assets).toContain(foreign);
    expect(frames[0].sourceAssetId).toBe('');
    expect(result.project.assets[2].spriteFrame?.sourceAssetId).toBe('img');
  });

  it.each([
    ['an unknown id', 'nope'],
    ['an asset that is no image', 'x'],
  ])('gives null for %s', (_label, id) => {
    expect(sliceSpriteAsset(projectOf([frameAsset('x', 'x', 'img', null)]), id, grid(2))).toBeNull();
  });
});

describe('updateSpriteFrameAsset', () => {
  const asset = frameAsset('f', 'walk_0', 'img', null);

  it('takes the record size from a new frame rectangle', () => {
    const spriteFrame = { ...asset.spriteFrame!, rect: { x: 1, y: 2, width: 30, height: 40 } };
    const updated = updateSpriteFrameAsset(asset, { spriteFrame });
    expect([updated.width, updated.height]).toEqual([30, 40]);
    expect(updated.spriteFrame).toEqual(spriteFrame);
  });

  it('merges other fields and keeps the id and type', () => {
    const updated = updateSpriteFrameAsset(asset, { name: 'walk_first', id: 'other', type: 'image' } as never);
    expect([updated.id, updated.type, updated.name, updated.width]).toEqual(['f', 'sprite-frame', 'walk_first', 8]);
  });
});

describe('duplicateSpriteFrameAsset', () => {
  it('copies a frame under a new id named "<name> Copy"', () => {
    const asset = frameAsset('f', 'walk_0', 'img', 'folder');
    const copy = duplicateSpriteFrameAsset(asset, 'sprite_frame_copy')!;
    expect(copy).toEqual({ ...asset, id: 'sprite_frame_copy', name: 'walk_0 Copy' });
    expect(copy.spriteFrame).not.toBe(asset.spriteFrame);
  });

  it.each<[string, AssetData]>([
    ['an image', image('img', 'a.png')],
    ['a frame record without frame data', { ...frameAsset('f', 'f', 'img', null), spriteFrame: undefined }],
  ])('gives null for %s', (_label, asset) => {
    expect(duplicateSpriteFrameAsset(asset)).toBeNull();
  });
});
