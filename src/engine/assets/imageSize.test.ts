import { describe, expect, it } from 'vitest';
import { readImageSize } from './imageSize';
import { encodePng, jpegHeader, webpExtendedHeader, webpLosslessHeader, webpLossyHeader } from './testing/imageFixtures';

describe('readImageSize', () => {
  it.each([
    ['a PNG', encodePng(64, 32), { width: 64, height: 32 }],
    ['a wide PNG', encodePng(3000, 1), { width: 3000, height: 1 }],
    ['a JPEG whose frame header follows other segments', jpegHeader(640, 480), { width: 640, height: 480 }],
    ['a lossy WebP', webpLossyHeader(300, 200), { width: 300, height: 200 }],
    ['a lossless WebP', webpLosslessHeader(1024, 17), { width: 1024, height: 17 }],
    ['an extended WebP', webpExtendedHeader(70000, 3), { width: 70000, height: 3 }],
  ])('reads the size of %s', (_label, bytes, size) => {
    expect(readImageSize(bytes)).toEqual(size);
  });

  it.each([
    ['empty bytes', new Uint8Array()],
    ['text', Uint8Array.from(Buffer.from('not a picture at all, just words'))],
    ['a PNG cut inside its header', encodePng(4, 4).subarray(0, 20)],
    ['a PNG claiming zero width', encodePng(0, 4)],
    ['a JPEG that ends before any frame header', Uint8Array.from([0xff, 0xd8, 0xff, 0xe0, 0x00, 0x04, 0, 0, 0xff, 0xd9])],
    ['a GIF', Uint8Array.from(Buffer.from('GIF89a\x10\x00\x10\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00'))],
  ])('gives null for %s', (_label, bytes) => {
    expect(readImageSize(bytes)).toBeNull();
  });
});
