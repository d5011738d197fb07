import { describe, expect, it } from 'vitest';
import { attachAssets, batches, detachAssets, jsonPieces } from './bulkPieces';

const doc = () => ({
  schemaVersion: 1,
  name: 'Quote " and \\ and \u0000',
  scenes: [],
  assets: [
    { id: 'a', src: 'data:image/png;base64,AAAA' },
    { id: 'b', sourceText: 'const s = "x";\n' },
  ],
});

describe('document pieces for the loopback channel', () => {
  it.each([
    ['the document itself', doc(), []],
    ['a command argument', { projectPath: '/g/a.velto', project: doc() }, ['project']],
    ['an opened project', { path: '/g/a.velto', project: doc() }, ['project']],
  ])('%s: the assets come out and go back, and the pieces join into the same JSON', (_label, value, holder) => {
    const original = JSON.parse(JSON.stringify(value));
    const detached = detachAssets(value);
    expect(detached.holder).toEqual(holder);
    expect(detached.assets).toHaveLength(2);
    // The caller's value is left as it was.
    expect(value).toEqual(original);
    const pieces = jsonPieces(detached.shell, detached.holder, detached.assets.map((a) => JSON.stringify(a)));
    expect(JSON.parse(pieces.join(''))).toEqual(original);
    expect(attachAssets(detached.shell, detached.holder, detached.assets)).toEqual(original);
  });

  it.each([
    ['a value without assets', { projectPath: '/g/a.velto' }],
    ['a text', 'hello'],
    ['null', null],
    ['assets that are not a list', { project: { assets: 'none' } }],
  ])('%s passes whole', (_label, value) => {
    const detached = detachAssets(value);
    expect(detached.holder).toBeNull();
    expect(JSON.parse(jsonPieces(detached.shell, detached.holder, []).join(''))).toEqual(value);
    expect(attachAssets(detached.shell, detached.holder, [])).toEqual(value);
  });

  it('an empty asset list joins to an empty list', () => {
    const detached = detachAssets({ ...doc(), assets: [] });
    expect(JSON.parse(jsonPieces(detached.shell, detached.holder, []).join('')).assets).toEqual([]);
  });

  it('batches keep order and size', () => {
    expect(batches([1, 2, 3, 4, 5], 2)).toEqual([[1, 2], [3, 4], [5]]);
    expect(batches([], 3)).toEqual([]);
  });
});
