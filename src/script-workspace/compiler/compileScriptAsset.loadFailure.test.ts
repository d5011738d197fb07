import { afterEach, describe, expect, it, vi } from 'vitest';
import type { CompilableAsset } from './compileScriptAsset';

const load = vi.hoisted(() => ({ reason: undefined as unknown }));

vi.mock('./loadTypeScript', () => ({
  loadTypeScript: () => Promise.reject(load.reason),
}));

const { compileScriptAsset } = await import('./compileScriptAsset');

afterEach(() => {
  load.reason = undefined;
});

describe('compileScriptAsset when the compiler cannot be loaded', () => {
  const previous: CompilableAsset = {
    type: 'script',
    name: 'Mover.ts',
    sourceText: 'export const a = 1;',
    compiledSource: 'exports.a = 1;',
    diagnostics: [],
    scriptProperties: [{ name: 'speed', label: 'Speed', type: 'number', defaultValue: 5 }],
    sourceMap: { version: 3, file: 'Mover.js', sources: ['velto://scripts/Mover.ts'], names: [], mappings: 'AAAA' },
  };

  it.each([
    ['an error', new Error('Failed to fetch dynamically imported module'), 'Failed to fetch dynamically imported module'],
    ['a thrown text', 'offline', 'offline'],
    ['a value without text', null, 'TypeScript compilation failed'],
  ])('turns %s into the only diagnostic and keeps the earlier properties and map', async (_label, reason, message) => {
    load.reason = reason;
    const compiled = await compileScriptAsset(previous);
    expect(compiled.diagnostics).toEqual([message]);
    expect(compiled).not.toHaveProperty('compiledSource');
    expect(compiled.scriptProperties).toBe(previous.scriptProperties);
    expect(compiled.sourceMap).toBe(previous.sourceMap);
  });
});
