// Drives the real `velto invoke` on small fixture projects: opening, saving
// with inline assets, files touched, deleted or changed behind the editor's
// back, reimporting, the recent list and refused input.
import { spawnSync } from 'node:child_process';
import { cpSync, existsSync, mkdtempSync, readFileSync, rmSync, unlinkSync, utimesSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { afterEach, beforeEach, describe, expect, it } from 'vitest';

const velto = resolve(process.env.VELTO_BIN ?? 'build/host/velto');
const fixtures = resolve('e2e/fixtures/host-invoke');
const STORED_SECONDS = 1700000000; // the fixture's sourceModifiedAt, in seconds

type Json = null | boolean | number | string | Json[] | { [key: string]: Json };
type Asset = { [key: string]: Json };
type Project = { assets: Asset[]; [key: string]: Json };
type Opened = { path: string; project: Project };

let work = '';
let appData = '';

beforeEach(() => {
  work = mkdtempSync(join(tmpdir(), 'velto-invoke-e2e-'));
  appData = join(work, 'app-data');
});
afterEach(() => rmSync(work, { recursive: true, force: true }));

function run(args: string[], input?: string) {
  const result = spawnSync(velto, ['invoke', '--app-data', appData, ...args], {
    input,
    encoding: 'utf8',
    maxBuffer: 64 * 1024 * 1024,
  });
  if (result.error) throw result.error;
  return { status: result.status, stdout: result.stdout, stderr: result.stderr };
}

// Arguments go through stdin so that documents of any size fit.
function invoke<T = Json>(command: string, args: object = {}): T {
  const result = run([command, '-'], JSON.stringify(args));
  if (result.status !== 0) throw new Error(`${command} failed (${result.status}): ${result.stderr}`);
  return JSON.parse(result.stdout) as T;
}

function invokeError(command: string, args: object = {}): string {
  const result = run([command, '-'], JSON.stringify(args));
  expect(result.status, `${command} should fail, printed ${result.stdout}`).toBe(1);
  expect(result.stdout).toBe('');
  return result.stderr.replace(/\n$/, '');
}

function batch(lines: object[]): Json[] {
  const file = join(work, 'batch.jsonl');
  writeFileSync(file, lines.map((line) => JSON.stringify(line)).join('\n') + '\n');
  const result = run(['--batch', file]);
  expect(result.status).toBe(0);
  return result.stdout
    .split('\n')
    .filter((line) => line.length > 0)
    .map((line) => JSON.parse(line) as Json);
}

// A copy of the fixture project whose asset files carry the stored times.
function externalProject(): string {
  const folder = join(work, 'external');
  cpSync(join(fixtures, 'external'), folder, { recursive: true });
  for (const file of ['hero.png', 'player.ts']) utimesSync(join(folder, 'assets', file), STORED_SECONDS, STORED_SECONDS);
  return join(folder, 'game.velto');
}

const dataUrl = (mime: string, text: string) => `data:${mime};base64,${Buffer.from(text).toString('base64')}`;
const byId = (project: Project, id: string) => project.assets.find((asset) => asset.id === id) as Asset;

describe('velto invoke on project files', () => {
  it('opens a project and hydrates its external assets', () => {
    const path = externalProject();
    const opened = invoke<Opened>('open_project_file', { projectPath: path });
    expect(opened.path).toBe(path);
    const hero = byId(opened.project, 'asset_hero');
    expect(hero).toMatchObject({
      src: dataUrl('image/png', 'hero-pixels-v1'),
      size: 14,
      sourceChanged: false,
      missing: false,
      sourceModifiedAt: STORED_SECONDS * 1000,
    });
    expect(byId(opened.project, 'asset_player')).toMatchObject({
      sourceText: 'export const speed = 3;\n',
      compiledSource: 'exports.speed = 3;',
    });
    expect(byId(opened.project, 'asset_walk')).toEqual({ id: 'asset_walk', name: 'walk', type: 'animation' });
  });

  it('saves inline assets as files and writes the sorted file form', () => {
    const path = join(work, 'fresh', 'space race');
    const project = {
      schemaVersion: 1,
      name: 'Space Race',
      scenes: [],
      assets: [
        { id: 'asset_ship', name: 'Ship (1).png', type: 'image', mimeType: 'image/png', src: dataUrl('image/png', 'ship') },
        { id: 'asset_main', name: 'main.ts', type: 'script', sourceText: 'let lives = 3;\n', src: '' },
        { id: 'asset_level', name: 'level.json', type: 'json', src: 'data:application/json,%7B%22a%22%3A1%7D' },
      ],
    };
    const saved = invoke<Opened>('save_project_file', { projectPath: path, project });
    expect(saved.path).toBe(`${path}.velto`);
    expect(invoke('current_project_path')).toBe(null); // every invoke starts on a fresh state
    const folder = join(work, 'fresh', 'assets');
    expect(readFileSync(join(folder, 'asset_ship-Ship-1-.png'), 'utf8')).toBe('ship');
    expect(readFileSync(join(folder, 'asset_main-main.ts'), 'utf8')).toBe('let lives = 3;\n');
    expect(readFileSync(join(folder, 'asset_level-level.json'), 'utf8')).toBe('{"a":1}');
    expect(byId(saved.project, 'asset_ship')).toMatchObject({
      sourcePath: 'assets/asset_ship-Ship-1-.png',
      src: dataUrl('image/png', 'ship'),
      size: 4,
      missing: false,
    });
    expect(byId(saved.project, 'asset_level').sourceText).toBe('{"a":1}');

    const text = readFileSync(saved.path, 'utf8');
    const file = JSON.parse(text) as Project;
    expect(text).toBe(JSON.stringify(sortKeys(file), null, 2) + '\n');
    for (const asset of file.assets) {
      expect(asset.src).toBe('');
      expect(asset).not.toHaveProperty('missing');
      expect(asset).not.toHaveProperty('sourceChanged');
    }
    expect(byId(file, 'asset_main')).not.toHaveProperty('sourceText');

    const reopened = invoke<Opened>('open_project_file', { projectPath: saved.path });
    expect(reopened.project).toEqual(saved.project);
  });

  it('marks a touched file changed on reopen and saves it back cleanly', () => {
    const path = externalProject();
    utimesSync(join(work, 'external', 'assets', 'hero.png'), STORED_SECONDS + 60, STORED_SECONDS + 60);
    const opened = invoke<Opened>('open_project_file', { projectPath: path });
    expect(byId(opened.project, 'asset_hero')).toMatchObject({ sourceChanged: true, sourceModifiedAt: (STORED_SECONDS + 60) * 1000 });
    expect(byId(opened.project, 'asset_player').sourceChanged).toBe(false);
    const saved = invoke<Opened>('save_project_file', { projectPath: path, project: opened.project });
    expect(byId(saved.project, 'asset_hero').sourceChanged).toBe(false);
    const again = invoke<Opened>('open_project_file', { projectPath: path });
    expect(byId(again.project, 'asset_hero').sourceChanged).toBe(false);
  });

  it('refuses to save a stale copy over a file changed on disk and keeps the project file', () => {
    const path = externalProject();
    const opened = invoke<Opened>('open_project_file', { projectPath: path });
    utimesSync(join(work, 'external', 'assets', 'player.ts'), STORED_SECONDS + 5, STORED_SECONDS + 5);
    const before = readFileSync(path, 'utf8');
    expect(invokeError('save_project_file', { projectPath: path, project: opened.project })).toBe(
      'Asset source changed on disk: assets/player.ts. Reimport external assets before saving.',
    );
    expect(readFileSync(path, 'utf8')).toBe(before);
  });

  it('marks a deleted file missing and recreates only text assets on save', () => {
    const path = externalProject();
    unlinkSync(join(work, 'external', 'assets', 'hero.png'));
    unlinkSync(join(work, 'external', 'assets', 'player.ts'));
    const opened = invoke<Opened>('open_project_file', { projectPath: path });
    for (const id of ['asset_hero', 'asset_player']) {
      expect(byId(opened.project, id)).toMatchObject({ missing: true, src: '', sourceChanged: false });
    }
    byId(opened.project, 'asset_player').sourceText = 'export const speed = 4;\n';
    const saved = invoke<Opened>('save_project_file', { projectPath: path, project: opened.project });
    expect(byId(saved.project, 'asset_hero').missing).toBe(true);
    expect(existsSync(join(work, 'external', 'assets', 'hero.png'))).toBe(false);
    expect(byId(saved.project, 'asset_player').missing).toBe(false);
    expect(readFileSync(join(work, 'external', 'assets', 'player.ts'), 'utf8')).toBe('export const speed = 4;\n');
  });

  it('reimports changed files for the open project and needs a saved project first', () => {
    const path = externalProject();
    const project = JSON.parse(readFileSync(path, 'utf8')) as Project;
    expect(invokeError('reimport_project_assets', { project })).toBe(
      'Save the project file before reimporting external assets',
    );
    const hero = join(work, 'external', 'assets', 'hero.png');
    const replies = batch([
      { command: 'open_project_file', args: { projectPath: path } },
      { sleep: 5 },
      { command: 'reimport_project_assets', args: { project } },
    ]);
    expect(replies).toHaveLength(2);
    writeFileSync(hero, 'hero-pixels-v2');
    utimesSync(hero, STORED_SECONDS + 100, STORED_SECONDS + 100);
    const [, reimport] = batch([
      { command: 'open_project_file', args: { projectPath: path } },
      { command: 'reimport_project_assets', args: { project } },
    ]) as { ok: boolean; value: Opened }[];
    expect(reimport.ok).toBe(true);
    expect(reimport.value.path).toBe(path);
    expect(byId(reimport.value.project, 'asset_hero')).toMatchObject({
      src: dataUrl('image/png', 'hero-pixels-v2'),
      sourceChanged: true,
      size: 14,
    });
  });

  it('keeps the recent list at six, newest first, and opens only listed projects', () => {
    const paths: string[] = [];
    for (let i = 0; i < 7; i += 1) {
      const path = join(work, 'recent', `game-${i}.velto`);
      const project = { schemaVersion: 1, scenes: [], assets: [], id: `project_${i}`, name: `Game ${i}` };
      invoke('save_project_file', { projectPath: path, project });
      expect(
        invoke('remember_recent_project', { projectPath: path, projectId: project.id, name: project.name, preview: { sceneName: 'Main' } }),
      ).toBe(null);
      paths.push(path);
    }
    invoke('remember_recent_project', { projectPath: paths[2] });
    const list = invoke<{ path: string; name: string; projectId?: string; preview?: Json }[]>('get_recent_projects');
    expect(list.map((entry) => entry.path)).toEqual([paths[2], paths[6], paths[5], paths[4], paths[3], paths[1]]);
    // The entry for game-2 was remembered without an id: the file supplies it.
    expect(list[0]).toMatchObject({ name: 'game-2', projectId: 'project_2' });
    expect(list[0]).not.toHaveProperty('preview');
    expect(list[1]).toMatchObject({ name: 'Game 6', projectId: 'project_6', preview: { sceneName: 'Main' } });

    expect(invokeError('open_recent_project', { projectPath: paths[0] })).toBe(
      'This project is not in the recent projects list',
    );
    const opened = invoke<Opened>('open_recent_project', { projectPath: paths[6] });
    expect(opened.project.name).toBe('Game 6');
  });
});

describe('velto invoke refusals', () => {
  it('answers bad files, paths and arguments with their messages', () => {
    cpSync(fixtures, join(work, 'fixtures'), { recursive: true });
    writeFileSync(join(work, 'secret.txt'), '{"keep": "out"}');
    const at = (name: string) => join(work, 'fixtures', name);
    const cases: [string, object, RegExp | string][] = [
      ['open_project_file', {}, 'invalid args `projectPath` for command `open_project_file`: missing required key projectPath'],
      ['save_project_file', { projectPath: '/x.velto' }, 'invalid args `project` for command `save_project_file`: missing required key project'],
      ['open_project_file', { projectPath: at('invalid-version.velto') }, 'The selected file is not a valid Velto project'],
      ['open_project_file', { projectPath: at('broken.velto') }, /line 4, column 1/],
      ['open_project_file', { projectPath: at('latin1.velto') }, /invalid UTF-8/],
      ['open_project_file', { projectPath: at('missing.velto') }, /No such file or directory/],
      ['open_project_file', { projectPath: at('external/assets/player.ts') }, 'Unsupported Velto project file'],
      ['open_project_file', { projectPath: at('escaping.velto') }, 'Invalid project-relative asset path: ../secret.txt'],
      ['save_project_file', { projectPath: 'relative/game.velto', project: { schemaVersion: 1, scenes: [], assets: [] } }, 'The project path must be absolute'],
      ['save_project_file', { projectPath: '/tmp/x.velto', project: { schemaVersion: 1, scenes: [] } }, 'Project assets are missing'],
      ['open_game_preview', { project: {} }, 'command open_game_preview not found'],
    ];
    for (const [command, args, expected] of cases) {
      const message = invokeError(command, args);
      if (typeof expected === 'string') expect(message, command).toBe(expected);
      else expect(message, command).toMatch(expected);
    }
    expect(existsSync(join(work, 'relative'))).toBe(false);
  });

  it('reports the real platform', () => {
    expect(invoke('desktop_platform')).toBe(process.platform === 'darwin' ? 'darwin' : 'linux');
  });
});

function sortKeys(value: Json): Json {
  if (Array.isArray(value)) return value.map(sortKeys);
  if (value && typeof value === 'object') {
    const sorted: { [key: string]: Json } = {};
    for (const key of Object.keys(value).sort()) sorted[key] = sortKeys(value[key]);
    return sorted;
  }
  return value;
}
