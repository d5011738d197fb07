// The real desktop host under Xvfb: command-line and second-launch projects,
// the preview window's life cycle, the bridge's refusals, navigation, local
// storage across restarts, the menu and the native dialogs.
import { mkdtemp, readFile, realpath, rm, writeFile } from 'node:fs/promises';
import os from 'node:os';
import path from 'node:path';
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import {
  connectEditorPage,
  EDITOR_URL,
  PREVIEW_URL,
  delay,
  nativeSizeHints,
  nativeWindows,
  pressKeys,
  startDesktopHost,
  startXvfb,
  typeText,
  waitFor,
  type DesktopHost,
  type PageSession,
  type XvfbDisplay,
} from './support/desktop-host';

interface OpenedProject {
  path: string;
  project: { id: string; name: string };
}

function projectDocument(id: string, name: string, settings?: { width: number; height: number }) {
  return {
    schemaVersion: 1,
    id,
    name,
    activeSceneId: 'scene_main',
    scenes: [{ id: 'scene_main', name: 'Main', entities: [] }],
    assets: [],
    ...(settings ? { settings } : {}),
  };
}

let display: XvfbDisplay | undefined;
let hosts: DesktopHost[] = [];
let folder = '';

beforeEach(async () => {
  display = await startXvfb();
  folder = await realpath(await mkdtemp(path.join(os.tmpdir(), 'velto-e2e-projects-')));
});

afterEach(async () => {
  for (const host of hosts.reverse()) await host.stop();
  hosts = [];
  await display?.stop();
  display = undefined;
  await rm(folder, { recursive: true, force: true });
});

async function writeProject(fileName: string, id: string, name: string): Promise<string> {
  const file = path.join(folder, fileName);
  await writeFile(file, `${JSON.stringify(projectDocument(id, name, { width: 1280, height: 720 }), null, 2)}\n`);
  return file;
}

async function launch(args: string[] = [], home?: string): Promise<DesktopHost> {
  const host = await startDesktopHost({ display: display!, args, home });
  hosts.push(host);
  return host;
}


async function recordPreviewStates(page: PageSession): Promise<void> {
  await page.evaluate(`(() => {
    window.__previewStates = [];
    window.veltoDesktop.onGamePreviewState((state) => window.__previewStates.push(state));
  })()`);
}

const previewStates = (page: PageSession) => page.evaluate<string[]>('window.__previewStates');

describe('projects handed to the editor', () => {
  it('delivers a project named on the command line once, to the editor as it starts', async () => {
    const file = await writeProject('space-race.velto', 'proj_cli', 'Space Race');
    const page = await connectEditorPage(await launch([file]));

    // The editor collects the project when it mounts; nothing is left to collect afterwards.
    await waitFor('the editor to open the project', async () => (await page.evaluate<string>('document.title')) === 'Space Race — Velto');
    expect(await page.evaluate('window.veltoDesktop.consumeOpenedProject()')).toBeNull();
    expect(await page.invoke('current_project_path')).toEqual({ ok: true, value: file });
  });

  it.each([
    ['a relative project path', ['space-race.velto'], false, null],
    ['an absolute path that is not a project file', ['notes.txt'], true, null],
    ['two project paths, taking only the first', ['space-race.velto', 'moon-base.velto'], true, 'space-race.velto'],
  ])('starts the editor with %s', async (_case, names, absolute, openedName) => {
    await writeProject('space-race.velto', 'proj_first', 'Space Race');
    await writeProject('moon-base.velto', 'proj_second', 'Moon Base');
    await writeFile(path.join(folder, 'notes.txt'), 'not a project\n');
    // A relative name points at a file that exists in the working directory.
    const args = names.map((name) => (absolute ? path.join(folder, name) : name));
    const host = await startDesktopHost({ display: display!, args, cwd: folder });
    hosts.push(host);
    const page = await connectEditorPage(host);

    const expectedTitle = openedName === null ? 'Velto' : 'Space Race — Velto';
    await waitFor('the editor page to settle', async () => (await page.evaluate<string>('document.title')) === expectedTitle);
    expect(await page.invoke('current_project_path')).toEqual({
      ok: true,
      value: openedName === null ? null : path.join(folder, openedName),
    });
  });

  it('fails start-up with the reason when the command-line project is not valid', async () => {
    const file = path.join(folder, 'broken.velto');
    await writeFile(file, '{"schemaVersion": 7}\n');
    const host = await startDesktopHost({ display: display!, args: [file], waitForDevTools: false });
    hosts.push(host);

    expect(await host.exited).not.toBe(0);
    expect(host.output()).toContain('error while building Velto');
    expect(host.output()).toContain('The selected file is not a valid Velto project');
  });

  it('hands a second launch to the running editor, which reports it through onProjectFileOpened', async () => {
    const first = await launch();
    const page = await connectEditorPage(first);
    await page.evaluate(`(() => {
      window.__opened = [];
      window.veltoDesktop.onProjectFileOpened((opened) => window.__opened.push(opened));
    })()`);
    const file = await writeProject('moon-base.velto', 'proj_second', 'Moon Base');

    const second = await startDesktopHost({ display: display!, args: [file], home: first.home, waitForDevTools: false });
    hosts.push(second);

    expect(await second.exited).toBe(0);
    const opened = await waitFor('the opened project', async () => {
      const list = await page.evaluate<OpenedProject[]>('window.__opened');
      return list.length > 0 ? list : undefined;
    });
    expect(opened.map((entry) => [entry.path, entry.project.name])).toEqual([[file, 'Moon Base']]);
    expect((await first.pages()).filter((target) => target.url === EDITOR_URL)).toHaveLength(1);
  });
});

describe('the game preview window', () => {
  it('opens with its size and title, reloads in place and reports closed exactly once', async () => {
    const host = await launch();
    const page = await connectEditorPage(host);
    await recordPreviewStates(page);
    const project = projectDocument('proj_preview', 'Space Race', { width: 800, height: 600 });

    await page.evaluate(`window.veltoDesktop.openGamePreview(${JSON.stringify(project)})`);
    const preview = await host.connect(await host.waitForPage((target) => target.url === PREVIEW_URL));
    const previewWindow = await waitFor('the preview window', async () =>
      (await nativeWindows(display!)).find((window) => window.title === 'Space Race — Game Preview'),
    );
    expect([previewWindow.width, previewWindow.height]).toEqual([800, 600]);
    expect(await nativeSizeHints(display!, previewWindow.id)).toEqual({ minimum: [480, 320] });
    await waitFor('the "playing" state', async () => (await previewStates(page)).includes('playing'));
    await preview.recordEvents('velto:preview-reload');

    const resized = projectDocument('proj_preview', 'Space Race', { width: 3840, height: 2160 });
    await page.evaluate(`window.veltoDesktop.openGamePreview(${JSON.stringify(resized)})`);
    await waitFor('the reload event', async () => (await preview.events('velto:preview-reload')).length === 1);
    expect((await host.pages()).filter((target) => target.url === PREVIEW_URL)).toHaveLength(1);
    const grown = await waitFor('the resized window', async () =>
      (await nativeWindows(display!)).find((window) => window.title.endsWith('Game Preview') && window.width === 1600),
    );
    expect(grown.height).toBe(1000);

    await page.evaluate('window.veltoDesktop.closeGamePreview()');
    await waitFor('the preview page to go', async () => !(await host.pages()).some((target) => target.url === PREVIEW_URL));
    await delay(500);
    expect(await previewStates(page)).toEqual(['closed', 'playing', 'playing', 'closed']);
  });

  it('sends the preview state to the editor alone and the controls to every window', async () => {
    const host = await launch();
    const page = await connectEditorPage(host);
    const project = projectDocument('proj_events', 'Events');
    await page.invoke('open_game_preview', { project });
    const preview = await host.connect(await host.waitForPage((target) => target.url === PREVIEW_URL));
    const names = ['velto:preview-state', 'velto:preview-control', 'velto:preview-touch-controls', 'velto:preview-reload'];
    for (const session of [page, preview]) {
      await waitFor('the shell channel', () => session.evaluate<boolean>('!!window.__veltoShell'));
      for (const name of names) await session.recordEvents(name);
    }

    for (const [command, args] of [
      ['set_game_preview_paused', { paused: true }],
      ['set_game_preview_touch_controls', { visible: true }],
      ['set_game_preview_paused', { paused: false }],
      ['open_game_preview', { project }],
    ] as const) {
      expect(await page.invoke(command, args)).toEqual({ ok: true, value: null });
    }
    await waitFor('the reload event', async () => (await preview.events('velto:preview-reload')).length === 1);
    await delay(300);

    const expected: Record<string, { main: unknown[]; preview: unknown[] }> = {
      'velto:preview-state': { main: [{ state: 'paused' }, { state: 'playing' }, { state: 'playing' }], preview: [] },
      'velto:preview-control': { main: [{ paused: true }, { paused: false }], preview: [{ paused: true }, { paused: false }] },
      'velto:preview-touch-controls': { main: [{ visible: true }], preview: [{ visible: true }] },
      'velto:preview-reload': { main: [null], preview: [null] },
    };
    for (const name of names) {
      expect({ name, main: await page.events(name), preview: await preview.events(name) }).toEqual({ name, ...expected[name] });
    }
  });

  it('refuses to pause without a window and emits nothing', async () => {
    const page = await connectEditorPage(await launch());
    await recordPreviewStates(page);

    const reason = await page.evaluate<string>('window.veltoDesktop.setGamePreviewPaused(true).then(() => "resolved", (reason) => reason.message)');
    expect(reason).toBe('Game Preview is not open');
    await delay(300);
    expect(await previewStates(page)).toEqual(['closed']);
  });

  it('lets the preview page call only the commands it needs', async () => {
    const host = await launch();
    const page = await connectEditorPage(host);
    await page.invoke('set_game_preview_touch_controls', { visible: true });
    await page.invoke('open_game_preview', { project: projectDocument('proj_perm', 'Perm') });
    const preview = await host.connect(await host.waitForPage((target) => target.url === PREVIEW_URL));

    const answers = await Promise.all([
      preview.invoke('shell:window_label'),
      preview.invoke('get_game_preview_touch_controls'),
      preview.invoke<{ name: string }>('get_game_preview_project'),
      preview.invoke('current_project_path'),
      preview.invoke('shell:open_dialog', { title: 'x' }),
    ]);
    expect(answers.slice(0, 2)).toEqual([
      { ok: true, value: 'game-preview' },
      { ok: true, value: true },
    ]);
    expect(answers[2].ok && (answers[2].value as { name: string }).name).toBe('Perm');
    expect(answers.slice(3)).toEqual([
      { ok: false, value: 'command `current_project_path` is not allowed in the window `game-preview`' },
      { ok: false, value: 'command `shell:open_dialog` is not allowed in the window `game-preview`' },
    ]);
  });
});

describe('the bridge', () => {
  it.each([
    ['a mistyped argument name', 'set_game_preview_touch_controls', { enabled: true },
      'invalid args `visible` for command `set_game_preview_touch_controls`: missing required key visible'],
    ['an argument of the wrong type', 'set_game_preview_paused', { paused: 'yes' },
      'invalid args `paused` for command `set_game_preview_paused`: expected a boolean'],
    ['a task command with a missing argument', 'open_game_preview', {},
      'invalid args `project` for command `open_game_preview`: missing required key project'],
    ['an unknown command', 'drop_tables', {}, 'command drop_tables not found'],
    ['a preview document that is not a project', 'open_game_preview', { project: { name: 'x' } },
      'The selected file is not a valid Velto project'],
    ['a preview project before any was sent', 'get_game_preview_project', {}, 'No project is available for Game Preview'],
  ])('refuses %s with its own message', async (_case, command, args, message) => {
    const page = await connectEditorPage(await launch());
    expect(await page.invoke(command, args)).toEqual({ ok: false, value: message });
  });

  it('answers with JSON results and serves same-origin fetches', async () => {
    const page = await connectEditorPage(await launch());
    expect(await page.invoke('shell:window_label')).toEqual({ ok: true, value: 'main' });
    expect(await page.invoke('get_game_preview_touch_controls')).toEqual({ ok: true, value: false });
    const html = await page.evaluate<string>('fetch("./index.html").then((response) => response.text())');
    expect(html).toContain('<div id="root"></div>');
    const missing = await page.evaluate<string>('fetch("./no-such-file.js").then(() => "found", (error) => error.name)');
    expect(missing).toBe('TypeError');
  });

  it('delivers workspace changes from the MCP watcher thread to every window', async () => {
    const host = await launch();
    const page = await connectEditorPage(host);
    await page.invoke('open_game_preview', { project: projectDocument('proj_mcp', 'Live') });
    const preview = await host.connect(await host.waitForPage((target) => target.url === PREVIEW_URL));
    await page.recordEvents('velto:mcp-project-changed');
    await preview.recordEvents('velto:mcp-project-changed');
    await page.evaluate('(window.__mcpChanges = [], window.veltoDesktop.onMcpProjectChanged((change) => window.__mcpChanges.push([change.path, change.project.name])), true)');
    const live = await page.invoke<{ active: boolean; projectPath: string }>('set_mcp_live', {
      enabled: true,
      project: projectDocument('proj_mcp', 'Live'),
    });
    expect(live.ok && live.value.active).toBe(true);
    const workspace = (live.value as { projectPath: string }).projectPath;

    await writeFile(workspace, `${JSON.stringify(projectDocument('proj_mcp', 'Edited by the assistant'), null, 2)}\n`);
    for (const session of [page, preview]) {
      const events = await waitFor('the MCP change event', async () => {
        const list = await session.events<{ path: string }>('velto:mcp-project-changed');
        return list.length > 0 ? list : undefined;
      });
      expect(events).toEqual([{ path: workspace }]);
    }
    // The editor's bridge takes the document the event announced, once, and hands it on.
    const handed = await waitFor('the change handed to the editor', async () => {
      const list = await page.evaluate<Array<[string, string]>>('window.__mcpChanges');
      return list.length > 0 ? list : undefined;
    });
    expect(handed).toEqual([[workspace, 'Edited by the assistant']]);
    expect(await page.invoke('take_mcp_project_change')).toEqual({ ok: true, value: null });

    // Ending the process stops the watcher first and exits normally.
    await host.stop();
    expect(await host.exited).toBe(0);
  });

  it('refuses navigation away from app://localhost', async () => {
    const page = await connectEditorPage(await launch());
    for (const target of ['file:///etc/hostname', 'data:text/html,<p>elsewhere</p>', 'http://127.0.0.1:9/']) {
      await page.evaluate(`void (location.href = ${JSON.stringify(target)})`);
      await delay(400);
      expect(await page.evaluate('location.href')).toBe(EDITOR_URL);
      expect(await page.evaluate('!!window.veltoDesktop')).toBe(true);
    }
  });

  it('keeps local storage across restarts', async () => {
    // A HOME this test owns, so the first run's data is there for the second.
    const home = await mkdtemp(path.join(os.tmpdir(), 'velto-e2e-keep-'));
    try {
      const first = await launch([], home);
      await (await connectEditorPage(first)).evaluate('localStorage.setItem("velto.e2e.marker", "kept")');
      await first.stop();
      const again = await connectEditorPage(await launch([], home));
      expect(await again.evaluate('localStorage.getItem("velto.e2e.marker")')).toBe('kept');
    } finally {
      for (const host of hosts.splice(0)) await host.stop();
      await rm(home, { recursive: true, force: true });
    }
  });
});

describe('menus and dialogs', () => {
  it('calls the menu-command listeners when an accelerator is pressed', async () => {
    const page = await connectEditorPage(await launch());
    await page.evaluate(`(() => {
      window.__menu = [];
      window.veltoDesktop.onMenuCommand((id) => window.__menu.push(id));
    })()`);
    const main = await waitFor('the main window', async () =>
      (await nativeWindows(display!)).find((window) => window.title === 'Velto'),
    );
    expect([main.width, main.height]).toEqual([1440, 900]);
    expect(await nativeSizeHints(display!, main.id)).toEqual({ minimum: [960, 620] });
    // The menu bar sits above the page inside the window.
    await waitFor('the page to make room for the menu bar', async () => (await page.evaluate<number>('innerHeight')) < main.height);

    await pressKeys(display!, main.id, 'ctrl+shift+b');
    await waitFor('the menu command', async () => (await page.evaluate<string[]>('window.__menu')).length > 0);
    expect(await page.evaluate('window.__menu')).toEqual(['build-project']);
  });

  it('shows a native open dialog and answers null when it is cancelled', async () => {
    const page = await connectEditorPage(await launch());
    await page.evaluate(`void (window.__dialog = window.__veltoShell.ready.then((host) => new Promise((resolve) => {
      host.reply.connect((id, ok, json) => { if (id === 'dialog') resolve({ ok, value: JSON.parse(json) }); });
      host.invoke('dialog', 'shell:open_dialog', JSON.stringify({ title: 'Open Velto Project', filters: [{ name: 'Velto Project', extensions: ['velto'] }] }));
    })))`);
    const dialog = await waitFor('the open dialog', async () =>
      (await nativeWindows(display!)).find((window) => window.title.startsWith('Open Velto Project')),
    );

    await pressKeys(display!, dialog.id, 'Escape');
    expect(await page.evaluate('window.__dialog')).toEqual({ ok: true, value: null });
  });

  it.each([
    ['Escape', false],
    ['Return', true],
  ])('turns confirm() into a native question answered by %s', async (key, answer) => {
    const page = await connectEditorPage(await launch());
    const main = (await nativeWindows(display!)).find((window) => window.title === 'Velto');
    const asked = page.evaluate<boolean>('confirm("Discard the changes?")');
    const question = await waitFor('the question dialog', async () =>
      (await nativeWindows(display!)).find((window) => window.title === 'Velto' && window.id !== main?.id),
    );

    await pressKeys(display!, question.id, key);
    expect(await asked).toBe(answer);
  });

  it('saves a page download where the user chooses', async () => {
    const page = await connectEditorPage(await launch());
    const target = path.join(folder, 'exported.velto');
    await page.evaluate(`(() => {
      const link = document.createElement('a');
      link.href = URL.createObjectURL(new Blob(['{"exported": true}'], { type: 'application/json' }));
      link.download = 'space-race.velto';
      document.body.append(link);
      link.click();
    })()`);
    const dialog = await waitFor('the save dialog', async () =>
      (await nativeWindows(display!)).find((window) => window.title.startsWith('Save File')),
    );

    await pressKeys(display!, dialog.id, 'ctrl+a');
    await typeText(display!, dialog.id, target);
    await pressKeys(display!, dialog.id, 'Return');
    const saved = await waitFor('the downloaded file', () => readFile(target, 'utf8').catch(() => undefined));
    expect(saved).toBe('{"exported": true}');
  });
});
