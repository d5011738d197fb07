import type { AssetData } from '../../shared/types/assets';
import { SPRITE_FRAME_MIME_TYPE } from '../../shared/types/assets';
import { createId } from '../../shared/utils/ids';
import { defaultSpriteImportSettings } from './spriteImport';
import { parseTextureAtlas } from './textureAtlas';

export interface TextureAtlasImportResult {
  /** The project's assets, with atlas images switched to multiple-sprite mode. */
  projectAssets: AssetData[];
  /** The imported records (atlas images switched likewise) followed by the new sprite frames. */
  importedAssets: AssetData[];
}

function lastPathSegment(path: string): string {
  const parts = path.split(/[\\/]/);
  return parts[parts.length - 1];
}

function findAtlasImage(candidates: readonly AssetData[], imageName: string | undefined): AssetData | undefined {
  const images = candidates.filter((asset) => asset.type === 'image');
  if (imageName === undefined) return images[0];
  const fileName = lastPathSegment(imageName);
  return images.find((asset) => asset.name === fileName);
}

function withMultipleSprites(image: AssetData): AssetData {
  return {
    ...image,
    spriteImport: { ...(image.spriteImport ?? defaultSpriteImportSettings()), spriteMode: 'multiple', filterMode: 'nearest' },
  };
}

/**
 * For every imported atlas description, adds one sprite-frame record per atlas frame
 * (into the import folder) and switches the atlas image, found by the file name the
 * atlas names (else the first image), to multiple sprites with nearest filtering.
 * A JSON file that is no atlas, or whose image is not in the project, is left alone.
 */
export function applyTextureAtlasImports(
  projectAssets: readonly AssetData[],
  importedAssets: readonly AssetData[],
  folderId: string | null = null,
  createFrameId: () => string = () => createId('sprite_frame'),
): TextureAtlasImportResult {
  let project = projectAssets.slice();
  let imported = importedAssets.slice();
  const frames: AssetData[] = [];

  for (const record of importedAssets) {
    if (record.type !== 'json' || typeof record.sourceText !== 'string') continue;
    const described = parseTextureAtlas(record.sourceText, '');
    if (!described) continue;
    const image = findAtlasImage([...project, ...imported], described.imageName);
    if (!image) continue;
    const atlas = parseTextureAtlas(record.sourceText, image.id);
    if (!atlas) continue;

    for (const { name, frame } of atlas.frames) {
      frames.push({
        id: createFrameId(),
        name,
        type: 'sprite-frame',
        mimeType: SPRITE_FRAME_MIME_TYPE,
        folderId,
        src: '',
        size: 0,
        width: frame.rect.width,
        height: frame.rect.height,
        spriteFrame: frame,
      });
    }
    const switched = withMultipleSprites(image);
    project = project.map((asset) => (asset === image ? switched : asset));
    imported = imported.map((asset) => (asset === image ? switched : asset));
  }

  return { projectAssets: project, importedAssets: [...imported, ...frames] };
}
