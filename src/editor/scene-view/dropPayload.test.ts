import { describe, expect, it } from 'vitest';
import { droppedAssetPosition, droppedFilePosition, notSpriteWarning } from './dropPlacement';
import { isSceneDrop, readAssetIds } from './dropPayload';

function payload(entries: Record<string, string | undefined>) {
  return { types: Object.keys(entries).filter((type) => entries[type] !== undefined), getData: (type: string) => entries[type] ?? '' };
}

describe('drops onto the scene view', () => {
  it.each([
    { name: 'the JSON list', entries: { 'application/x-velto-assets': '["a","b"]', 'application/x-velto-asset': 'a' }, ids: ['a', 'b'] },
    { name: 'the single id when the list is not valid', entries: { 'application/x-velto-assets': '{"a":1}', 'application/x-velto-asset': ' c ' }, ids: ['c'] },
    { name: 'the plain-text form', entries: { 'text/plain': 'velto-assets:["d"]' }, ids: ['d'] },
    { name: 'nothing from other text', entries: { 'text/plain': 'hello' }, ids: [] },
  ])('reads $name', ({ entries, ids }) => {
    expect(readAssetIds(payload(entries))).toEqual(ids);
  });

  it('accepts assets, prefabs and files only', () => {
    expect(isSceneDrop(['application/x-velto-prefab'])).toBe(true);
    expect(isSceneDrop(['Files'])).toBe(true);
    expect(isSceneDrop(['application/x-velto-entity'])).toBe(false);
  });

  it('places three images at (0, 0), (s, 0) and (0, s) from the drop point with s = max(24, grid size)', () => {
    const drop = { x: 10, y: 20 };
    expect([0, 1, 2].map((k) => droppedAssetPosition(drop, k, 3, 32))).toEqual([{ x: 10, y: 20 }, { x: 42, y: 20 }, { x: 10, y: 52 }]);
    expect(droppedAssetPosition(drop, 1, 2, 8)).toEqual({ x: 34, y: 20 });
    expect(droppedFilePosition(drop, 2)).toEqual({ x: 58, y: 68 });
    expect([notSpriteWarning(1), notSpriteWarning(2)]).toEqual(['1 selected asset is not an image or sprite frame', '2 selected assets are not an image or sprite frame']);
  });
});
