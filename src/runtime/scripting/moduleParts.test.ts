import { describe, expect, it } from 'vitest';
import { moduleBody, normalizeScriptPath, scriptDirectory } from './ScriptModuleLoader';
import { scriptAssetRecord } from '../testing/runtimeFixtures';
import { property, scriptPropertiesOf } from './property';
import { decodeMappings, originalPosition } from './sourceMaps';
import { firstScriptPosition } from './ScriptSourceLocation';

describe('script paths', () => {
  it.each([
    ['scripts\\\\player.ts', 'scripts/player.ts'],
    ['./a//b/./c.ts', 'a/b/c.ts'],
    ['a/b/../c.ts', 'a/c.ts'],
    ['../../x.ts', 'x.ts'],
    ['', ''],
  ])('normalises %j to %j', (input, expected) => {
    expect(normalizeScriptPath(input)).toBe(expected);
  });

  it.each([
    ['scripts/enemies/Bat.ts', 'scripts/enemies'],
    ['Player.ts', ''],
  ])('takes the directory of %j as %j', (input, expected) => {
    expect(scriptDirectory(input)).toBe(expected);
  });
});

describe('property decorator', () => {
  it('records entries on the class, replacing a repeated name, without touching the parent', () => {
    class Base {}
    property({ type: 'number', label: 'Speed', min: 0, max: 10, step: 0.5 })(Base.prototype, 'speed');
    class Child extends Base {}
    property()(Child.prototype, 'speed');
    property(Child.prototype, 'target');
    expect(scriptPropertiesOf(Base)).toEqual([
      { name: 'speed', label: 'Speed', type: 'number', defaultValue: null, min: 0, max: 10, step: 0.5 },
    ]);
    expect(scriptPropertiesOf(Child)).toEqual([
      { name: 'speed', label: 'speed', type: 'string', defaultValue: null },
      { name: 'target', label: 'target', type: 'string', defaultValue: null },
    ]);
    expect(Object.getOwnPropertySymbols(Child).map(String)).toEqual(['Symbol(velto.script.properties)']);
  });
});

describe('source maps and stack positions', () => {
  it('decodes mappings and maps a generated position to the original one', () => {
    // Line 1: column 0 -> original 0:0; line 2: column 4 -> original line 2 (index 2), column 2.
    const map = { mappings: 'AAAA;IAEE' };
    expect(decodeMappings(map.mappings)).toEqual([[0, 0, 0], [4, 2, 2]]);
    expect(originalPosition(map, { line: 2, column: 5 })).toEqual({ line: 3, column: 3 });
    expect(originalPosition(map, { line: 2, column: 7 })).toEqual({ line: 3, column: 5 });
    expect(originalPosition(map, { line: 9, column: 1 })).toBeUndefined();
  });

  it.each([
    ['segments without an original position', 'A,AAAA', [[0, 0, 0]]],
    ['columns out of order on a line', 'IAAE,DAAA', [[3, 0, 2, 4, 0, 2]]],
    ['empty lines', ';;AAAA', [[], [], [0, 0, 0]]],
    ['nothing', '', [[]]],
  ])('decodes %s', (_label, mappings, expected) => {
    expect(decodeMappings(mappings)).toEqual(expected);
  });

  it('a damaged map gives generated positions instead of failing', () => {
    expect(() => originalPosition({ mappings: '!!!;@@' }, { line: 1, column: 1 })).not.toThrow();
  });

  it.each([
    ['    at Player.update (velto://scripts/Player.ts:12:7)', { address: 'Player.ts', line: 12, column: 7 }],
    ['at velto://scripts/My%20Game/Boss.ts:3:1\nat velto://scripts/Other.ts:9:9', { address: 'My%20Game/Boss.ts', line: 3, column: 1 }],
    ['at file:///app/main.js:1:1', undefined],
  ])('reads the first script position of %j', (stack, expected) => {
    expect(firstScriptPosition(stack)).toEqual(expected);
  });
});

describe('evaluated module body', () => {
  const map = { version: 3, file: 'My Game.js', sources: ['velto://scripts/My Game.ts'], names: [], mappings: 'AAAA' };
  const mapLine = `//# sourceMappingURL=data:application/json;base64,${btoa(JSON.stringify(map))}`;
  const addressLine = '//# sourceURL=velto://scripts/My%20Game.ts';
  it.each([
    { title: 'with its map for an engine that leaves stacks alone', sourceMap: map, engineMaps: false, expected: ['code();', mapLine, addressLine] },
    { title: 'without a map for an engine that maps stacks itself', sourceMap: map, engineMaps: true, expected: ['code();', addressLine] },
    { title: 'without a map when the asset has none', sourceMap: undefined, engineMaps: false, expected: ['code();', addressLine] },
  ])('is the compiled code $title, then the escaped script address', ({ sourceMap, engineMaps, expected }) => {
    const asset = scriptAssetRecord('My Game.ts', sourceMap ? { sourceMap } : {});
    expect(moduleBody(asset, 'code();', engineMaps).split('\n')).toEqual(expected);
  });
});
