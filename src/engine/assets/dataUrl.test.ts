import { describe, expect, it } from 'vitest';
import { bytesToDataUrl, dataUrlToBytes, encodeBase64 } from './dataUrl';

describe('data URLs', () => {
  it.each([
    ['empty', 0],
    ['one byte', 1],
    ['two bytes', 2],
    ['a chunk boundary', 3 * 16384],
    ['past a chunk boundary', 3 * 16384 + 1],
    ['several chunks', 200001],
  ])('encode %s like Node does and decode back', (_label, length) => {
    const bytes = Uint8Array.from({ length }, (_, index) => (index * 31 + 7) & 0xff);
    expect(encodeBase64(bytes)).toBe(Buffer.from(bytes).toString('base64'));
    expect(dataUrlToBytes(bytesToDataUrl(bytes, 'image/png'))).toEqual(bytes);
  });

  it('types untyped content as octet-stream', () => {
    expect(bytesToDataUrl(Uint8Array.from([1]), '')).toBe('data:application/octet-stream;base64,AQ==');
  });

  it.each(['', 'data:text/plain,hello', 'data:image/png;base64,@@@', 'http://x/y.png'])('does not decode "%s"', (text) => {
    expect(dataUrlToBytes(text)).toBeNull();
  });
});
