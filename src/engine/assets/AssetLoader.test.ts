import { describe, expect, it } from 'vitest';
import { AssetLoader, type AssetFile } from './AssetLoader';
import { MAX_ASSET_FILE_BYTES } from './assetTypes';
import { defaultSpriteImportSettings } from './spriteImport';
import { encodePng } from './testing/imageFixtures';

function fileOf(name: string, type: string, content: Uint8Array | string): File {
  return new File([typeof content === 'string' ? content : Buffer.from(content)], name, { type });
}

// A file whose reported size is chosen freely and whose content cannot be read.
function unreadableFile(name: string, type: string, size: number): AssetFile {
  return { name, type, size, arrayBuffer: () => Promise.reject(new Error('permission denied')) };
}

const ids = (): (() => string) => {
  let n = 0;
  return () => `asset_${(n += 1)}`;
};

describe('AssetLoader.importFile', () => {
  it('imports a PNG named in upper case as an image with its size and the default import settings', async () => {
    const png = encodePng(64, 32);
    const asset = await new AssetLoader({ createAssetId: ids() }).importFile(fileOf('HERO.PNG', 'image/png', png));
    expect(asset).toEqual({
      id: 'asset_1',
      name: 'HERO.PNG',
      type: 'image',
      mimeType: 'image/png',
      src: `data:image/png;base64,${Buffer.from(png).toString('base64')}`,
      size: png.length,
      width: 64,
      height: 32,
      spriteImport: defaultSpriteImportSettings(),
    });
  });

  it('imports an upper-case .TS file as a script whatever its media type, with its text', async () => {
    const source = 'export class Player {}\n';
    const asset = await new AssetLoader().importFile(fileOf('PLAYER.TS', 'video/mp2t', source));
    expect(asset.type).toBe('script');
    expect(asset.mimeType).toBe('video/mp2t');
    expect(asset.sourceText).toBe(source);
    expect(asset.spriteImport).toBeUndefined();
    expect(asset.width).toBeUndefined();
  });

  it('gives files without a media type the octet-stream type in the record and the data URL', async () => {
    const asset = await new AssetLoader().importFile(fileOf('level.json', '', '{"a":1}'));
    expect(asset.type).toBe('json');
    expect(asset.mimeType).toBe('application/octet-stream');
    expect(asset.src).toBe(`data:application/octet-stream;base64,${Buffer.from('{"a":1}').toString('base64')}`);
    expect(asset.sourceText).toBe('{"a":1}');
  });

  it('reads text as UTF-8 without a leading byte-order mark', async () => {
    const bytes = Uint8Array.from([0xef, 0xbb, 0xbf, ...Buffer.from('{"name":"Zoë"}')]);
    const asset = await new AssetLoader().importFile(fileOf('data.json', 'application/json', bytes));
    expect(asset.sourceText).toBe('{"name":"Zoë"}');
    expect(asset.size).toBe(bytes.length);
  });

  it('keeps audio and fonts as data only', async () => {
    const loader = new AssetLoader();
    const [sound, font] = await loader.importFiles([
      fileOf('jump.wav', 'audio/wav', 'RIFF'),
      fileOf('pixel.woff2', 'font/woff2', 'wOF2'),
    ]);
    expect([sound.type, font.type]).toEqual(['audio', 'font']);
    for (const asset of [sound, font]) {
      expect(asset.sourceText).toBeUndefined();
      expect(asset.spriteImport).toBeUndefined();
      expect(asset.id).toMatch(/^asset_[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/);
    }
  });

  it.each([
    ['a file one byte over 64 MiB', unreadableFile('huge.png', 'image/png', MAX_ASSET_FILE_BYTES + 1), 'huge.png exceeds the 64 MB asset limit'],
    ['an over-large file of an unsupported type (size is checked first)', unreadableFile('huge.txt', 'text/plain', MAX_ASSET_FILE_BYTES + 1), 'huge.txt exceeds the 64 MB asset limit'],
    ['an unsupported file', fileOf('notes.txt', 'text/plain', 'hello'), 'notes.txt is not a supported asset type'],
    ['a file that cannot be read', unreadableFile('hero.png', 'image/png', 10), 'Unable to read hero.png'],
    ['an image that cannot be decoded', fileOf('broken.png', 'image/png', 'not really a png'), 'Unable to decode image'],
  ])('fails for %s', async (_label, file, message) => {
    await expect(new AssetLoader().importFile(file)).rejects.toThrow(new Error(message));
  });

  it('accepts a file of exactly 64 MiB', async () => {
    const file: AssetFile = {
      name: 'big.json',
      type: 'application/json',
      size: MAX_ASSET_FILE_BYTES,
      arrayBuffer: async () => new TextEncoder().encode('[]').buffer as ArrayBuffer,
    };
    await expect(new AssetLoader().importFile(file)).resolves.toMatchObject({ type: 'json', size: MAX_ASSET_FILE_BYTES });
  });

  it.each([
    ['the decoder rejects', () => Promise.reject(new Error('EncodingError: bad'))],
    ['the decoder reports a zero size', () => Promise.resolve({ width: 0, height: 10 })],
  ])('reports "Unable to decode image" when %s', async (_label, decodeImageSize) => {
    const loader = new AssetLoader({ decodeImageSize });
    await expect(loader.importFile(fileOf('a.png', 'image/png', encodePng(2, 2)))).rejects.toThrow(
      new Error('Unable to decode image'),
    );
  });

  it('hands the decoder the data URL and uses the size it reports', async () => {
    const seen: string[] = [];
    const loader = new AssetLoader({
      decodeImageSize: async (dataUrl) => {
        seen.push(dataUrl);
        return { width: 7, height: 9 };
      },
    });
    const asset = await loader.importFile(fileOf('a.webp', 'image/webp', encodePng(2, 2)));
    expect(seen).toEqual([asset.src]);
    expect([asset.width, asset.height]).toEqual([7, 9]);
  });
});

describe('AssetLoader.importFiles', () => {
  it('keeps the input order even when later files finish first', async () => {
    let release: () => void = () => undefined;
    const gate = new Promise<void>((resolve) => (release = resolve));
    const slow: AssetFile = {
      name: 'slow.json',
      type: 'application/json',
      size: 2,
      arrayBuffer: async () => {
        await gate;
        return new TextEncoder().encode('{}').buffer as ArrayBuffer;
      },
    };
    const pending = new AssetLoader().importFiles([slow, fileOf('fast.json', 'application/json', '[]')]);
    release();
    expect((await pending).map((asset) => asset.name)).toEqual(['slow.json', 'fast.json']);
  });

  it('fails as a whole when any file fails', async () => {
    const loader = new AssetLoader();
    await expect(
      loader.importFiles([fileOf('ok.json', 'application/json', '{}'), fileOf('bad.exe', 'application/x-msdownload', 'MZ')]),
    ).rejects.toThrow('bad.exe is not a supported asset type');
  });

  it('gives an empty list for no files', async () => {
    await expect(new AssetLoader().importFiles([])).resolves.toEqual([]);
  });
});
