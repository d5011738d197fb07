import type { AssetData } from '../../shared/types/assets';
import { FALLBACK_MIME_TYPE } from '../../shared/types/assets';
import { createId } from '../../shared/utils/ids';
import {
  MAX_ASSET_FILE_BYTES,
  UNDECODABLE_IMAGE_MESSAGE,
  assetSizeLimitMessage,
  detectAssetType,
  unreadableAssetMessage,
  unsupportedAssetTypeMessage,
} from './assetTypes';
import { bytesToDataUrl } from './dataUrl';
import { readImageSize, type ImageSize } from './imageSize';
import { defaultSpriteImportSettings } from './spriteImport';

/** What the importer needs of a file: the browser's `File` and Node's `File` both fit. */
export interface AssetFile {
  readonly name: string;
  readonly type: string;
  readonly size: number;
  arrayBuffer(): Promise<ArrayBuffer>;
}

/** Learns an image's natural size from its data URL (and bytes); rejects when it cannot be decoded. */
export type ImageSizeDecoder = (dataUrl: string, bytes: Uint8Array) => Promise<ImageSize>;

export interface AssetLoaderOptions {
  decodeImageSize?: ImageSizeDecoder;
  createAssetId?: () => string;
}

/** Decodes the size from the picture's header; the default outside the browser. */
export const headerImageSizeDecoder: ImageSizeDecoder = async (_dataUrl, bytes) => {
  const size = readImageSize(bytes);
  if (!size) throw new Error(UNDECODABLE_IMAGE_MESSAGE);
  return size;
};

/** Turns files dropped into or chosen in the editor into new asset records. */
export class AssetLoader {
  private readonly decodeImageSize: ImageSizeDecoder;
  private readonly createAssetId: () => string;

  constructor(options: AssetLoaderOptions = {}) {
    this.decodeImageSize = options.decodeImageSize ?? headerImageSizeDecoder;
    this.createAssetId = options.createAssetId ?? (() => createId('asset'));
  }

  /** All files are read at once; one failure fails the whole import. Records keep the input order. */
  importFiles(files: readonly AssetFile[]): Promise<AssetData[]> {
    return Promise.all(files.map((file) => this.importFile(file)));
  }

  async importFile(file: AssetFile): Promise<AssetData> {
    if (file.size > MAX_ASSET_FILE_BYTES) throw new Error(assetSizeLimitMessage(file.name));
    const type = detectAssetType(file.name, file.type);
    if (!type) throw new Error(unsupportedAssetTypeMessage(file.name));
    const mimeType = file.type || FALLBACK_MIME_TYPE;

    const bytes = await readFileBytes(file);
    const src = bytesToDataUrl(bytes, mimeType);
    const imageSize = type === 'image' ? await this.decodeImage(src, bytes) : null;
    const sourceText = type === 'script' || type === 'json' ? decodeText(bytes) : undefined;

    const asset: AssetData = { id: this.createAssetId(), name: file.name, type, mimeType, src, size: file.size };
    if (imageSize) {
      asset.width = imageSize.width;
      asset.height = imageSize.height;
    }
    if (sourceText !== undefined) asset.sourceText = sourceText;
    if (type === 'image') asset.spriteImport = defaultSpriteImportSettings();
    return asset;
  }

  private async decodeImage(dataUrl: string, bytes: Uint8Array): Promise<ImageSize> {
    let size: ImageSize;
    try {
      size = await this.decodeImageSize(dataUrl, bytes);
    } catch {
      throw new Error(UNDECODABLE_IMAGE_MESSAGE);
    }
    if (!(size.width > 0 && size.height > 0)) throw new Error(UNDECODABLE_IMAGE_MESSAGE);
    return size;
  }
}

async function readFileBytes(file: AssetFile): Promise<Uint8Array> {
  try {
    return new Uint8Array(await file.arrayBuffer());
  } catch {
    throw new Error(unreadableAssetMessage(file.name));
  }
}

// UTF-8 with a leading byte-order mark dropped, as the browser's text reading does.
function decodeText(bytes: Uint8Array): string {
  return new TextDecoder('utf-8').decode(bytes);
}
