// The editor's shell in the real desktop host under Xvfb: a project from the
// command line opens straight into the editor, an edit marks the window title,
// Ctrl+S writes the file through the bridge, native menu accelerators reach the
// editor's commands, and a second launch opens its project in the running editor.
// Screenshots of the launcher, the new-project dialog and the editor are kept
// in build/e2e-screenshots as test artefacts.
import { mkdirSync } from 'node:fs';
import { mkdtemp, readFile, realpath, rm, writeFile } from 'node:fs/promises';
import os from 'node:os';
import path from 'node:path';
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import {
  connectEditorPage,
  nativeWindows,
  pressKeys,
  startDesktopHost,
  startXvfb,
  waitFor,
  type DesktopHost,
  type NativeWindow,
  type PageSession,
  type XvfbDisplay,
} from './support/desktop-host';

const shotsDir = path.resolve('build/e2e-screenshots');

let display: XvfbDisplay | undefined;
let hosts: DesktopHost[] = [];
let folder = '';

beforeEach(async () => {
  mkdirSync(shotsDir, { recursive: true });
  display = await startXvfb();
  folder = await realpath(await mkdtemp(path.join(os.tmpdir(), 'velto-e2e-shell-')));
});

afterEach(async () => {
  for (const host of hosts.reverse()) await host.stop();
  hosts = [];
  await display?.stop();
  display = undefined;
  await rm(folder, { recursive: true, force: true });
});

function scene(id: string, name: string) {
  return {
    schemaVersion: 1,
    id,
    name,
    entities: [{ id: `${id}_camera`, name: 'Main Camera', enabled: true, parentId: null, children: [], components: [{ type: 'Transform', position: { x: 0, y: 0 }, rotation: 0, scale: { x: 1, y: 1 } }] }],
    rootEntityIds: [`${id}_camera`],
  };
}

async function writeProject(fileName: string, id: string, name: string): Promise<string> {
  const file = path.join(folder, fileName);
  const document = {
    schemaVersion: 1,
    id,
    name,
    activeSceneId: 'scene_a',
    settings: { width: 1280, height: 720, backgroundColor: '#14181c', gridSize: 32 },
    scenes: [scene('scene_a', 'Meadow'), scene('scene_b', 'Cave')],
    assets: [],
  };
  await writeFile(file, `${JSON.stringify(document, null, 2)}\n`);
  return file;
}

async function launch(args: string[] = [], home?: string): Promise<DesktopHost> {
  const host = await startDesktopHost({ display: display!, args, home });
  hosts.push(host);
  return host;
}


/** xprop writes bytes outside ASCII as octal escapes when the locale is not UTF-8. */
function decodeTitle(title: string): string {
  const bytes: number[] = [];
  for (let i = 0; i < title.length; i += 1) {
    const octal = /^\\([0-7]{3})/.exec(title.slice(i));
    if (octal) {
      bytes.push(parseInt(octal[1], 8));
      i += 3;
    } else bytes.push(...Buffer.from(title[i]));
  }
  return Buffer.from(bytes).toString('utf8');
}

const mainWindow = (title: (text: string) => boolean) =>
  waitFor('the main window', async () => (await nativeWindows(display!)).find((window) => title(decodeTitle(window.title))));

/** Clicks the centre of the scene tab with that name with real pointer events. */
async function clickSceneTab(page: PageSession, name: string): Promise<void> {
  const box = await waitFor(`the scene tab ${name}`, () =>
    page.evaluate<{ x: number; y: number } | null>(`(() => {
      const element = [...document.querySelectorAll('[aria-label="Scenes"] [role="tab"]')].find((tab) => tab.textContent.trim() === ${JSON.stringify(name)});
      if (!element) return null;
      const rect = element.getBoundingClientRect();
      return { x: rect.x + rect.width / 2, y: rect.y + rect.height / 2 };
    })()`),
  );
  for (const type of ['mousePressed', 'mouseReleased'] as const) {
    await page.client.Input.dispatchMouseEvent({ type, x: box.x, y: box.y, button: 'left', clickCount: 1 });
  }
}

const activeTab = (page: PageSession) =>
  page.evaluate<string | null>(`document.querySelector('[aria-label="Scenes"] [role="tab"][aria-selected="true"]')?.textContent?.trim() ?? null`);

describe('the editor shell in the desktop host', () => {
  it('opens a command-line project, marks an edit in the title, saves it with Ctrl+S and takes native menu commands', async () => {
    const file = await writeProject('forest-run.velto', 'proj_forest', 'Forest Run');
    const host = await launch([file]);
    const page = await connectEditorPage(host);
    const main: NativeWindow = await mainWindow((title) => title === 'Forest Run — Velto');
    await waitFor('the scene tabs', async () => (await activeTab(page)) === 'Meadow');
    await page.screenshot(path.join(shotsDir, 'desktop-editor.png'));
    // The native menu replaces the in-window menus; the top bar keeps the name and save status.
    expect(await page.evaluate('!!document.querySelector("[role=menubar]")')).toBe(false);
    expect(await page.evaluate('document.querySelector(".velto-save-status")?.textContent?.trim()')).toBe('Saved');

    await clickSceneTab(page, 'Cave');
    await waitFor('the switched scene', async () => (await activeTab(page)) === 'Cave');
    await mainWindow((title) => title === '● Forest Run — Velto');

    await pressKeys(display!, main.id, 'ctrl+s');
    const saved = await waitFor('the saved file', async () => {
      const text = await readFile(file, 'utf8');
      return JSON.parse(text).activeSceneId === 'scene_b' ? JSON.parse(text) : undefined;
    });
    expect(saved.name).toBe('Forest Run');
    await mainWindow((title) => title === 'Forest Run — Velto');

    // Ctrl+Z is the native Edit menu's accelerator: the menu command reaches the store's undo.
    await pressKeys(display!, main.id, 'ctrl+z');
    await waitFor('the undone scene switch', async () => (await activeTab(page)) === 'Meadow');
    await mainWindow((title) => title === '● Forest Run — Velto');

    await pressKeys(display!, main.id, 'ctrl+n');
    await waitFor('the new-project dialog', () => page.evaluate<boolean>(`!!document.querySelector('[role="dialog"][aria-label="Choose a template"]')`));
    await page.screenshot(path.join(shotsDir, 'desktop-new-project.png'));
  });

  it('shows the launcher without a project and opens a second launch’s project in the running editor', async () => {
    const first = await launch();
    const page = await connectEditorPage(first);
    await waitFor('the launcher', () => page.evaluate<boolean>(`!!document.querySelector('[data-testid="project-launcher"]')`));
    await waitFor('the recent list', () => page.evaluate<boolean>(`document.querySelector('.velto-recent-empty, .velto-recent-entry') !== null`));
    await page.screenshot(path.join(shotsDir, 'desktop-launcher.png'));
    await mainWindow((title) => title === 'Velto');

    const file = await writeProject('moon-base.velto', 'proj_moon', 'Untitled Project');
    const second = await startDesktopHost({ display: display!, args: [file], home: first.home, waitForDevTools: false });
    hosts.push(second);
    expect(await second.exited).toBe(0);

    // An untitled project takes its file's name.
    await mainWindow((title) => title === 'moon-base — Velto');
    await waitFor('the scene tabs', async () => (await activeTab(page)) === 'Meadow');
  });
});
