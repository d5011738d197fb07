import { describe, expect, it, vi } from 'vitest';
import type { AssetData, ProjectData } from '../shared/types';
import { APPLICATION_MENU } from './applicationMenu';
import {
  createDesktopBridge,
  EVENT_MCP_PROJECT_CHANGED,
  EVENT_MENU_COMMAND,
  EVENT_PREVIEW_STATE,
  EVENT_PROJECT_FILE_OPENED,
  type DesktopBridgeDeps,
} from './desktopBridge';
import { PROJECT_PATHS_KEY } from './projectPaths';
import { FakeShell, flushPromises, MemoryStorage } from './testing/fakeShell';
import { projectFixture } from './testing/projectFixture';
import type { OpenedProject } from './types';

function setup(shell = new FakeShell(), storage = new MemoryStorage(), deps: Partial<DesktopBridgeDeps> = {}) {
  const warn = vi.fn<(message: string) => void>();
  const bridge = createDesktopBridge({ invoke: shell.invoke, listen: shell.listen, storage, warn, ...deps });
  return { shell, storage, warn, bridge };
}

/** A shell whose save writes the document back with the canonical path it was given. */
function savingShell(extra: Record<string, (args: Record<string, unknown>) => unknown> = {}): FakeShell {
  return new FakeShell({
    save_project_file: (args) => ({ path: args.projectPath, project: args.project }),
    'shell:save_dialog': () => '/chosen/picked.velto',
    ...extra,
  });
}

/** Storage in which the fixture project (id "project_1") was last filed at `path`. */
function filedAt(path: string): MemoryStorage {
  const storage = new MemoryStorage();
  storage.setItem(PROJECT_PATHS_KEY, JSON.stringify({ project_1: path }));
  return storage;
}

function openedFrom(path: string, project: ProjectData): OpenedProject {
  return { path, project };
}

describe('desktop bridge start-up', () => {
  it('reads the current path, installs the menu and listeners, then reports the platform', async () => {
    const shell = new FakeShell({ current_project_path: () => '/games/a.velto' });
    const bridge = await setup(shell).bridge;
    expect(bridge.platform).toBe('linux');
    expect(shell.calls[0].command).toBe('current_project_path');
    expect(shell.calls.at(-1)?.command).toBe('desktop_platform');
    expect(shell.callsOf('shell:set_menu')[0].args).toEqual({ menu: APPLICATION_MENU });
  });

  it('reads the platform only once the menu is installed and every host event is listened to', async () => {
    const inPlaceAtPlatform: Record<string, boolean> = {};
    const shell = new FakeShell();
    let menuInstalled = false;
    shell.handle('shell:set_menu', async () => {
      // The menu and the listeners are set up together, after the current path is known.
      expect(shell.calls.map((call) => call.command)).toEqual(['current_project_path', 'shell:set_menu']);
      await flushPromises();
      menuInstalled = true;
      return null;
    });
    shell.handle('desktop_platform', () => {
      inPlaceAtPlatform.menu = menuInstalled;
      for (const event of [EVENT_PROJECT_FILE_OPENED, EVENT_MCP_PROJECT_CHANGED, EVENT_PREVIEW_STATE, EVENT_MENU_COMMAND]) {
        inPlaceAtPlatform[event] = shell.isListening(event);
      }
      return 'linux';
    });
    await setup(shell).bridge;
    expect(inPlaceAtPlatform).toEqual({
      menu: true,
      [EVENT_PROJECT_FILE_OPENED]: true,
      [EVENT_MCP_PROJECT_CHANGED]: true,
      [EVENT_PREVIEW_STATE]: true,
      [EVENT_MENU_COMMAND]: true,
    });
  });

  it('a failing command rejects with the host text itself', async () => {
    const shell = new FakeShell({
      'shell:open_dialog': () => '/games/notes.velto',
      open_project_file: () => {
        throw 'Unsupported Velto project file';
      },
    });
    const bridge = await setup(shell).bridge;
    await expect(bridge.openProjectFile()).rejects.toMatchObject({ name: 'HostError', message: 'Unsupported Velto project file' });
  });

  it('menu commands reach every menu listener with the item id until removed', async () => {
    const { shell, bridge: pending } = setup();
    const bridge = await pending;
    const seen: string[] = [];
    const remove = bridge.onMenuCommand((id) => seen.push(`a:${id}`));
    bridge.onMenuCommand((id) => seen.push(`b:${id}`));
    shell.emit(EVENT_MENU_COMMAND, { id: 'build-project' });
    remove();
    shell.emit(EVENT_MENU_COMMAND, { id: 'undo' });
    expect(seen).toEqual(['a:build-project', 'b:build-project', 'b:undo']);
  });
});

describe('prepare: the untitled-name rule', () => {
  it.each([
    ['Untitled Project', '/games/space-race.velto', 'space-race'],
    ['  untitled game ', 'C:\\games\\Space Race.VELTO.JSON', 'Space Race'],
    ['UNTITLED PROJECT', '/games/old.json', 'old'],
    ['My Game', '/games/space-race.velto', 'My Game'],
    ['Untitled Project', '/games/.velto', 'Untitled Project'],
    ['Untitled Project', '/games/notes.txt', 'Untitled Project'],
  ])('a document named %j opened from %j is called %j', async (name, path, expected) => {
    const shell = new FakeShell({ open_recent_project: () => openedFrom(path, projectFixture({ name })) });
    const bridge = await setup(shell).bridge;
    const opened = await bridge.openRecentProject(path);
    expect(opened.project.name).toBe(expected);
    // The recent list learns the prepared name too.
    expect(shell.callsOf('remember_recent_project')[0].args.name).toBe(expected);
  });
});

describe('prepare: script recompilation', () => {
  const script = (id: string, extra: Partial<AssetData>): AssetData => ({
    id,
    name: `${id}.ts`,
    type: 'script',
    mimeType: 'text/typescript',
    src: '',
    size: 0,
    sourceText: 'export const speed: number = 4;',
    ...extra,
  });

  it('recompiles changed or uncompiled scripts with source text and keeps the rest', async () => {
    const assets: AssetData[] = [
      script('changed', { sourceChanged: true, compiledSource: 'stale' }),
      script('uncompiled', {}),
      script('compiled', { compiledSource: 'kept' }),
      script('null-compiled', { compiledSource: null as never }),
      script('empty', { sourceText: '' }),
      { id: 'image', name: 'hero.png', type: 'image', mimeType: 'image/png', src: 'data:image/png;base64,', size: 0 },
    ];
    const shell = new FakeShell({ consume_opened_project: () => openedFrom('/g/a.velto', projectFixture({ assets })) });
    const bridge = await setup(shell).bridge;
    const opened = await bridge.consumeOpenedProject();
    const byId = new Map(opened?.project.assets.map((asset) => [asset.id, asset]));
    expect(byId.get('changed')?.compiledSource).toContain('exports.speed = 4');
    expect(byId.get('uncompiled')?.compiledSource).toContain('exports.speed = 4');
    expect(byId.get('compiled')?.compiledSource).toBe('kept');
    expect(byId.get('null-compiled')?.compiledSource).toContain('exports.speed = 4');
    expect(byId.get('empty')?.compiledSource).toBeUndefined();
    expect(byId.get('image')).toEqual(assets[5]);
  });

  it('runs the recompilations concurrently', async () => {
    let running = 0;
    let peak = 0;
    const compileScript = async (asset: AssetData) => {
      running += 1;
      peak = Math.max(peak, running);
      await flushPromises();
      running -= 1;
      return { ...asset, compiledSource: 'done' };
    };
    const assets = ['a', 'b', 'c'].map((id) => script(id, {}));
    const shell = new FakeShell({ reimport_project_assets: (args) => openedFrom('/g/a.velto', args.project as ProjectData) });
    const bridge = await setup(shell, new MemoryStorage(), { compileScript }).bridge;
    const result = await bridge.reimportProjectAssets(projectFixture({ assets }));
    expect(peak).toBe(3);
    expect(result.project.assets.map((asset) => asset.compiledSource)).toEqual(['done', 'done', 'done']);
    // Reimporting neither records nor remembers.
    expect(shell.callsOf('remember_recent_project')).toEqual([]);
  });
});

describe('save: choosing the path', () => {
  interface PathCase {
    behaviour: string;
    currentPath: string | null;
    /** Opened before saving, so the bridge has a current project id. */
    opened?: OpenedProject;
    stored?: Record<string, string>;
    project: ProjectData;
    saveAs?: boolean;
    expected: string;
    dialog: boolean;
  }
  const cases: PathCase[] = [
    {
      behaviour: 'the current path when the project is the current one',
      currentPath: null,
      opened: openedFrom('/games/current.velto', projectFixture({ id: 'p1' })),
      stored: { p1: '/games/elsewhere.velto' },
      project: projectFixture({ id: 'p1' }),
      expected: '/games/current.velto',
      dialog: false,
    },
    {
      behaviour: 'the remembered path for another project',
      currentPath: null,
      opened: openedFrom('/games/current.velto', projectFixture({ id: 'p1' })),
      stored: { p2: '/games/second.velto' },
      project: projectFixture({ id: 'p2' }),
      expected: '/games/second.velto',
      dialog: false,
    },
    {
      behaviour: 'a document without id takes the host path while no project id is current',
      currentPath: '/games/from-host.velto',
      project: projectFixture({ id: '' }),
      expected: '/games/from-host.velto',
      dialog: false,
    },
    {
      behaviour: 'a document whose id was never filed asks instead of replacing the host file',
      currentPath: '/games/from-host.velto',
      project: projectFixture({ id: 'p3' }),
      expected: '/chosen/picked.velto',
      dialog: true,
    },
    {
      behaviour: 'a document without id uses the current path only while no project id is current',
      currentPath: null,
      opened: openedFrom('/games/current.velto', projectFixture({ id: 'p1' })),
      project: projectFixture({ id: '' }),
      expected: '/chosen/picked.velto',
      dialog: true,
    },
    {
      behaviour: 'save as always asks',
      currentPath: '/games/from-host.velto',
      project: projectFixture({ id: 'p3' }),
      saveAs: true,
      expected: '/chosen/picked.velto',
      dialog: true,
    },
    {
      behaviour: 'nothing known asks',
      currentPath: null,
      project: projectFixture({ id: 'p4' }),
      expected: '/chosen/picked.velto',
      dialog: true,
    },
  ];

  it.each(cases)('$behaviour', async ({ currentPath, opened, stored, project, saveAs, expected, dialog }) => {
    const shell = savingShell({ current_project_path: () => currentPath, open_recent_project: () => opened });
    const storage = new MemoryStorage();
    if (stored) storage.setItem(PROJECT_PATHS_KEY, JSON.stringify(stored));
    const bridge = await setup(shell, storage).bridge;
    if (opened) await bridge.openRecentProject(opened.path);
    const saved = await bridge.saveProjectFile({ project, saveAs });
    expect(saved?.path).toBe(expected);
    expect(shell.callsOf('save_project_file')[0].args.projectPath).toBe(expected);
    expect(shell.callsOf('shell:save_dialog').length).toBe(dialog ? 1 : 0);
  });

  it('the dialog suggests a file name from the document name and filters project files', async () => {
    const shell = savingShell();
    const bridge = await setup(shell).bridge;
    await bridge.saveProjectFile({ project: projectFixture({ name: '  My Game!!' }) });
    expect(shell.callsOf('shell:save_dialog')[0].args).toEqual({
      title: 'Save Velto Project',
      defaultPath: 'my-game.velto',
      filters: [{ name: 'Velto Project', extensions: ['velto'] }],
    });
  });

  it.each([
    ['cancelled', null, null],
    ['a list of paths', ['/a/first.velto', '/a/second.velto'], '/a/first.velto'],
  ])('a dialog answer of %s gives %j', async (_label, answer, expected) => {
    const shell = savingShell({ 'shell:save_dialog': () => answer });
    const bridge = await setup(shell).bridge;
    const saved = await bridge.saveProjectFile({ project: projectFixture() });
    expect(saved?.path ?? null).toBe(expected);
    expect(shell.callsOf('save_project_file').length).toBe(expected === null ? 0 : 1);
  });

  it('a saved project is remembered by id and then saves to its path without asking', async () => {
    const shell = savingShell();
    const storage = new MemoryStorage();
    const bridge = await setup(shell, storage).bridge;
    await bridge.saveProjectFile({ project: projectFixture({ id: 'p9' }) });
    expect(JSON.parse(storage.getItem(PROJECT_PATHS_KEY) ?? '{}')).toEqual({ p9: '/chosen/picked.velto' });
    await bridge.saveProjectFile({ project: projectFixture({ id: 'p9' }) });
    expect(shell.callsOf('shell:save_dialog').length).toBe(1);
    expect(shell.callsOf('save_project_file').map((call) => call.args.projectPath)).toEqual([
      '/chosen/picked.velto',
      '/chosen/picked.velto',
    ]);
  });

  it.each([
    ['not JSON', '{broken'],
    ['an array', '["/a.velto"]'],
    ['a non-text member', '{"p5": 12}'],
  ])('a stored path map that is %s counts as no stored path', async (_label, text) => {
    const shell = savingShell({ current_project_path: () => null, open_recent_project: () => openedFrom('/g/x.velto', projectFixture({ id: 'other' })) });
    const storage = new MemoryStorage();
    const bridge = await setup(shell, storage).bridge;
    await bridge.openRecentProject('/g/x.velto');
    storage.setItem(PROJECT_PATHS_KEY, text);
    const saved = await bridge.saveProjectFile({ project: projectFixture({ id: 'p5' }) });
    expect(saved?.path).toBe('/chosen/picked.velto');
  });
});

describe('project-path map: storage that fails', () => {
  const broken = (failing: 'getItem' | 'setItem'): MemoryStorage => {
    const storage = new MemoryStorage();
    storage[failing] = () => {
      throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
    };
    return storage;
  };

  it.each([
    ['reading throws', 'getItem' as const],
    ['writing throws', 'setItem' as const],
  ])('when %s, opening and saving still work and the save asks for a name', async (_label, failing) => {
    const shell = savingShell({ open_recent_project: () => openedFrom('/g/x.velto', projectFixture({ id: 'other' })) });
    const bridge = await setup(shell, broken(failing)).bridge;
    await expect(bridge.openRecentProject('/g/x.velto')).resolves.toMatchObject({ path: '/g/x.velto' });
    await expect(bridge.saveProjectFile({ project: projectFixture({ id: 'p6' }) })).resolves.toMatchObject({ path: '/chosen/picked.velto' });
    // The current project is still known in memory: its next save goes to the same file without a dialog.
    await expect(bridge.saveProjectFile({ project: projectFixture({ id: 'p6' }) })).resolves.toMatchObject({ path: '/chosen/picked.velto' });
    expect(shell.callsOf('shell:save_dialog').length).toBe(1);
  });

  it('writing keeps the members already stored for other projects', async () => {
    const shell = savingShell();
    const storage = new MemoryStorage();
    storage.setItem(PROJECT_PATHS_KEY, JSON.stringify({ older: '/games/older.velto' }));
    const bridge = await setup(shell, storage).bridge;
    await bridge.saveProjectFile({ project: projectFixture({ id: 'p7' }) });
    expect(JSON.parse(storage.getItem(PROJECT_PATHS_KEY) ?? '{}')).toEqual({ older: '/games/older.velto', p7: '/chosen/picked.velto' });
  });
});

describe('save: one save in flight', () => {
  it('two calls before the first finishes make one host save and share its result', async () => {
    let finish: (value: unknown) => void = () => {};
    const shell = new FakeShell({
      save_project_file: (args) =>
        new Promise((resolve) => {
          finish = () => resolve({ path: args.projectPath, project: args.project });
        }),
    });
    const bridge = await setup(shell, filedAt('/games/a.velto')).bridge;
    const first = bridge.saveProjectFile({ project: projectFixture({ name: 'First' }) });
    const second = bridge.saveProjectFile({ project: projectFixture({ name: 'Second' }), saveAs: true });
    await flushPromises();
    finish(null);
    const [a, b] = await Promise.all([first, second]);
    expect(shell.callsOf('save_project_file').length).toBe(1);
    expect(b).toEqual(a);
    expect(a?.project.name).toBe('First');
    // Once settled, the next call is a new save.
    finish = () => {};
    const third = bridge.saveProjectFile({ project: projectFixture({ name: 'Third' }) });
    await flushPromises();
    finish(null);
    await third;
    expect(shell.callsOf('save_project_file').length).toBe(2);
  });

  it('a failed save clears the slot and reports the host text', async () => {
    let fail = true;
    const shell = new FakeShell({
      save_project_file: (args) => {
        if (fail) throw 'Permission denied';
        return { path: args.projectPath, project: args.project };
      },
    });
    const bridge = await setup(shell, filedAt('/games/a.velto')).bridge;
    await expect(bridge.saveProjectFile({ project: projectFixture() })).rejects.toMatchObject({ name: 'HostError', message: 'Permission denied' });
    fail = false;
    await expect(bridge.saveProjectFile({ project: projectFixture() })).resolves.toMatchObject({ path: '/games/a.velto' });
  });
});

describe('remember', () => {
  it('sends the path, the identity and the thumbnail record, not the document', async () => {
    const shell = new FakeShell({ open_recent_project: () => openedFrom('/g/a.velto', projectFixture()) });
    const bridge = await setup(shell).bridge;
    await bridge.openRecentProject('/g/a.velto');
    const [call] = shell.callsOf('remember_recent_project');
    expect(Object.keys(call.args).sort()).toEqual(['name', 'preview', 'projectId', 'projectPath']);
    expect(call.args).toMatchObject({ projectPath: '/g/a.velto', projectId: 'project_1', name: projectFixture().name });
    expect(call.args.preview).toMatchObject({ backgroundColor: '#223344', sceneName: 'Main', entityCount: 0 });
  });

  it('sends null for an identity the document lacks or holds as something other than text', async () => {
    const document = { ...projectFixture(), id: 7, name: undefined } as unknown as ProjectData;
    const shell = new FakeShell({ open_recent_project: () => openedFrom('/g/a.velto', document) });
    const bridge = await setup(shell).bridge;
    await bridge.openRecentProject('/g/a.velto');
    expect(shell.callsOf('remember_recent_project')[0].args).toMatchObject({ projectId: null, name: null });
  });

  it.each([
    ['the thumbnail maker throws', true, 1],
    ['the first call fails', false, 2],
  ])('retries without a thumbnail when %s', async (_label, previewThrows, callsExpected) => {
    let attempts = 0;
    const shell = new FakeShell({
      open_recent_project: () => openedFrom('/g/a.velto', projectFixture()),
      remember_recent_project: (args) => {
        attempts += 1;
        if (args.preview !== null) throw 'The selected file is not a valid Velto project';
        return null;
      },
    });
    const makePreview = previewThrows
      ? () => {
          throw new Error('no scene');
        }
      : undefined;
    const bridge = await setup(shell, new MemoryStorage(), makePreview ? { makePreview } : {}).bridge;
    await expect(bridge.openRecentProject('/g/a.velto')).resolves.toMatchObject({ path: '/g/a.velto' });
    expect(attempts).toBe(callsExpected);
    expect(shell.callsOf('remember_recent_project').at(-1)?.args.preview).toBeNull();
  });

  it('opening fails when remembering fails twice', async () => {
    const shell = new FakeShell({
      open_recent_project: () => openedFrom('/g/a.velto', projectFixture()),
      remember_recent_project: () => {
        throw 'No such file or directory';
      },
    });
    const bridge = await setup(shell).bridge;
    await expect(bridge.openRecentProject('/g/a.velto')).rejects.toMatchObject({ name: 'HostError', message: 'No such file or directory' });
    expect(shell.callsOf('remember_recent_project').length).toBe(2);
  });

  it('a written file is a successful save even when the recent list cannot follow, with a warning', async () => {
    const shell = savingShell({
      remember_recent_project: () => {
        throw 'Disk quota exceeded';
      },
    });
    const { bridge: pending, warn } = setup(shell, filedAt('/games/a.velto'));
    const bridge = await pending;
    const saved = await bridge.saveProjectFile({ project: projectFixture() });
    expect(saved?.path).toBe('/games/a.velto');
    expect(shell.callsOf('remember_recent_project').length).toBe(2);
    expect(warn).toHaveBeenCalledWith(
      'The project was saved, but the recent projects list could not be updated: Disk quota exceeded',
    );
  });
});

describe('host events', () => {
  it('onGamePreviewState reports "closed" at once, then every change', async () => {
    const { shell, bridge: pending } = setup();
    const bridge = await pending;
    const early: string[] = [];
    const remove = bridge.onGamePreviewState((state) => early.push(state));
    expect(early).toEqual(['closed']);
    shell.emit(EVENT_PREVIEW_STATE, { state: 'playing' });
    shell.emit(EVENT_PREVIEW_STATE, { state: 'paused' });
    remove();
    shell.emit(EVENT_PREVIEW_STATE, { state: 'closed' });
    expect(early).toEqual(['closed', 'playing', 'paused']);
    const late: string[] = [];
    bridge.onGamePreviewState((state) => late.push(state));
    expect(late).toEqual(['closed']);
  });

  it('an opened-file event is recorded at once, then prepared, remembered and handed to listeners', async () => {
    const shell = savingShell();
    const bridge = await setup(shell).bridge;
    const received: OpenedProject[] = [];
    bridge.onProjectFileOpened((opened) => received.push(opened));
    shell.emit(EVENT_PROJECT_FILE_OPENED, openedFrom('/games/space-race.velto', projectFixture({ id: 'p1', name: 'Untitled Project' })));
    // Recorded before anything asynchronous: a save now goes to the opened file.
    const saved = await bridge.saveProjectFile({ project: projectFixture({ id: 'p1' }) });
    expect(saved?.path).toBe('/games/space-race.velto');
    await flushPromises();
    expect(received.map((opened) => [opened.path, opened.project.name])).toEqual([['/games/space-race.velto', 'space-race']]);
  });

  it('an opened-file notice is recorded at once and its document collected from the host, once', async () => {
    let waiting: OpenedProject | null = openedFrom('/games/space-race.velto', projectFixture({ id: 'p1', name: 'Untitled Project' }));
    const shell = savingShell({
      consume_opened_project: () => {
        const taken = waiting;
        waiting = null;
        return taken;
      },
    });
    const bridge = await setup(shell).bridge;
    const received: OpenedProject[] = [];
    bridge.onProjectFileOpened((opened) => received.push(opened));
    shell.emit(EVENT_PROJECT_FILE_OPENED, { path: '/games/space-race.velto', projectId: 'p1' });
    // A second notice for a document already collected (by the editor on mounting) does nothing.
    shell.emit(EVENT_PROJECT_FILE_OPENED, { path: '/games/space-race.velto', projectId: 'p1' });
    const saved = await bridge.saveProjectFile({ project: projectFixture({ id: 'p1' }) });
    expect(saved?.path).toBe('/games/space-race.velto');
    await flushPromises();
    expect(received.map((opened) => [opened.path, opened.project.name])).toEqual([['/games/space-race.velto', 'space-race']]);
  });

  it("an assistant's change is taken from the host on its event, and handed to the listeners once", async () => {
    const change = { path: '/data/mcp/project.json', project: projectFixture({ id: 'p3', name: 'Edited' }) };
    let waiting: typeof change | null = change;
    const shell = new FakeShell({
      take_mcp_project_change: () => {
        const taken = waiting;
        waiting = null;
        return taken;
      },
    });
    const bridge = await setup(shell).bridge;
    const received: unknown[] = [];
    bridge.onMcpProjectChanged((payload) => received.push(payload));
    shell.emit(EVENT_MCP_PROJECT_CHANGED, { path: change.path });
    shell.emit(EVENT_MCP_PROJECT_CHANGED, { path: change.path });
    await flushPromises();
    expect(received).toEqual([change]);
  });

  it('an opened-file event whose remembering fails reaches no listener and leaves a warning', async () => {
    const shell = new FakeShell({
      remember_recent_project: () => {
        throw 'No such file or directory';
      },
    });
    const { bridge: pending, warn } = setup(shell);
    const bridge = await pending;
    const listener = vi.fn();
    bridge.onProjectFileOpened(listener);
    shell.emit(EVENT_PROJECT_FILE_OPENED, openedFrom('/games/gone.velto', projectFixture()));
    await flushPromises();
    expect(listener).not.toHaveBeenCalled();
    expect(warn).toHaveBeenCalledWith('The opened project could not be prepared: No such file or directory');
  });
});

describe('plain command wrappers', () => {
  it.each([
    ['getMcpConfig', (b: Awaited<ReturnType<typeof createDesktopBridge>>) => b.getMcpConfig(), 'get_mcp_config', { project: null }],
    ['setMcpLive', (b: Awaited<ReturnType<typeof createDesktopBridge>>) => b.setMcpLive(true), 'set_mcp_live', { enabled: true, project: null }],
    ['setGamePreviewPaused', (b: Awaited<ReturnType<typeof createDesktopBridge>>) => b.setGamePreviewPaused(true), 'set_game_preview_paused', { paused: true }],
    [
      'setGamePreviewTouchControls',
      (b: Awaited<ReturnType<typeof createDesktopBridge>>) => b.setGamePreviewTouchControls(false),
      'set_game_preview_touch_controls',
      { visible: false },
    ],
    ['closeGamePreview', (b: Awaited<ReturnType<typeof createDesktopBridge>>) => b.closeGamePreview(), 'close_game_preview', {}],
  ])('%s calls %s with its named arguments', async (_member, call, command, args) => {
    const shell = new FakeShell({ [command]: () => null });
    const bridge = await setup(shell).bridge;
    await call(bridge);
    expect(shell.callsOf(command)).toEqual([{ command, args }]);
  });

  it('selectBuildDirectory asks for a folder that may be created', async () => {
    const shell = new FakeShell({ 'shell:open_dialog': () => ['/out/web'] });
    const bridge = await setup(shell).bridge;
    await expect(bridge.selectBuildDirectory()).resolves.toBe('/out/web');
    expect(shell.callsOf('shell:open_dialog')[0].args).toEqual({
      title: 'Choose build output directory',
      directory: true,
      multiple: false,
      canCreateDirectories: true,
    });
  });
});
