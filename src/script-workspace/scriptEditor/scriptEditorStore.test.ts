import { describe, expect, it } from 'vitest';
import { createMemoryStorage } from '../../engine/project/ProjectStorage';
import { driveStore, sampleProject } from '../../editor/store/testing/storeDriver';
import type { AssetData } from '../../shared/types';
import { createScriptAsset } from './scriptAssetRecord';
import { createScriptEditorStore, isScriptModified } from './scriptEditorStore';
import { SCRIPT_SESSION_KEY } from './scriptSession';
import type { ScriptProblem } from './scriptProblems';

function setup(names: string[] = ['A.ts', 'B.ts', 'C.ts'], options: { session?: string; keyValues?: ReturnType<typeof createMemoryStorage> } = {}) {
  const project = sampleProject();
  project.assets.push(...names.map((name, index) => createScriptAsset(name, `asset_${index}`)));
  const driver = driveStore({ project });
  const keyValues = options.keyValues ?? createMemoryStorage();
  if (options.session !== undefined) keyValues.setItem(SCRIPT_SESSION_KEY, options.session);
  let ids = 0;
  const scripts = createScriptEditorStore({ editor: driver.store, storage: keyValues, newId: () => `asset_new${(ids += 1)}` });
  const consoleLines = () => driver.store.getState().consoleEntries.filter((entry) => entry.source === 'Script Editor').map((entry) => `${entry.level}: ${entry.message}`);
  const asset = (id: string) => driver.store.getState().project.assets.find((item) => item.id === id) as AssetData;
  return { driver, scripts, keyValues, consoleLines, asset, state: () => scripts.getState() };
}

const problem = (assetId: string, line: number, message: string, severity: ScriptProblem['severity'] = 'error'): ScriptProblem => ({
  assetId,
  message,
  severity,
  startLine: line,
  startColumn: 1,
  endLine: line,
  endColumn: 5,
});

describe('tabs', () => {
  it('opens scripts once each, in order, with a draft from the source; ignores ids that are not scripts', () => {
    const { scripts, state, asset } = setup();
    for (const id of ['asset_0', 'asset_1', 'asset_0', 'no-such-asset']) scripts.getState().openScript(id);
    expect(state().openAssetIds).toEqual(['asset_0', 'asset_1']);
    expect(state().activeAssetId).toBe('asset_0');
    expect(state().drafts.asset_1).toBe(asset('asset_1').sourceText);
  });

  it.each([
    ['the middle active tab activates the tab moved into its place', 'asset_1', 'asset_1', ['asset_0', 'asset_2'], 'asset_2'],
    ['the last active tab activates the new last tab', 'asset_2', 'asset_2', ['asset_0', 'asset_1'], 'asset_1'],
    ['an inactive tab keeps the active one', 'asset_0', 'asset_2', ['asset_1', 'asset_2'], 'asset_2'],
  ])('closing %s', (_case, closed, active, tabs, nextActive) => {
    const { scripts, state } = setup();
    for (const id of ['asset_0', 'asset_1', 'asset_2']) scripts.getState().openScript(id);
    scripts.getState().openScript(active);
    scripts.getState().closeScript(closed);
    expect(state().openAssetIds).toEqual(tabs);
    expect(state().activeAssetId).toBe(nextActive);
    expect(state().recentlyClosedAssetIds[0]).toBe(closed);
  });

  it('closing the only tab shows the scene, keeps the draft and closes a split on it', () => {
    const { scripts, state } = setup();
    scripts.getState().openScript('asset_0');
    scripts.getState().updateDraft('asset_0', 'edited');
    scripts.getState().openSplit('horizontal');
    expect(state().splitAssetId).toBe('asset_0');
    scripts.getState().closeScript('asset_0');
    expect(state()).toMatchObject({ activeAssetId: null, openAssetIds: [], splitAssetId: null, splitDirection: 'horizontal' });
    expect(state().drafts.asset_0).toBe('edited');
  });

  it('keeps at most 12 recently closed ids without repeats and reopens skipping deleted scripts', () => {
    const names = Array.from({ length: 14 }, (_, index) => `S${index}.ts`);
    const { scripts, state, driver } = setup(names);
    for (let round = 0; round < 2; round += 1) {
      for (let index = 0; index < 14; index += 1) {
        scripts.getState().openScript(`asset_${index}`);
        scripts.getState().closeScript(`asset_${index}`);
      }
    }
    expect(state().recentlyClosedAssetIds).toHaveLength(12);
    expect(new Set(state().recentlyClosedAssetIds).size).toBe(12);
    expect(state().recentlyClosedAssetIds[0]).toBe('asset_13');
    driver.store.getState().deleteAsset('asset_13');
    scripts.getState().reopenClosedScript();
    expect(state().activeAssetId).toBe('asset_12');
  });

  it.each([
    [0, 2, ['asset_1', 'asset_2', 'asset_0']],
    [2, 0, ['asset_2', 'asset_0', 'asset_1']],
    [1, 1, ['asset_0', 'asset_1', 'asset_2']],
    [-1, 0, ['asset_0', 'asset_1', 'asset_2']],
    [0, 3, ['asset_0', 'asset_1', 'asset_2']],
  ])('reorders tab %i to %i', (from, to, expected) => {
    const { scripts, state } = setup();
    for (const id of ['asset_0', 'asset_1', 'asset_2']) scripts.getState().openScript(id);
    scripts.getState().reorderTabs(from, to);
    expect(state().openAssetIds).toEqual(expected);
  });

  it('navigates with increasing request ids and splits on another open script', () => {
    const { scripts, state } = setup();
    scripts.getState().openScript('asset_0');
    scripts.getState().openSplit('vertical');
    expect(state().splitAssetId).toBe('asset_0');
    scripts.getState().navigateTo('asset_1', 4, 2);
    scripts.getState().navigateTo('asset_1', 5);
    expect(state().navigationRequest).toEqual({ assetId: 'asset_1', line: 5, column: 1, requestId: 2 });
    scripts.getState().openSplit('vertical');
    expect(state().splitAssetId).toBe('asset_0');
    scripts.getState().showScene();
    expect(state()).toMatchObject({ activeAssetId: null, splitAssetId: null, openAssetIds: ['asset_0', 'asset_1'] });
  });
});

describe('drafts follow the project', () => {
  it('a draft without edits follows an undo; a draft with edits survives it', async () => {
    const { scripts, state, driver } = setup();
    scripts.getState().openScript('asset_0');
    scripts.getState().openScript('asset_1');
    scripts.getState().updateDraft('asset_0', 'saved text');
    scripts.getState().updateDraft('asset_1', 'saved text B');
    await scripts.getState().saveScript('asset_0');
    driver.clock.advance(1000);
    await scripts.getState().saveScript('asset_1');
    scripts.getState().updateDraft('asset_0', 'unsaved edit');
    driver.store.getState().undo();
    expect(state().drafts.asset_0).toBe('unsaved edit');
    expect(state().drafts.asset_1).not.toBe('saved text B');
    expect(state().drafts.asset_1).toBe(driver.store.getState().project.assets.find((a) => a.id === 'asset_1')?.sourceText);
  });

  it('closes tabs, drafts and the split of deleted scripts', () => {
    const { scripts, state, driver } = setup();
    scripts.getState().openScript('asset_0');
    scripts.getState().openScript('asset_1');
    scripts.getState().setSplitAsset('asset_0');
    driver.store.getState().deleteAsset('asset_1');
    expect(state()).toMatchObject({ openAssetIds: ['asset_0'], activeAssetId: null, splitAssetId: 'asset_0' });
    expect(state().drafts).not.toHaveProperty('asset_1');
  });
});

describe('save', () => {
  it('writes source, data URL and size, compiles, saves the project and says so', async () => {
    const { scripts, state, asset, consoleLines, driver } = setup();
    scripts.getState().openScript('asset_0');
    const text = 'import { Script } from "@engine/runtime";\nexport default class A extends Script { start() { const é = 1; void é; } }\n';
    scripts.getState().updateDraft('asset_0', text);
    expect(isScriptModified(state(), asset('asset_0'))).toBe(true);
    expect(await scripts.getState().saveScript()).toBe(true);
    expect(asset('asset_0')).toMatchObject({ sourceText: text, size: new TextEncoder().encode(text).length, diagnostics: [] });
    expect(asset('asset_0').src).toBe(`data:text/typescript;charset=utf-8,${encodeURIComponent(text)}`);
    expect(asset('asset_0').compiledSource).toContain('class A');
    expect(consoleLines()).toEqual(['info: A.ts saved and compiled']);
    expect(isScriptModified(state(), asset('asset_0'))).toBe(false);
    expect(driver.storage.load()?.assets.find((a) => a.id === 'asset_0')?.sourceText).toBe(text);
  });

  it.each([
    ['one editor error', [problem('asset_0', 3, "Type 'string' is not assignable to type 'number'.")], 'valid', 1, ["Line 3: Type 'string' is not assignable to type 'number'."]],
    ['two errors and a warning', [problem('asset_0', 1, 'First.'), problem('asset_0', 2, 'Second.'), problem('asset_0', 4, 'Unused.', 'warning')], 'valid', 2, ['Line 1: First.', 'Line 2: Second.']],
    ['a syntax error seen by compiler and editor', [problem('asset_0', 2, "'}' expected.")], 'broken', 1, ["'}' expected."]],
  ])('%s: saved without compiled code, counted once', async (_case, problems, kind, count, diagnostics) => {
    const { scripts, asset, consoleLines } = setup();
    scripts.getState().openScript('asset_0');
    const text = kind === 'valid' ? 'export const x = 1;\n' : 'export function f() {\n';
    scripts.getState().updateDraft('asset_0', text);
    scripts.getState().setProblems('asset_0', problems);
    expect(await scripts.getState().saveScript('asset_0')).toBe(false);
    expect(asset('asset_0').sourceText).toBe(text);
    expect(asset('asset_0').compiledSource).toBeUndefined();
    expect(asset('asset_0').diagnostics).toEqual(diagnostics);
    expect(consoleLines()).toEqual([`error: A.ts saved but was not compiled (${count} error${count === 1 ? '' : 's'})`]);
  });

  it('when the project cannot be written: says so and the script stays unsaved', async () => {
    const { scripts, state, asset, consoleLines, driver } = setup();
    driver.setBridge({ saveProjectFile: async () => Promise.reject(new Error('Disk full')) });
    scripts.getState().openScript('asset_0');
    scripts.getState().updateDraft('asset_0', 'export const y = 2;\n');
    expect(await scripts.getState().saveScript()).toBe(false);
    expect(consoleLines()).toEqual(['error: A.ts was not saved: the project could not be written']);
    expect(consoleLines().some((line) => line.includes('saved and compiled'))).toBe(false);
    expect(isScriptModified(state(), asset('asset_0'))).toBe(true);
    driver.setBridge({ saveProjectFile: async ({ project }) => ({ path: '/tmp/p.velto', project }) });
    expect(await scripts.getState().saveScript()).toBe(true);
    expect(isScriptModified(state(), asset('asset_0'))).toBe(false);
  });

  it('does nothing without a script', async () => {
    const { scripts, consoleLines } = setup();
    expect(await scripts.getState().saveScript()).toBe(false);
    expect(await scripts.getState().saveScript('no-such')).toBe(false);
    expect(consoleLines()).toEqual([]);
  });
});

describe('create', () => {
  it('creates a compiled script from a template, opens it and logs it', async () => {
    const { scripts, state, asset, consoleLines } = setup();
    const id = await scripts.getState().createScript('my cool-script', 'rotate-object');
    expect(id).toBe('asset_new1');
    const created = asset(id as string);
    expect(created).toMatchObject({ name: 'my cool-script.ts', type: 'script', mimeType: 'text/typescript', diagnostics: [] });
    expect(created.sourceText).toContain('export default class MyCoolScript extends Script');
    expect(created.scriptProperties?.map((p) => p.name)).toEqual(['degreesPerSecond']);
    expect(state()).toMatchObject({ activeAssetId: id, openAssetIds: [id] });
    expect(consoleLines()).toEqual(['info: my cool-script.ts created']);
  });

  it.each([
    ['a script of the same name', 'A', 'A.ts'],
    ['an image named in other case', 'player', 'player.ts'],
  ])('refuses %s', async (_case, name, fileName) => {
    const { scripts, driver, consoleLines } = setup(['A.ts']);
    const image: AssetData = { id: 'asset_img', name: 'PLAYER.ts', type: 'image', mimeType: 'image/png', src: '', size: 0 };
    driver.store.getState().refreshExternalAssets([...driver.store.getState().project.assets, image]);
    const count = driver.store.getState().project.assets.length;
    expect(await scripts.getState().createScript(name)).toBeNull();
    expect(driver.store.getState().project.assets).toHaveLength(count);
    expect(consoleLines()).toEqual([`error: An asset named ${fileName} already exists`]);
  });
});

describe('session', () => {
  it('survives a restart; ids of deleted scripts are dropped', () => {
    const first = setup();
    first.scripts.getState().openScript('asset_0');
    first.scripts.getState().openScript('asset_2');
    first.scripts.getState().openScript('asset_1');
    first.scripts.getState().closeScript('asset_1');
    first.scripts.getState().openSplit('horizontal');
    first.scripts.getState().setVimModeEnabled(true);
    const second = setup(['A.ts', 'X.ts', 'C.ts'], { keyValues: first.keyValues });
    // asset_1 is still a script in the second project (X.ts); asset_2 is C.ts.
    expect(second.state()).toMatchObject({
      openAssetIds: ['asset_0', 'asset_2'],
      activeAssetId: 'asset_2',
      recentlyClosedAssetIds: ['asset_1'],
      splitAssetId: 'asset_0',
      splitDirection: 'horizontal',
      vimModeEnabled: true,
    });
    const third = setup(['A.ts'], { keyValues: first.keyValues });
    expect(third.state()).toMatchObject({ openAssetIds: ['asset_0'], activeAssetId: 'asset_0', recentlyClosedAssetIds: [], splitAssetId: 'asset_0' });
  });

  it.each([
    ['missing', undefined],
    ['unreadable', '{not json'],
    ['an array', '[1,2]'],
    ['fields of the wrong types', JSON.stringify({ openAssetIds: 'asset_0', activeAssetId: 4, splitDirection: 'diagonal', vimModeEnabled: 'yes' })],
  ])('a %s record gives the defaults', (_case, session) => {
    const { state } = setup(undefined, { session });
    expect(state()).toMatchObject({ openAssetIds: [], activeAssetId: null, recentlyClosedAssetIds: [], splitAssetId: null, splitDirection: 'vertical', vimModeEnabled: false });
  });
});
