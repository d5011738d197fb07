import { describe, expect, it } from 'vitest';
import { attachAssets, detachAssets } from './bulkPieces';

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
    // As the host reads it: the first member by name, not by the order it was written in.
    ['two members with assets', { zeta: { assets: [1] }, project: doc() }, ['project']],
  ])('%s: the assets come out and go back', (_label, value, holder) => {
    const original = JSON.parse(JSON.stringify(value));
    const detached = detachAssets(value);
    expect(detached.holder).toEqual(holder);
    expect(detached.assets).toHaveLength(2);
    // The caller's value is left as it was.
    expect(value).toEqual(original);
    expect(attachAssets(detached.shell, detached.holder, detached.assets)).toEqual(original);
  });

  it.each([
    ['a value without assets', { projectPath: '/g/a.velto' }],
    ['a text', 'hello'],
    ['null', null],
    ['assets that are not a list', { project: { assets: 'none' } }],
    ['own assets that are not a list, beside a member with a list', { assets: 'none', project: doc() }],
  ])('%s passes whole', (_label, value) => {
    const detached = detachAssets(value);
    expect(detached.holder).toBeNull();
    expect(detached.shell).toBe(value);
    expect(attachAssets(detached.shell, detached.holder, [])).toEqual(value);
  });
});
