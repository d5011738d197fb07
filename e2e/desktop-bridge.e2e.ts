// The page side of the desktop bridge inside the real shell: `window.veltoDesktop`
// over the real channel, a command-line project prepared and remembered, and
// saves written to disk through the remembered path.
import { mkdtemp, readFile, rm, writeFile } from 'node:fs/promises';
import os from 'node:os';
import path from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import {
  EDITOR_URL,
  startDesktopHost,
  startXvfb,
  waitFor,
  type DesktopHost,
  type PageSession,
  type XvfbDisplay,
} from './support/desktop-host';

const SCRIPT_SOURCE = "import { property } from '@engine/runtime';\nexport default class Mover { @property moveSpeed = 5; }\n";

function untitledProject(): Record<string, unknown> {
  return {
    schemaVersion: 1,
    id: 'project_bridge_e2e',
    name: 'Untitled Project',
    activeSceneId: 'scene_1',
    settings: { width: 640, height: 360, backgroundColor: '#223344', gridSize: 32 },
    input: { actions: [] },
    scenes: [{ schemaVersion: 1, id: 'scene_1', name: 'Main', entities: [], rootEntityIds: [] }],
    assets: [
      { id: 'script_1', name: 'Mover.ts', type: 'script', mimeType: 'text/typescript', src: '', size: 0, sourceText: SCRIPT_SOURCE },
    ],
    animations: [],
    animatorControllers: [],
    prefabs: [],
  };
}

let folder: string;
let projectPath: string;
let display: XvfbDisplay;
let host: DesktopHost;
let page: PageSession;

beforeAll(async () => {
  folder = await mkdtemp(path.join(os.tmpdir(), 'velto-bridge-e2e-'));
  projectPath = path.join(folder, 'space-race.velto');
  await writeFile(projectPath, JSON.stringify(untitledProject(), null, 2));
  display = await startXvfb();
  host = await startDesktopHost({ display, args: [projectPath] });
  page = await host.connect(await host.waitForPage((target) => target.url.startsWith(EDITOR_URL)));
  await waitFor('window.veltoDesktop', () => page.evaluate<boolean>('!!window.veltoDesktop'), 30000);
});

afterAll(async () => {
  await host?.stop();
  await display?.stop();
  if (folder) await rm(folder, { recursive: true, force: true });
});

describe('desktop bridge in the shell', () => {
  it('publishes every bridge member and the host platform', async () => {
    const members = await page.evaluate<string[]>('Object.keys(window.veltoDesktop)');
    expect(members).toEqual([
      'platform',
      'selectBuildDirectory',
      'buildProject',
      'openProjectFile',
      'openRecentProject',
      'getRecentProjects',
      'consumeOpenedProject',
      'saveProjectFile',
      'reimportProjectAssets',
      'getMcpConfig',
      'setMcpLive',
      'syncMcpProject',
      'getMcpLiveState',
      'openGamePreview',
      'setGamePreviewPaused',
      'setGamePreviewTouchControls',
      'closeGamePreview',
      'onGamePreviewState',
      'onMcpProjectChanged',
      'onProjectFileOpened',
      'onMenuCommand',
    ]);
    const platform = await page.invoke<string>('desktop_platform');
    expect(platform.ok).toBe(true);
    expect(await page.evaluate('window.veltoDesktop.platform')).toBe(platform.value);
    expect(await page.evaluate('new Promise((resolve) => window.veltoDesktop.onGamePreviewState(resolve))')).toBe('closed');
  });

  it('a command-line project arrives prepared: named after its file, remembered with a thumbnail, scripts compiled', async () => {
    // The editor collects the project when it mounts; nothing is left for a second collection.
    await waitFor('the editor to collect the opened project', async () => {
      const recent = await page.evaluate<Array<{ path: string }>>('window.veltoDesktop.getRecentProjects()');
      return recent.some((entry) => entry.path === projectPath);
    });
    expect(await page.evaluate('window.veltoDesktop.consumeOpenedProject()')).toBeNull();
    const recent = await page.evaluate<Array<{ path: string; name: string; projectId?: string; preview?: { sceneName: string } }>>(
      'window.veltoDesktop.getRecentProjects()',
    );
    expect(recent[0]).toMatchObject({ path: projectPath, name: 'space-race', projectId: 'project_bridge_e2e', preview: { sceneName: 'Main' } });
    const opened = await page.evaluate<{ path: string; name: string; compiled: string | null; labels: string[] }>(`
      window.veltoDesktop.openRecentProject(${JSON.stringify(projectPath)}).then((opened) => ({
        path: opened.path,
        name: opened.project.name,
        compiled: opened.project.assets[0].compiledSource ?? null,
        labels: (opened.project.assets[0].scriptProperties ?? []).map((entry) => entry.label),
      }))`);
    expect(opened).toMatchObject({ path: projectPath, name: 'space-race', labels: ['Move Speed'] });
    expect(opened.compiled).toContain('this.moveSpeed = 5');
  });

  it('saving the opened project writes its file without asking for a name', async () => {
    const saved = await page.evaluate<string | null>(`(() => {
      const project = ${JSON.stringify({ ...untitledProject(), name: 'Space Race', assets: [] })};
      return window.veltoDesktop.saveProjectFile({ project }).then((result) => result && result.path);
    })()`);
    expect(saved).toBe(projectPath);
    const written = JSON.parse(await readFile(projectPath, 'utf8')) as { name: string; id: string };
    expect(written).toMatchObject({ name: 'Space Race', id: 'project_bridge_e2e' });
    const stored = await page.evaluate<Record<string, string>>(
      "JSON.parse(localStorage.getItem('velto.desktop.project-paths.v1') || '{}')",
    );
    expect(stored.project_bridge_e2e).toBe(projectPath);
  });

  it('a host failure reaches the caller as an Error carrying the plain host text', async () => {
    const missing = path.join(folder, 'missing.velto');
    const reason = await page.evaluate<{ isError: boolean; message: string }>(
      `window.veltoDesktop.openRecentProject(${JSON.stringify(missing)}).then(
        () => ({ isError: false, message: 'resolved' }),
        (reason) => ({ isError: reason instanceof Error, message: reason instanceof Error ? reason.message : String(reason) }),
      )`,
    );
    expect(reason.isError).toBe(true);
    expect(reason.message).toMatch(/No such file or directory/);
  });
});

describe('the loopback channel for file commands', () => {
  const post = (url: string, body: string, headers: Record<string, string>) =>
    fetch(url, { method: 'POST', body, headers }).then(async (response) => ({ status: response.status, body: await response.json() }));

  it('serves the page its window token, and refuses callers without it or from another origin', async () => {
    const endpoint = await page.invoke<{ url: string }>('shell:bulk_endpoint');
    expect(endpoint.ok).toBe(true);
    const url = (endpoint.value as { url: string }).url;
    expect(url).toMatch(/^http:\/\/127\.0\.0\.1:\d+\/invoke\/[0-9a-f]{32}\/$/);
    const args = JSON.stringify({ projectPath });
    const app = { Origin: 'app://localhost', 'Content-Type': 'text/plain' };

    const answered = await post(`${url}open_project_file`, args, app);
    expect(answered.status).toBe(200);
    expect(answered.body).toMatchObject({ path: projectPath, project: { id: 'project_bridge_e2e' } });
    expect(await post(url.replace(/[0-9a-f]{32}/, '0'.repeat(32)) + 'open_project_file', args, app)).toEqual({ status: 403, body: 'unknown window' });
    expect(await post(`${url}open_project_file`, args, { Origin: 'https://example.test' })).toEqual({ status: 400, body: 'origin refused' });
    expect(await post(`${url}desktop_platform`, '{}', app)).toEqual({ status: 422, body: 'command `desktop_platform` is called through the web channel' });
    expect(await post(`${url}open_project_file`, '{"projectPath": 7}', app)).toEqual({
      status: 422,
      body: 'invalid args `projectPath` for command `open_project_file`: expected a string',
    });
    // A framed call is read frame by frame; a malformed one is refused with what is wrong.
    expect(await post(`${url}open_project_file?form=frames`, 'S0000000002{}Q0000000000', app)).toEqual({
      status: 422,
      body: "invalid arguments for command `open_project_file`: an unknown frame kind 'Q'",
    });
    expect(await post(`${url}open_project_file?form=frames`, `S${String(args.length).padStart(10, '0')}${args}`.slice(0, -1), app)).toEqual({
      status: 422,
      body: 'invalid arguments for command `open_project_file`: the call ends in the middle of a frame',
    });
    expect(await post(`${url}open_project_file?form=json`, args, app)).toEqual({ status: 400, body: 'unknown path' });
  });
  it('a save may refer to the assets of the window\'s last answer; a reference to an earlier one is refused and writes nothing', async () => {
    const url = ((await page.invoke<{ url: string }>('shell:bulk_endpoint')).value as { url: string }).url;
    const app = { Origin: 'app://localhost', 'Content-Type': 'text/plain' };
    const call = async (command: string, args: unknown) => {
      const response = await fetch(url + command, { method: 'POST', body: JSON.stringify(args), headers: app });
      return { status: response.status, answer: Number(response.headers.get('X-Velto-Answer')), body: await response.json() };
    };
    expect((await call('save_project_file', { projectPath, project: untitledProject() })).status).toBe(200);
    const opened = await call('open_project_file', { projectPath });
    expect(opened.status).toBe(200);
    const script = opened.body.project.assets[0] as { sourceText: string };
    expect(script.sourceText).toBe(SCRIPT_SOURCE);

    const reference = (answer: number) => ({ $sameAsAnswer: [answer, 0] });
    const renamed = { ...opened.body.project, name: 'Referred', assets: [reference(opened.answer)] };
    const saved = await call('save_project_file', { projectPath, project: renamed });
    expect(saved.status).toBe(200);
    // The answer refers back to the call's own asset instead of sending its text again.
    expect(saved.body.project.assets[0]).toMatchObject({ $sameAsRequest: 0 });
    const written = JSON.parse(await readFile(projectPath, 'utf8')) as { name: string; assets: Array<{ name: string; sourcePath?: string }> };
    expect(written.name).toBe('Referred');
    expect(written.assets.map((asset) => asset.name)).toEqual(['Mover.ts']);
    const reopened = await call('open_project_file', { projectPath });
    expect(reopened.body.project.assets[0].sourceText).toBe(SCRIPT_SOURCE);

    // The save's own answer is now the window's last: the open's number is stale.
    const before = await readFile(projectPath, 'utf8');
    const stale = await call('save_project_file', { projectPath, project: { ...renamed, name: 'Stale', assets: [reference(opened.answer)] } });
    expect(stale).toMatchObject({ status: 409, body: 'The call refers to assets of an earlier answer' });
    expect(await readFile(projectPath, 'utf8')).toBe(before);
  });

  it('the page reads the framed answer of an open to the very document the host answers in JSON', async () => {
    const url = ((await page.invoke<{ url: string }>('shell:bulk_endpoint')).value as { url: string }).url;
    const framedPath = path.join(folder, 'framed', 'Grüße.velto');
    // A 1×1 PNG and a text asset with letters outside ASCII and the JSON specials.
    const png = 'data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8BQDwAEhQGAhKmMIQAAAABJRU5ErkJggg==';
    const text = 'Wächter: "Halt!"\\ 走る\n— fin';
    const document = {
      ...untitledProject(),
      id: 'project_framed',
      name: 'Grüße',
      // No script: opening from the page compiles scripts, which the host's own answer lacks.
      assets: [
        { id: 'image_1', name: 'dot.png', type: 'image', mimeType: 'image/png', src: png, width: 1, height: 1 },
        { id: 'text_1', name: 'lines.txt', type: 'text', mimeType: 'text/plain', src: '', sourceText: text },
      ],
    };
    const call = (command: string, args: unknown) =>
      fetch(url + command, { method: 'POST', body: JSON.stringify(args), headers: { Origin: 'app://localhost', 'Content-Type': 'text/plain' } });
    expect((await call('save_project_file', { projectPath: framedPath, project: document })).status).toBe(200);
    expect((await page.invoke('remember_recent_project', { projectPath: framedPath, projectId: 'project_framed', name: 'Framed' })).ok).toBe(true);
    const fromPage = await page.evaluate<{ project: { assets: Array<Record<string, unknown>> } }>(
      `window.veltoDesktop.openRecentProject(${JSON.stringify(framedPath)})`,
    );
    const fromJson = (await (await call('open_project_file', { projectPath: framedPath })).json()) as { project: { assets: Array<Record<string, unknown>> } };
    expect(fromPage.project).toEqual(fromJson.project);
    expect(fromPage.project.assets.map((asset) => asset.id)).toEqual(['image_1', 'text_1']);
    expect(fromPage.project.assets[0].src).toBe(png);
    expect(fromPage.project.assets[1].sourceText).toBe(text);
  });
});
