import { describe, expect, it } from 'vitest';
import { projectFontFamily, projectFontLabel } from './fonts';

describe('projectFontFamily', () => {
  it.each([
    ['asset_0f8e-Ab_9', 'VeltoFont_asset_0f8e-Ab_9'],
    ['asset.one:two', 'VeltoFont_asset_one_two'],
    ['a b/c"d\'é', 'VeltoFont_a_b_c_d__'],
    ['', 'VeltoFont_'],
  ])('of id "%s" is "%s"', (id, family) => {
    expect(projectFontFamily({ id })).toBe(family);
  });
});

describe('projectFontLabel', () => {
  it.each([
    ['Pixel.ttf', 'Pixel'],
    ['Pixel.OTF', 'Pixel'],
    ['Pixel.woff', 'Pixel'],
    ['Pixel.Woff2', 'Pixel'],
    ['Pixel.ttf.ttf', 'Pixel.ttf'],
    ['Pixel.woff3', 'Pixel.woff3'],
    ['Pixel.png', 'Pixel.png'],
    ['Pixel', 'Pixel'],
  ])('of "%s" is "%s"', (name, label) => {
    expect(projectFontLabel({ name })).toBe(label);
  });
});
