import { describe, expect, it } from 'vitest';
import { API_REFERENCE, apiEntry, resolveApiEntry, searchApiReference } from './apiReference';
import { scoreApiEntry, wordAndQualifier } from './apiSearch';

describe('the API reference made from the sources', () => {
  it('holds the runtime, the shared types and the path finding, sorted by category then id', () => {
    expect(API_REFERENCE).toMatchObject({ schemaVersion: 1, engineVersion: '0.5.0' });
    const keys = API_REFERENCE.entries.map((entry) => `${entry.category}\u0000${entry.id.toLowerCase()}`);
    expect(keys).toEqual([...keys].sort((a, b) => (a.split('\u0000')[0] === b.split('\u0000')[0] ? a.split('\u0000')[1].localeCompare(b.split('\u0000')[1]) : a.localeCompare(b))));
    for (const id of ['Entity', 'RuntimeEntity', 'Entity.getComponent', 'Transform', 'Script.onCollisionEnter', 'Input.getAxis', 'SaveApi.has', 'ProjectData']) {
      expect(apiEntry(id), id).toBeDefined();
    }
    expect(apiEntry('SaveApi.has')).toMatchObject({ kind: 'method', signature: 'SaveApi.has(key: string): boolean', returnType: 'boolean', parentName: 'SaveApi', category: 'Storage' });
    expect(apiEntry('RuntimeAnimator')).toMatchObject({ kind: 'class', category: 'Animation' });
    expect(apiEntry('RuntimeAnimator.setBool')).toMatchObject({ kind: 'method', signature: 'RuntimeAnimator.setBool(name: string, value: boolean): void' });
    expect(apiEntry('Entity.getComponent')?.source).toEqual({ file: 'src/runtime/core/RuntimeEntity.ts', line: expect.any(Number) });
  });

  it('lists no private or underscore members, and related entries name real entries', () => {
    for (const entry of API_REFERENCE.entries) {
      expect(entry.name.startsWith('_') || entry.name.startsWith('#')).toBe(false);
      expect(entry.related.length).toBeLessThanOrEqual(6);
      for (const id of entry.related) expect(apiEntry(id), `${entry.id} → ${id}`).toBeDefined();
    }
  });
});

describe('search', () => {
  it('puts the exact qualified name first', () => {
    expect(searchApiReference('Entity.getComponent')[0].id).toBe('Entity.getComponent');
  });

  it('with an empty query lists top-level entries first, alphabetically', () => {
    const results = searchApiReference('', 500);
    const firstMember = results.findIndex((entry) => entry.parentName);
    expect(results.slice(firstMember).every((entry) => entry.parentName)).toBe(true);
    const names = results.slice(0, firstMember).map((entry) => entry.qualifiedName);
    expect(names).toEqual([...names].sort((a, b) => a.localeCompare(b)));
  });

  it.each([
    ['exact qualified name', 'save', { qualifiedName: 'Save', name: 'Save' }, 1000],
    ['exact name', 'has', { qualifiedName: 'SaveApi.has', name: 'has' }, 900],
    ['qualified prefix', 'saveapi.h', { qualifiedName: 'SaveApi.has', name: 'has' }, 800 - 'saveapi.has'.length],
    ['name prefix', 'ha', { qualifiedName: 'SaveApi.has', name: 'has' }, 760 - 3],
    ['text contains', 'stored', { qualifiedName: 'X.y', name: 'y', description: 'Is stored' }, 600 - 'x.y core method is '.length],
    ['subsequence', 'xym', { qualifiedName: 'X.y', name: 'y' }, 300 - 1 - 6],
    ['no match', 'zzz', { qualifiedName: 'X.y', name: 'y' }, -1],
  ])('%s', (_case, query, fields, score) => {
    const entry = { id: fields.qualifiedName, kind: 'method', category: 'Core', description: '', examples: [], parentName: 'X', ...fields } as never;
    expect(scoreApiEntry(entry, query)).toBe(score);
  });

  it('ranks entries with examples first for "example"', () => {
    const withExamples = API_REFERENCE.entries.filter((entry) => entry.examples.length > 0).length;
    const results = searchApiReference('example', 500);
    expect(results.slice(0, withExamples).every((entry) => entry.examples.length > 0)).toBe(true);
  });
});

describe('resolving a word', () => {
  it.each([
    ['getComponent', 'RuntimeEntity', 'RuntimeEntity.getComponent'],
    ['getComponent', undefined, 'Entity.getComponent'],
    ['Entity', undefined, 'Entity'],
    ['getAxs', undefined, null],
  ])('%s with qualifier %s', (word, qualifier, expected) => {
    const entry = resolveApiEntry(word, qualifier);
    if (expected) expect(entry?.id).toBe(expected);
    else expect(entry).not.toBeNull();
  });

  it.each([
    ['const v = Save.has(key);', 16, { word: 'has', qualifier: 'Save' }],
    ['this.entity . getComponent(x)', 20, { word: 'getComponent', qualifier: 'entity' }],
    ['Debug.log', 2, { word: 'Debug' }],
    ['   ', 2, null],
  ])('finds the word in %j', (line, column, expected) => {
    expect(wordAndQualifier(line, column)).toEqual(expected);
  });
});
