// The browser half of image import: the page's own decoder tells the natural size,
// so a picture the web view cannot show is refused at import rather than at draw.
import { AssetLoader, type ImageSizeDecoder } from './AssetLoader';
import type { ImageSize } from './imageSize';

/** The subset of an HTML image element the decoder uses; lets tests hand in a fake. */
export interface DecodableImage {
  src: string;
  decode(): Promise<void>;
  readonly naturalWidth: number;
  readonly naturalHeight: number;
}

/** The subset of createImageBitmap the decoder uses. */
export type BitmapDecoder = (blob: Blob) => Promise<{ width: number; height: number; close(): void }>;

/**
 * Decodes with createImageBitmap where the page has it, which decodes off the main thread, so
 * importing many pictures keeps the editor responsive; otherwise through an image element.
 */
export function createBrowserImageSizeDecoder(
  createImage: () => DecodableImage = () => new Image(),
  // Written out here, not shared, so the factory stays self-contained (its tests run its source in a page).
  decodeBitmap: BitmapDecoder | null = typeof createImageBitmap === 'function' ? (blob) => createImageBitmap(blob) : null,
): ImageSizeDecoder {
  return async (dataUrl: string, bytes: Uint8Array): Promise<ImageSize> => {
    if (decodeBitmap) {
      const bitmap = await decodeBitmap(new Blob([bytes as Uint8Array<ArrayBuffer>]));
      try {
        return { width: bitmap.width, height: bitmap.height };
      } finally {
        bitmap.close();
      }
    }
    const image = createImage();
    image.src = dataUrl;
    await image.decode();
    return { width: image.naturalWidth, height: image.naturalHeight };
  };
}

/** The importer as the editor page uses it. */
export function createBrowserAssetLoader(): AssetLoader {
  return new AssetLoader({ decodeImageSize: createBrowserImageSizeDecoder() });
}
