// The portable start of the real host: an executable with a complete `game/`
// folder beside it starts as that game, with its window shaped from the
// build options, no menu and no single-instance hand-off.
import { copyFile, mkdir, mkdtemp, rm, writeFile } from 'node:fs/promises';
import os from 'node:os';
import path from 'node:path';
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import {
  EDITOR_URL,
  nativeSizeHints,
  nativeWindowStates,
  nativeWindows,
  startDesktopHost,
  startXvfb,
  veltoExecutable,
  waitFor,
  type DesktopHost,
  type XvfbDisplay,
} from './support/desktop-host';

let display: XvfbDisplay | undefined;
let hosts: DesktopHost[] = [];
let folder = '';

beforeEach(async () => {
  display = await startXvfb();
  folder = await mkdtemp(path.join(os.tmpdir(), 'velto-e2e-portable-'));
});

afterEach(async () => {
  for (const host of hosts.reverse()) await host.stop();
  hosts = [];
  await display?.stop();
  display = undefined;
  await rm(folder, { recursive: true, force: true });
});

/** A copy of the executable with `game/project.json` and `game/build-config.json` beside it. */
async function portableGame(buildOptions: Record<string, unknown>): Promise<string> {
  const executable = path.join(folder, 'velto');
  await copyFile(veltoExecutable(), executable);
  await mkdir(path.join(folder, 'game'));
  const project = { schemaVersion: 1, id: 'proj_game', name: 'Comet Dash', scenes: [{ id: 's', name: 'Main', entities: [] }], assets: [] };
  await writeFile(path.join(folder, 'game', 'project.json'), `${JSON.stringify(project, null, 2)}\n`);
  await writeFile(path.join(folder, 'game', 'build-config.json'), `${JSON.stringify({ portable: true, ...buildOptions }, null, 2)}\n`);
  return executable;
}

async function startGame(executable: string, home?: string): Promise<DesktopHost> {
  const host = await startDesktopHost({ display: display!, executable, home });
  hosts.push(host);
  return host;
}

describe('a portable game', () => {
  it.each([
    ['the app name and the exported size', { appName: 'Comet Dash Deluxe', width: 640, height: 360 }, 'Comet Dash Deluxe', 640, 360],
    ['the minimum size and the project name for a blank app name', { appName: '   ', width: 100, height: 50 }, 'Comet Dash', 320, 180],
    ['1280 by 720 when the options give no size', { target: 'linux' }, 'Comet Dash', 1280, 720],
  ])('shapes its window with %s', async (_case, options, title, width, height) => {
    const host = await startGame(await portableGame(options));
    const window = await waitFor('the game window', async () =>
      (await nativeWindows(display!)).find((candidate) => candidate.title === title && candidate.width === width),
    );
    expect(window.height).toBe(height);
    const page = await host.connect(await host.waitForPage((target) => target.url === EDITOR_URL));
    const game = await page.invoke<{ project: { name: string }; buildOptions: Record<string, unknown> }>('get_portable_game');
    expect(game.ok && game.value.project.name).toBe('Comet Dash');
    expect(game.ok && game.value.buildOptions).toEqual({ portable: true, ...options });
  });

  it.each([
    ['a fixed size when resizable is false', { resizable: false }, { minimum: [640, 360], maximum: [640, 360] }],
    ['no size limits when resizable is the text "false"', { resizable: 'false' }, {}],
    ['no size limits when resizable is true', { resizable: true }, {}],
  ])('gives its window %s', async (_case, options, hints) => {
    await startGame(await portableGame({ width: 640, height: 360, ...options }));
    const window = await waitFor('the game window', async () =>
      (await nativeWindows(display!)).find((candidate) => candidate.title === 'Comet Dash'),
    );
    expect([window.width, window.height]).toEqual([640, 360]);
    expect(await nativeSizeHints(display!, window.id)).toEqual(hints);
  });

  it('keeps a window wider than any screen when the options ask for an absurd width', async () => {
    await startGame(await portableGame({ width: 1e12, height: 360 }));
    const window = await waitFor('the game window', async () =>
      (await nativeWindows(display!)).find((candidate) => candidate.title === 'Comet Dash'),
    );
    expect(window.width).toBeGreaterThanOrEqual(1920);
    expect(window.height).toBe(360);
  });

  it('asks for full screen when the options say so', async () => {
    await startGame(await portableGame({ width: 640, height: 360, fullscreen: true }));
    const window = await waitFor('the game window', async () =>
      (await nativeWindows(display!)).find((candidate) => candidate.title === 'Comet Dash'),
    );
    // Xvfb has no window manager to resize it; the request is the window state.
    expect(await nativeWindowStates(display!, window.id)).toContain('_NET_WM_STATE_FULLSCREEN');
  });

  it('installs no menu and starts a second process on a second launch', async () => {
    const executable = await portableGame({ appName: 'Comet Dash', width: 640, height: 360 });
    const first = await startGame(executable);
    const page = await first.connect(await first.waitForPage((target) => target.url === EDITOR_URL));
    expect(await page.invoke('shell:set_menu', { menu: [{ label: 'File', items: [{ id: 'x', label: 'X' }] }] })).toEqual({
      ok: true,
      value: null,
    });
    const window = (await nativeWindows(display!)).find((candidate) => candidate.title === 'Comet Dash');
    // No menu bar: the page fills the whole window.
    expect(await page.evaluate('[innerWidth, innerHeight]')).toEqual([window?.width, window?.height]);

    const second = await startGame(executable, first.home);
    await second.waitForPage((target) => target.url === EDITOR_URL);
    expect(second.process.exitCode).toBeNull();
    await waitFor('two game windows', async () =>
      (await nativeWindows(display!)).filter((candidate) => candidate.title === 'Comet Dash').length === 2,
    );
  });

  it('refuses to start when the game folder is damaged', async () => {
    const executable = await portableGame({});
    await writeFile(path.join(folder, 'game', 'project.json'), '{"schemaVersion": 1, "scenes": [], "assets": [{"src": "../secret"}]}');
    const host = await startDesktopHost({ display: display!, executable, waitForDevTools: false });
    hosts.push(host);
    expect(await host.exited).not.toBe(0);
    expect(host.output()).toContain('error while building Velto');
    expect(host.output()).toContain('Invalid portable asset path: ../secret');
  });
});
