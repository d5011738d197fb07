// Asset files on the desktop, driven through the real host's editor page: a picture imported
// with the asset browser's file picker is written into the "assets" folder beside the project
// by Ctrl+S, and after the file changes on disk the browser's Reimport picks up the new picture.
import { mkdtemp, readFile, rm, stat, utimes, writeFile } from 'node:fs/promises';
import os from 'node:os';
import path from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { createEmptyProject } from '../src/engine/project/templates';
import type { AssetData, ProjectData } from '../src/shared/types';
import { connectEditorPage, startDesktopHost, startXvfb, waitFor, type DesktopHost, type PageSession, type XvfbDisplay } from './support/desktop-host';
import { clickButton, consoleMessages, evaluateInStore } from './support/editorPage';
import { encodePng, type Rgba } from './render-support/png';

const picture = (width: number, height: number, colour: Rgba) => encodePng(width, height, Array.from({ length: width * height }, () => colour));

let display: XvfbDisplay;
let host: DesktopHost;
let page: PageSession;
let folder: string;
let projectFile: string;
let written = '';

const storeAssets = () => evaluateInStore<AssetData[]>(page, '(state) => state.project.assets');

beforeAll(async () => {
  folder = await mkdtemp(path.join(os.tmpdir(), 'velto-assets-e2e-'));
  projectFile = path.join(folder, 'Game.velto');
  const project = createEmptyProject();
  project.name = 'Asset Files';
  await writeFile(projectFile, JSON.stringify(project, null, 2));
  await writeFile(path.join(folder, 'hero.png'), picture(8, 4, [255, 0, 0, 255]));
  display = await startXvfb();
  host = await startDesktopHost({ display, args: [projectFile] });
  page = await connectEditorPage(host);
  await waitFor('the editor', () => page.evaluate<boolean>(`!!document.querySelector('.velto-mcp-live')`), 30000);
  await waitFor('the project from the command line', () => evaluateInStore<boolean>(page, `(state) => state.project.name === 'Asset Files'`), 30000);
  await waitFor('the asset browser', () => page.evaluate<boolean>(`!!document.querySelector('[data-testid="asset-import-input"]')`), 30000);
});

afterAll(async () => {
  await page?.close();
  await host?.stop();
  await display?.stop();
  if (folder) await rm(folder, { recursive: true, force: true });
});

describe('asset files beside the project on the desktop', () => {
  it('writes an imported picture into the assets folder when the project is saved with Ctrl+S', async () => {
    const { root } = await page.client.DOM.getDocument({ depth: -1 });
    const { nodeId } = await page.client.DOM.querySelector({ nodeId: root.nodeId, selector: '[data-testid="asset-import-input"]' });
    await page.client.DOM.setFileInputFiles({ nodeId, files: [path.join(folder, 'hero.png')] });
    await waitFor('the imported picture', async () => (await storeAssets()).some((asset) => asset.name === 'hero.png'), 20000);

    await page.client.Input.dispatchKeyEvent({ type: 'keyDown', modifiers: 2, key: 's', code: 'KeyS', windowsVirtualKeyCode: 83 });
    await page.client.Input.dispatchKeyEvent({ type: 'keyUp', modifiers: 2, key: 's', code: 'KeyS', windowsVirtualKeyCode: 83 });
    const id = (await storeAssets()).find((asset) => asset.name === 'hero.png')?.id as string;
    // The file is named after the asset's id and name, both made safe for file names.
    const relative = `assets/${id}-hero.png`;
    written = path.join(folder, relative);
    await waitFor('the asset file', async () => (await stat(written).catch(() => null)) !== null, 20000);
    expect(await readFile(written)).toEqual(await readFile(path.join(folder, 'hero.png')));
    const saved = JSON.parse(await readFile(projectFile, 'utf8')) as ProjectData;
    expect(saved.assets.find((asset) => asset.name === 'hero.png')).toMatchObject({ sourcePath: relative, src: '' });
    await waitFor('the saved document in the editor', async () => (await storeAssets()).some((asset) => asset.sourcePath === relative), 20000);
  });

  it('reimports the picture after it changed on disk', async () => {
    await writeFile(written, picture(16, 12, [0, 0, 255, 255]));
    const later = new Date(Date.now() + 5000);
    await utimes(written, later, later);
    await clickButton(page, 'Reimport');
    await waitFor('the reimport line', async () => (await consoleMessages(page, 'Assets')).some((message) => message.startsWith('Reimported 1 changed source')), 20000);
    const asset = (await storeAssets()).find((candidate) => candidate.name === 'hero.png');
    expect(asset).toMatchObject({ width: 16, height: 12, sourceChanged: true });
  });
});
