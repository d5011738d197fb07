import { describe, expect, it } from 'vitest';
import { parseTextureAtlas } from './textureAtlas';

const atlasText = (value: unknown): string => JSON.stringify(value);

describe('parseTextureAtlas', () => {
  it('reads frames given as an object keyed by name, with the image from meta.image', () => {
    const text = atlasText({
      frames: { 'hero_0.png': { frame: { x: 2, y: 4, w: 16, h: 24 } } },
      meta: { image: 'sheets/hero.png', textureFileName: 'other.png' },
    });
    expect(parseTextureAtlas(text, 'asset_sheet')).toEqual({
      imageName: 'sheets/hero.png',
      frames: [
        {
          name: 'hero_0.png',
          frame: {
            sourceAssetId: 'asset_sheet',
            rect: { x: 2, y: 4, width: 16, height: 24 },
            pivot: { x: 0.5, y: 0.5 },
            border: { left: 0, top: 0, right: 0, bottom: 0 },
          },
        },
      ],
    });
  });

  it('names array entries by filename, else "frame_" and their index among all entries', () => {
    const text = atlasText({
      frames: [
        { filename: 'a', frame: { x: 0, y: 0, w: 1, h: 1 } },
        { filename: 7, frame: { x: 0, y: 0, w: 1, h: 1 } },
        'junk',
        { frame: { x: 0, y: 0, w: 1, h: 1 } },
      ],
    });
    expect(parseTextureAtlas(text, 'img')?.frames.map((frame) => frame.name)).toEqual(['a', 'frame_1', 'frame_3']);
  });

  it('moves the pivot of a trimmed sprite onto the trimmed rectangle and keeps the untrimmed size', () => {
    const text = atlasText({
      frames: {
        trimmed: {
          frame: { x: 10, y: 20, w: 48, h: 56 },
          sourceSize: { w: 64, h: 64 },
          spriteSourceSize: { x: 8, y: 4, w: 48, h: 56 },
          pivot: { x: 0.5, y: 0.5 },
          trimmed: true,
        },
      },
    });
    const [{ frame }] = parseTextureAtlas(text, 'img')!.frames;
    expect(frame.pivot.x).toBeCloseTo((0.5 * 64 - 8) / 48, 12);
    expect(frame.pivot.y).toBeCloseTo((0.5 * 64 - 4) / 56, 12);
    expect(frame.sourceSize).toEqual({ width: 64, height: 64 });
    expect(frame.trimOffset).toEqual({ x: 8, y: 4 });
  });

  it.each<[string, Record<string, unknown>, { x: number; y: number }, boolean]>([
    ['a stored pivot is kept', { pivot: { x: 0, y: 1 } }, { x: 0, y: 1 }, false],
    ['a pivot coordinate that is no finite number is 0.5', { pivot: { x: 'left', y: 0.25 } }, { x: 0.5, y: 0.25 }, false],
    ['sizes written as width and height count', { sourceSize: { width: 40, height: 40 }, spriteSourceSize: { x: 0, y: 0 } }, { x: 1, y: 1 }, true],
    ['a zero source size means untrimmed', { sourceSize: { w: 0, h: 40 }, spriteSourceSize: { x: 0, y: 0 } }, { x: 0.5, y: 0.5 }, false],
    ['a source size without sprite offset means untrimmed', { sourceSize: { w: 40, h: 40 } }, { x: 0.5, y: 0.5 }, false],
  ])('%s', (_label, extra, pivot, trimmed) => {
    const text = atlasText({ frames: { f: { frame: { x: 0, y: 0, w: 20, h: 20 }, ...extra } } });
    const [{ frame }] = parseTextureAtlas(text, 'img')!.frames;
    expect(frame.pivot).toEqual(pivot);
    expect(frame.sourceSize !== undefined).toBe(trimmed);
    expect(frame.trimOffset !== undefined).toBe(trimmed);
  });

  it.each<[string, unknown, boolean | undefined]>([
    ['rotated true marks the frame', true, true],
    ['rotated as text does not', 'true', undefined],
    ['rotated false leaves it out', false, undefined],
  ])('%s', (_label, rotated, expected) => {
    const text = atlasText({ frames: { f: { frame: { x: 0, y: 0, w: 2, h: 2 }, rotated } } });
    expect(parseTextureAtlas(text, 'img')!.frames[0].frame.rotated).toBe(expected);
  });

  it('converts numeric texts and accepts width/height in the frame', () => {
    const text = atlasText({ frames: { f: { frame: { x: '3', y: '4', width: '5', height: 6 } } } });
    expect(parseTextureAtlas(text, 'img')!.frames[0].frame.rect).toEqual({ x: 3, y: 4, width: 5, height: 6 });
  });

  it('skips unusable entries and keeps the rest', () => {
    const text = atlasText({
      frames: {
        noFrame: { x: 0 },
        frameNotObject: { frame: [0, 0, 4, 4] },
        zeroWidth: { frame: { x: 0, y: 0, w: 0, h: 4 } },
        negativeHeight: { frame: { x: 0, y: 0, w: 4, h: -1 } },
        missingX: { frame: { y: 0, w: 4, h: 4 } },
        notNumber: { frame: { x: 'a', y: 0, w: 4, h: 4 } },
        good: { frame: { x: 1, y: 1, w: 4, h: 4 } },
      },
    });
    expect(parseTextureAtlas(text, 'img')!.frames.map((frame) => frame.name)).toEqual(['good']);
  });

  it.each([
    ['text that is not JSON', '{frames:'],
    ['a JSON array', '[1, 2]'],
    ['a JSON string', '"atlas"'],
    ['null', 'null'],
    ['an object without frames', atlasText({ level: 1 })],
    ['frames as a number', atlasText({ frames: 3 })],
    ['frames where none survives', atlasText({ frames: { a: { frame: { x: 0, y: 0, w: 0, h: 0 } } } })],
  ])('gives null for %s', (_label, text) => {
    expect(parseTextureAtlas(text, 'img')).toBeNull();
  });

  it.each<[string, unknown, string | undefined]>([
    ['meta.textureFileName when there is no meta.image', { textureFileName: 'tex.png' }, 'tex.png'],
    ['no image name when meta names none as text', { image: 5 }, undefined],
    ['no image name without meta', undefined, undefined],
  ])('takes %s', (_label, meta, imageName) => {
    const text = atlasText({ frames: { f: { frame: { x: 0, y: 0, w: 1, h: 1 } } }, meta });
    const atlas = parseTextureAtlas(text, 'img')!;
    expect(atlas.imageName).toBe(imageName);
    expect('imageName' in atlas).toBe(imageName !== undefined);
  });
});
