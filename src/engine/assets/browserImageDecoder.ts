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

export function createBrowserImageSizeDecoder(
  createImage: () => DecodableImage = () => new Image(),
): ImageSizeDecoder {
  return async (dataUrl: string): Promise<ImageSize> => {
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
