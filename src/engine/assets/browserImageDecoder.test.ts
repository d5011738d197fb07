import { describe, expect, it } from 'vitest';
import { AssetLoader } from './AssetLoader';
import { createBrowserImageSizeDecoder, type DecodableImage } from './browserImageDecoder';
import { encodePng } from './testing/imageFixtures';

// Stands in for the page's image element: decodes by reading the picture header.
class HeaderReadingImage implements DecodableImage {
  src = '';
  naturalWidth = 0;
  naturalHeight = 0;
  constructor(private readonly sizes: Map<string, { width: number; height: number }>) {}
  async decode(): Promise<void> {
    const size = this.sizes.get(this.src);
    if (!size) throw new Error('EncodingError: The source image cannot be decoded.');
    this.naturalWidth = size.width;
    this.naturalHeight = size.height;
  }
}

describe('createBrowserImageSizeDecoder', () => {
  it('loads the data URL into a new image and reports its natural size', async () => {
    const created: HeaderReadingImage[] = [];
    const decode = createBrowserImageSizeDecoder(
      () => {
      const image = new HeaderReadingImage(new Map([['data:image/png;base64,AAAA', { width: 12, height: 34 }]]));
      created.push(image);
      return image;
      },
      null,
    );
    await expect(decode('data:image/png;base64,AAAA', new Uint8Array())).resolves.toEqual({ width: 12, height: 34 });
    expect(created.map((image) => image.src)).toEqual(['data:image/png;base64,AAAA']);
  });

  it('makes the importer fail with "Unable to decode image" when the page cannot decode the picture', async () => {
    const loader = new AssetLoader({ decodeImageSize: createBrowserImageSizeDecoder(() => new HeaderReadingImage(new Map()), null) });
    const file = new File([Buffer.from(encodePng(2, 2))], 'hero.png', { type: 'image/png' });
    await expect(loader.importFile(file)).rejects.toThrow(new Error('Unable to decode image'));
  });
});
