import { describe, expect, it } from 'vitest';
import { moduleBody } from '../../runtime/scripting/ScriptModuleLoader';
import type { AssetData } from '../../shared/types';
import { compileScriptAsset, stripSourceMappingUrl, type CompilableAsset } from './compileScriptAsset';
import { readableLabel, type ScriptPropertyMetadata } from './scriptProperties';

function script(sourceText: string, extra: Partial<CompilableAsset> = {}): CompilableAsset {
  return { type: 'script', name: 'Mover.ts', sourceText, ...extra };
}

function inClass(member: string): string {
  return `import { Script, property } from '@engine/runtime';\nexport default class Mover extends Script {\n  ${member}\n}\n`;
}

describe('compileScriptAsset property scan', () => {
  const cases: Array<{ behaviour: string; member: string; expected: ScriptPropertyMetadata[] }> = [
    {
      behaviour: 'a bare decorator on a number field gives a readable label, type number and the default',
      member: '@property speed = 5;',
      expected: [{ name: 'speed', label: 'Speed', type: 'number', defaultValue: 5 }],
    },
    {
      behaviour: 'type and label options win over inference',
      member: "@property({ type: 'entity', label: 'Target' }) target: Entity | null = null;",
      expected: [{ name: 'target', label: 'Target', type: 'entity', defaultValue: null }],
    },
    {
      behaviour: 'negative numeric options and defaults are read',
      member: '@property({ min: -1, max: 1, step: 0.1 }) balance = -0.5;',
      expected: [{ name: 'balance', label: 'Balance', type: 'number', defaultValue: -0.5, min: -1, max: 1, step: 0.1 }],
    },
    {
      behaviour: 'an object literal with numeric x and y is a vector2',
      member: '@property() offset = { x: 4, y: -2 };',
      expected: [{ name: 'offset', label: 'Offset', type: 'vector2', defaultValue: { x: 4, y: -2 } }],
    },
    {
      behaviour: 'a constructed vector is not a literal: type string, no default',
      member: '@property() offset = new Vector2(1, 2);',
      expected: [{ name: 'offset', label: 'Offset', type: 'string', defaultValue: null }],
    },
    {
      behaviour: 'another decorator is not a property',
      member: '@serialize speed = 5;',
      expected: [],
    },
    {
      behaviour: 'an unknown kind falls back to the inferred type',
      member: "@property({ type: 'sprite' }) jumpHeight = 3;",
      expected: [{ name: 'jumpHeight', label: 'Jump Height', type: 'number', defaultValue: 3 }],
    },
    {
      behaviour: 'quoted option keys count and enum options keep their string elements in order',
      member: `@property({ "type": 'enum', 'options': ['idle', 'run', 3, 'jump'] }) mode = 'idle';`,
      expected: [{ name: 'mode', label: 'Mode', type: 'enum', defaultValue: 'idle', options: ['idle', 'run', 'jump'] }],
    },
    {
      behaviour: 'booleans, templates without substitutions and strings infer their kinds',
      member: '@property() visible = false;\n  @property() title = `Hero`;\n  @property() tint: string = "#ffffff";',
      expected: [
        { name: 'visible', label: 'Visible', type: 'boolean', defaultValue: false },
        { name: 'title', label: 'Title', type: 'string', defaultValue: 'Hero' },
        { name: 'tint', label: 'Tint', type: 'string', defaultValue: '#ffffff' },
      ],
    },
    {
      behaviour: 'non-literal options and initialisers are left out, not errors',
      member: '@property({ min: LIMIT, label: name }) health = maxHealth * 2;',
      expected: [{ name: 'health', label: 'Health', type: 'string', defaultValue: null }],
    },
    {
      behaviour: 'a field without an initialiser has no default',
      member: "@property({ type: 'prefab' }) bullet!: string;",
      expected: [{ name: 'bullet', label: 'Bullet', type: 'prefab', defaultValue: null }],
    },
    {
      behaviour: 'computed and private names are not listed',
      member: "@property ['speed'] = 1;\n  @property #hidden = 2;",
      expected: [],
    },
  ];

  it.each(cases)('$behaviour', async ({ member, expected }) => {
    const compiled = await compileScriptAsset(script(inClass(member)));
    expect(compiled.scriptProperties).toEqual(expected);
  });

  it('collects properties of every class in the file in source order', async () => {
    const source = [
      "import { Script, property } from '@engine/runtime';",
      'class A extends Script { @property first = 1; }',
      'function helper() { return class Inner { @property() second = true; }; }',
      'export default class B extends Script { @property third = "x"; }',
    ].join('\n');
    const compiled = await compileScriptAsset(script(source));
    expect(compiled.scriptProperties?.map((entry) => entry.name)).toEqual(['first', 'second', 'third']);
  });
});

describe('readableLabel', () => {
  it.each([
    ['moveSpeed', 'Move Speed'],
    ['max_hit-points', 'Max hit points'],
    ['jump2Height', 'Jump2 Height'],
    ['HP', 'HP'],
    ['x', 'X'],
  ])('%s reads as %s', (name, label) => {
    expect(readableLabel(name)).toBe(label);
  });
});

describe('compileScriptAsset output', () => {
  it('emits CommonJS without a map reference, with the map addressed by script name', async () => {
    const source = inClass('@property speed = 5;\n  update() { this.entity.transform.x += this.speed; }');
    const compiled = await compileScriptAsset(script(source));
    expect(compiled.diagnostics).toEqual([]);
    expect(compiled.compiledSource).toContain('exports.default = Mover');
    expect(compiled.compiledSource).toContain('require("@engine/runtime")');
    // Fields are constructor assignments so a subclass's initialisers stay plain assignments.
    expect(compiled.compiledSource).toContain('this.speed = 5');
    expect(compiled.compiledSource).not.toContain('sourceMappingURL');
    expect(compiled.compiledSource).toBe(compiled.compiledSource?.trimEnd());
    expect(compiled.sourceMap).toMatchObject({
      version: 3,
      sources: ['velto://scripts/Mover.ts'],
      sourcesContent: [source],
    });
    expect(compiled.sourceMap?.mappings.length).toBeGreaterThan(0);
  });

  it('a missing closing brace gives diagnostics, no compiled source, and the properties parsed so far', async () => {
    const source = "import { property } from '@engine/runtime';\nexport default class Broken {\n  @property speed = 5;\n  update() {\n";
    const compiled = await compileScriptAsset(script(source, { compiledSource: 'old output' }));
    expect(compiled.diagnostics?.length).toBeGreaterThan(0);
    expect(compiled.diagnostics?.join('\n')).toMatch(/'}' expected/);
    expect(compiled).not.toHaveProperty('compiledSource');
    expect(compiled.scriptProperties).toEqual([{ name: 'speed', label: 'Speed', type: 'number', defaultValue: 5 }]);
  });

  it.each(['Mover.ts', 'Boss Fight%.ts', 'Niveaux/Étape 2.ts'])('the map names %s by the address the runtime evaluates it under', async (name) => {
    const compiled = await compileScriptAsset(script('export const speed = 2;', { name }));
    const asset = { ...compiled, id: 'asset_script_a', size: 0, mimeType: 'text/typescript' } as AssetData;
    const addressLine = moduleBody(asset, compiled.compiledSource ?? '').split('\n').at(-1) ?? '';
    expect(addressLine.startsWith('//# sourceURL=')).toBe(true);
    expect(compiled.sourceMap?.sources).toEqual([addressLine.slice('//# sourceURL='.length)]);
  });

  it('a script named without a TypeScript extension is still compiled as TypeScript', async () => {
    const compiled = await compileScriptAsset(script('let speed: number = 2;\nexport { speed };', { name: 'Mover' }));
    expect(compiled.diagnostics).toEqual([]);
    expect(compiled.compiledSource).toContain('let speed = 2');
    expect(compiled.sourceMap?.sources).toEqual(['velto://scripts/Mover']);
  });

  it.each([
    ['an image', { type: 'image', name: 'hero.png', sourceText: 'x' }],
    ['a script without source', { type: 'script', name: 'Empty.ts', compiledSource: 'kept' }],
  ])('returns %s unchanged', async (_label, asset) => {
    const input: CompilableAsset = asset;
    await expect(compileScriptAsset(input)).resolves.toBe(input);
  });

  it('keeps the other fields of the asset and does not modify the input', async () => {
    const input = { ...script('export const a = 1;'), id: 'asset_1', folderId: null };
    const snapshot = structuredClone(input);
    const compiled = await compileScriptAsset(input);
    expect(input).toEqual(snapshot);
    expect(compiled).toMatchObject({ id: 'asset_1', folderId: null, name: 'Mover.ts', type: 'script' });
  });
});

describe('stripSourceMappingUrl', () => {
  it.each([
    ['a;\n//# sourceMappingURL=a.js.map', 'a;'],
    ['a;\n//# sourceMappingURL=x\nb;\n\n', 'a;\nb;'],
    ['a; //# sourceMappingURL=inline\n', 'a; //# sourceMappingURL=inline'],
  ])('%j becomes %j', (input, expected) => {
    expect(stripSourceMappingUrl(input)).toBe(expected);
  });
});
