import { describe, expect, it } from 'vitest';
import type { AssetFolder } from '../../shared/types/project';
import { assetFolderBreadcrumbs, assetFolderDescendants, canMoveAssetFolder, uniqueAssetFolderName } from './assetFolders';

const folder = (id: string, name: string, parentId: string | null = null): AssetFolder => ({ id, name, parentId });

// art ─ characters ─ heroes
//     └ tiles
// audio
const tree = [
  folder('art', 'Art'),
  folder('characters', 'Characters', 'art'),
  folder('heroes', 'Heroes', 'characters'),
  folder('tiles', 'Tiles', 'art'),
  folder('audio', 'Audio'),
];

describe('assetFolderDescendants', () => {
  it.each([
    ['art', ['characters', 'tiles', 'heroes']],
    ['characters', ['heroes']],
    ['heroes', []],
    ['unknown', []],
  ])('below %s', (id, expected) => {
    expect(assetFolderDescendants(tree, id).map((f) => f.id)).toEqual(expected);
  });

  it('ends on folders whose stored parents form a cycle', () => {
    const cycle = [folder('a', 'A', 'b'), folder('b', 'B', 'a')];
    expect(assetFolderDescendants(cycle, 'a').map((f) => f.id)).toEqual(['b']);
  });
});

describe('canMoveAssetFolder', () => {
  it.each<[string, string, string | null, boolean]>([
    ['to the root', 'heroes', null, true],
    ['under a sibling branch', 'tiles', 'characters', true],
    ['under another top-level folder', 'art', 'audio', true],
    ['into itself', 'art', 'art', false],
    ['under its own child', 'art', 'characters', false],
    ['under its own grandchild', 'art', 'heroes', false],
  ])('%s: %s to %s is %s', (_label, id, parentId, expected) => {
    expect(canMoveAssetFolder(tree, id, parentId)).toBe(expected);
  });
});

describe('uniqueAssetFolderName', () => {
  const siblings = [folder('1', 'New Folder'), folder('2', 'new folder 2'), folder('3', 'Sprites'), folder('4', 'Sprites', 'art')];

  it.each<[string, string | null, string | undefined, string | undefined, string]>([
    ['a free name is kept, trimmed', null, '  Music  ', undefined, 'Music'],
    ['a blank name becomes New Folder, then numbered past taken numbers', null, '   ', undefined, 'New Folder 3'],
    ['the default is New Folder', null, undefined, undefined, 'New Folder 3'],
    ['a taken name gets the smallest free number from 2', null, 'sprites', undefined, 'sprites 2'],
    ['only siblings count', 'audio', 'Sprites', undefined, 'Sprites'],
    ['the folder being renamed does not count', null, 'Sprites', '3', 'Sprites'],
  ])('%s', (_label, parentId, desired, exceptId, expected) => {
    expect(uniqueAssetFolderName(siblings, parentId, desired, exceptId)).toBe(expected);
  });
});

describe('assetFolderBreadcrumbs', () => {
  it.each<[string, string | null, string[]]>([
    ['a nested folder gives the path from the top', 'heroes', ['art', 'characters', 'heroes']],
    ['a top-level folder is alone', 'audio', ['audio']],
    ['the root has no path', null, []],
    ['an unknown folder has no path', 'nope', []],
  ])('%s', (_label, id, expected) => {
    expect(assetFolderBreadcrumbs(tree, id).map((f) => f.id)).toEqual(expected);
  });

  it('stops at a folder seen twice', () => {
    const cycle = [folder('a', 'A', 'b'), folder('b', 'B', 'a')];
    expect(assetFolderBreadcrumbs(cycle, 'a').map((f) => f.id)).toEqual(['b', 'a']);
  });
});
