import { describe, expect, it } from 'vitest';
import { detectAssetType, fileNameExtension } from './assetTypes';

describe('detectAssetType', () => {
  it.each([
    ['hero.png', 'image/png', 'image'],
    ['HERO.PNG', 'image/png', 'image'],
    ['photo.jpg', 'image/jpeg', 'image'],
    ['tiles.webp', 'image/webp', 'image'],
    ['level.json', 'application/json', 'json'],
    ['level.JSON', '', 'json'],
    ['atlas.json', 'text/plain', 'json'],
    ['jump.mp3', 'audio/mpeg', 'audio'],
    ['hit.wav', 'audio/wav', 'audio'],
    ['theme.ogg', 'audio/ogg', 'audio'],
    ['pixel.ttf', 'font/ttf', 'font'],
    ['pixel.otf', 'font/otf', 'font'],
    ['pixel.woff', 'font/woff', 'font'],
    ['pixel.woff2', 'font/woff2', 'font'],
    ['Player.ts', 'video/mp2t', 'script'],
    ['PLAYER.TS', 'image/png', 'script'],
    ['Menu.tsx', '', 'script'],
    ['data.bin', 'application/json', 'json'],
  ])('%s with media type "%s" is %s', (name, mimeType, expected) => {
    expect(detectAssetType(name, mimeType)).toBe(expected);
  });

  it.each([
    ['notes.txt', 'text/plain'],
    ['anim.gif', 'image/gif'],
    ['song.flac', 'audio/flac'],
    ['readme', ''],
    ['script.ts.bak', ''],
    ['constructor', 'constructor'],
    ['toString', 'toString'],
  ])('%s with media type "%s" is not supported', (name, mimeType) => {
    expect(detectAssetType(name, mimeType)).toBeNull();
  });
});

describe('fileNameExtension', () => {
  it.each([
    ['hero.PNG', 'png'],
    ['archive.tar.GZ', 'gz'],
    ['noextension', 'noextension'],
    ['trailingdot.', ''],
  ])('of %s is "%s"', (name, expected) => {
    expect(fileNameExtension(name)).toBe(expected);
  });
});
