import { describe, expect, it } from 'vitest';
import { createCompiledScriptAsset, scriptFileName, withScriptSource } from './scriptAssets';

describe('script asset records', () => {
  it.each([
    ['Player', 'Player.ts'],
    ['  Enemy AI.TS ', 'Enemy AI.ts'],
    ['thing.tsx', 'thing.ts'],
    ['   ', 'NewScript.ts'],
    ['.mts', 'NewScript.ts'],
    ['notes.txt', 'notes.txt.ts'],
  ])('the file name of %j is %j', (name, fileName) => {
    expect(scriptFileName(name)).toBe(fileName);
  });

  it('keep the source as text, as a percent-encoded data URL and by its UTF-8 size', () => {
    const asset = withScriptSource({ id: 'asset_1', name: 'A.ts', type: 'script', mimeType: 'text/typescript', src: '', size: 0 }, 'const é = "#1";\n');
    expect(asset).toMatchObject({
      sourceText: 'const é = "#1";\n',
      src: 'data:text/typescript;charset=utf-8,const%20%C3%A9%20%3D%20%22%231%22%3B%0A',
      size: 17,
    });
  });

  it('are compiled when created', async () => {
    const asset = await createCompiledScriptAsset('Mover', 'export default class Mover {}\n');
    expect(asset).toMatchObject({ name: 'Mover.ts', type: 'script', diagnostics: [] });
    expect(asset.id).toMatch(/^asset_[0-9a-f-]{36}$/);
    expect(asset.compiledSource).toContain('class Mover');
  });
});
