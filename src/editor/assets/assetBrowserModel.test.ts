import { describe, expect, it } from 'vitest';
import type { AssetData, AssetFolder } from '../../shared/types';
import {
  assetCollection,
  assetItemTitle,
  assetMenuPosition,
  clickSelection,
  draggedAssetIds,
  edgeScrollStep,
  folderItemCount,
  marqueeSelection,
  sizeText,
  sourceState,
  writeAssetPayload,
} from './assetBrowserModel';
import { readAssetIds } from '../scene-view/dropPayload';

const folder = (id: string, name: string, parentId: string | null = null): AssetFolder => ({ id, name, parentId });
const asset = (id: string, name: string, type: AssetData['type'], folderId: string | null = null, extra: Partial<AssetData> = {}): AssetData => ({
  id,
  name,
  type,
  mimeType: 'application/octet-stream',
  src: '',
  size: 0,
  folderId,
  ...extra,
});

// Art/ (Characters/ inside), Audio/; a hero image at the root, a sheet in Art, a frame in Characters.
const folders = [folder('art', 'Art'), folder('chars', 'Characters', 'art'), folder('audio', 'Audio')];
const assets = [
  asset('hero', 'hero.png', 'image'),
  asset('jump', 'jump.wav', 'audio', 'audio'),
  asset('sheet', 'hero_sheet.png', 'image', 'art'),
  asset('frame', 'hero_0', 'sprite-frame', 'chars'),
  asset('script', 'Hero.ts', 'script'),
  asset('lost', 'stray.png', 'image', 'deleted-folder'),
];
const ids = (listed: { id: string }[]) => listed.map((entry) => entry.id);

describe('the listed collection', () => {
  it.each([
    ['the root without a search', { folderId: null, filter: 'all', search: '' }, ['art', 'audio'], ['hero', 'script', 'lost']],
    ['a folder without a search', { folderId: 'art', filter: 'all', search: '' }, ['chars'], ['sheet']],
    ['the root filtered to sprites', { folderId: null, filter: 'sprites', search: '' }, ['art', 'audio'], ['hero', 'lost']],
    ['a search at the root reaches every folder', { folderId: null, filter: 'all', search: ' HERO ' }, [], ['hero', 'sheet', 'frame', 'script']],
    ['a search inside a folder stays in it and below', { folderId: 'art', filter: 'all', search: 'hero' }, [], ['sheet', 'frame']],
    ['a search matches folder names in scope', { folderId: null, filter: 'all', search: 'char' }, ['chars'], []],
    ['a search with a type filter', { folderId: null, filter: 'script', search: 'hero' }, [], ['script']],
  ] as const)('%s', (_name, query, expectedFolders, expectedAssets) => {
    const collection = assetCollection(assets, folders, query);
    expect(ids(collection.folders)).toEqual(expectedFolders);
    expect(ids(collection.assets)).toEqual(expectedAssets);
  });

  it('counts a folder\'s direct assets that pass the filter and its subfolders', () => {
    expect(folderItemCount(folders[0], assets, folders, 'all')).toBe('2 items');
    expect(folderItemCount(folders[0], assets, folders, 'audio')).toBe('1 item');
  });
});

describe('item texts', () => {
  it.each([
    [0, '0 B'],
    [1023, '1023 B'],
    [1024, '1 KB'],
    [1048575, '1024 KB'],
    [1048576, '1.0 MB'],
    [5 * 1048576 + 300000, '5.3 MB'],
  ])('%i bytes read as %s', (bytes, text) => {
    expect(sizeText(bytes)).toBe(text);
  });

  it('names the source state and path of external assets', () => {
    expect(sourceState(asset('a', 'a.png', 'image', null, { sourcePath: '/art/a.png', missing: true }))?.text).toBe('Missing · /art/a.png');
    expect(sourceState(asset('a', 'a.png', 'image', null, { sourcePath: '/art/a.png', sourceChanged: true }))?.label).toBe('Changed');
    expect(sourceState(asset('a', 'a.png', 'image', null, { sourcePath: '/art/a.png' }))?.label).toBe('External');
    expect(sourceState(asset('a', 'a.png', 'image'))).toBeNull();
    expect(assetItemTitle(asset('a', 'a.png', 'image', null, { sourcePath: '/art/a.png', missing: true }))).toBe('Missing source: /art/a.png');
    expect(assetItemTitle(asset('a', 'a.png', 'image'))).toBe('Drag this asset into the Scene View');
  });
});

describe('selection', () => {
  const listed = ['a', 'b', 'c', 'd', 'e'];
  it.each([
    ['a plain click selects alone', { selected: ['a', 'b'], anchor: 'a' }, 'c', { toggle: false, range: false }, ['c'], 'c'],
    ['a toggle click adds', { selected: ['a'], anchor: 'a' }, 'c', { toggle: true, range: false }, ['a', 'c'], 'c'],
    ['a toggle click removes', { selected: ['a', 'c'], anchor: 'a' }, 'c', { toggle: true, range: false }, ['a'], 'c'],
    ['shift from the third to the first selects the first three', { selected: ['c'], anchor: 'c' }, 'a', { toggle: false, range: true }, ['a', 'b', 'c'], 'c'],
    ['shift with toggle adds the range', { selected: ['e'], anchor: 'b' }, 'c', { toggle: true, range: true }, ['e', 'b', 'c'], 'b'],
    ['shift without an anchor selects alone', { selected: [], anchor: null }, 'd', { toggle: false, range: true }, ['d'], 'd'],
  ] as const)('%s', (_name, state, id, modifiers, selected, anchor) => {
    expect(clickSelection({ selected: [...state.selected], anchor: state.anchor }, listed, id, modifiers)).toEqual({ selected, anchor });
  });

  it('a selection rectangle picks what it touches, adding to the earlier selection with a modifier', () => {
    const boxes = [
      { id: 'a', box: { x: 0, y: 0, width: 10, height: 10 } },
      { id: 'b', box: { x: 20, y: 0, width: 10, height: 10 } },
      { id: 'c', box: { x: 0, y: 20, width: 10, height: 10 } },
    ];
    expect(marqueeSelection(['c'], boxes, { x: 5, y: 5, width: 20, height: 2 }, false)).toEqual(['a', 'b']);
    expect(marqueeSelection(['c'], boxes, { x: 5, y: 5, width: 20, height: 2 }, true)).toEqual(['c', 'a', 'b']);
  });

  it.each([
    [100, 0],
    [10, -14],
    [0, -18],
    [295, 17],
    [300, 18],
  ])('a pointer at y %i in a collection from 0 to 300 scrolls by %i', (y, step) => {
    expect(edgeScrollStep(y, 0, 300)).toBe(step);
  });
});

describe('drag payloads', () => {
  it('carries the selection when the drag starts on a selected asset, else that asset, readable by every receiver', () => {
    expect(draggedAssetIds(['a', 'b'], 'b')).toEqual(['a', 'b']);
    expect(draggedAssetIds(['a', 'b'], 'c')).toEqual(['c']);
    const data = new Map<string, string>();
    writeAssetPayload({ setData: (type, value) => data.set(type, value) }, ['a', 'b'], 'b');
    expect(readAssetIds({ types: [...data.keys()], getData: (type) => data.get(type) ?? '' })).toEqual(['a', 'b']);
    expect(readAssetIds({ types: ['text/plain'], getData: () => data.get('text/plain') ?? '' })).toEqual(['a', 'b']);
    expect(data.get('application/x-velto-asset')).toBe('b');
  });
});

describe('context menu placement', () => {
  it.each([
    [{ x: 100, y: 100 }, { x: 100, y: 100 }],
    [{ x: 1190, y: 100 }, { x: 1000, y: 100 }],
    [{ x: 100, y: 2 }, { x: 100, y: 8 }],
    [{ x: 100, y: 790 }, { x: 100, y: 680 }],
  ])('a pointer at %j opens the menu at %j in a 1200 x 800 window', (pointer, expected) => {
    const position = assetMenuPosition(pointer, { width: 1200, height: 800 });
    expect({ x: position.x, y: position.y }).toEqual(expected);
    expect(position.maxHeight).toBeGreaterThanOrEqual(104);
  });
});
