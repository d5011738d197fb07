import { describe, expect, it } from 'vitest';
import type { AssetData } from '../../shared/types/assets';
import { defaultSpriteImportSettings } from './spriteImport';
import { applyTextureAtlasImports } from './textureAtlasImport';

function image(id: string, name: string): AssetData {
  return { id, name, type: 'image', mimeType: 'image/png', src: 'data:image/png;base64,', size: 10, width: 64, height: 64, spriteImport: { ...defaultSpriteImportSettings(), filterMode: 'linear' } };
}

function json(id: string, name: string, value: unknown): AssetData {
  const sourceText = typeof value === 'string' ? value : JSON.stringify(value);
  return { id, name, type: 'json', mimeType: 'application/json', src: '', size: sourceText.length, sourceText };
}

const atlas = (imageName?: string) => ({
  frames: { idle: { frame: { x: 0, y: 0, w: 16, h: 16 } }, run: { frame: { x: 16, y: 0, w: 16, h: 32 } } },
  ...(imageName === undefined ? {} : { meta: { image: imageName } }),
});

const frameIds = () => {
  let n = 0;
  return () => `sprite_frame_${(n += 1)}`;
};

describe('applyTextureAtlasImports', () => {
  it('adds a sprite frame per atlas frame into the import folder and switches the named image to multiple sprites', () => {
    const project = [image('asset_a', 'other.png'), image('asset_b', 'hero.png')];
    const imported = [json('asset_j', 'hero.json', atlas('art/hero.png'))];
    const result = applyTextureAtlasImports(project, imported, 'asset_folder_1', frameIds());

    expect(result.importedAssets.slice(1)).toEqual([
      {
        id: 'sprite_frame_1',
        name: 'idle',
        type: 'sprite-frame',
        mimeType: 'application/x-velto-sprite-frame',
        folderId: 'asset_folder_1',
        src: '',
        size: 0,
        width: 16,
        height: 16,
        spriteFrame: { sourceAssetId: 'asset_b', rect: { x: 0, y: 0, width: 16, height: 16 }, pivot: { x: 0.5, y: 0.5 }, border: { left: 0, top: 0, right: 0, bottom: 0 } },
      },
      expect.objectContaining({ id: 'sprite_frame_2', name: 'run', width: 16, height: 32 }),
    ]);
    expect(result.importedAssets[0]).toBe(imported[0]);
    expect(result.projectAssets[0]).toBe(project[0]);
    expect(result.projectAssets[1].spriteImport).toEqual({ ...defaultSpriteImportSettings(), spriteMode: 'multiple', filterMode: 'nearest' });
    expect(project[1].spriteImport?.spriteMode).toBe('single');
  });

  it('finds the image among the imported records when the project has none', () => {
    const imported = [json('asset_j', 'hero.json', atlas('hero.png')), image('asset_i', 'hero.png')];
    const result = applyTextureAtlasImports([], imported, null, frameIds());
    expect(result.importedAssets.map((asset) => asset.id)).toEqual(['asset_j', 'asset_i', 'sprite_frame_1', 'sprite_frame_2']);
    expect(result.importedAssets[1].spriteImport?.spriteMode).toBe('multiple');
    expect(result.importedAssets[2]).toMatchObject({ folderId: null, spriteFrame: { sourceAssetId: 'asset_i' } });
  });

  it('uses the first image of all when the atlas names none', () => {
    const result = applyTextureAtlasImports([image('asset_a', 'a.png')], [json('asset_j', 'x.json', atlas())], null, frameIds());
    expect(result.importedAssets[1].spriteFrame?.sourceAssetId).toBe('asset_a');
  });

  it('adds an image without import settings the defaults before switching it', () => {
    const bare: AssetData = { id: 'asset_a', name: 'a.png', type: 'image', mimeType: 'image/png', src: '', size: 1 };
    const result = applyTextureAtlasImports([bare], [json('asset_j', 'x.json', atlas())], null, frameIds());
    expect(result.projectAssets[0].spriteImport).toEqual({ ...defaultSpriteImportSettings(), spriteMode: 'multiple' });
  });

  it.each<[string, AssetData[], AssetData[]]>([
    ['a JSON file that is no atlas', [image('asset_a', 'a.png')], [json('asset_j', 'level.json', { tiles: [1, 2] })]],
    ['an atlas whose named image is missing', [image('asset_a', 'a.png')], [json('asset_j', 'x.json', atlas('missing.png'))]],
    ['an atlas with no image in the project at all', [], [json('asset_j', 'x.json', atlas())]],
    ['a sprite sheet (not an image) of the named file', [{ ...image('asset_s', 'hero.png'), type: 'spritesheet' }], [json('asset_j', 'x.json', atlas('hero.png'))]],
    ['invalid JSON text', [image('asset_a', 'a.png')], [json('asset_j', 'x.json', '{oops')]],
  ])('leaves everything as it is for %s', (_label, project, imported) => {
    const result = applyTextureAtlasImports(project, imported, null, frameIds());
    expect(result.projectAssets).toEqual(project);
    expect(result.importedAssets).toEqual(imported);
  });
});
