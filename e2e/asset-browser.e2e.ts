// The asset browser and the sprite editor in the built editor page: a generated PNG sheet
// imported through the file picker, sliced 4 × 4 in the sprite editor, a frame dragged into the
// scene view becoming a sprite that shows it, and removing the sheet clearing every reference.
import { existsSync, mkdirSync } from 'node:fs';
import path from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { Browser, Page } from 'playwright-core';
import { LOCAL_WORKSPACE_KEY } from '../src/engine/project/ProjectStorage';
import type { ProjectData, SpriteRendererComponent } from '../src/shared/types';
import { WEBGL_ARGS } from './render-support/page';
import { encodePng, type Rgba } from './render-support/png';
import { launchChromium, startStaticServer, type StaticServer } from './support/web';

const distDir = path.resolve(process.env.VELTO_WEB_DIST ?? 'dist');
const shotsDir = path.resolve('build/e2e-screenshots');

let server: StaticServer;
let browser: Browser;
let page: Page;
const errors: string[] = [];

/** A 64 × 64 sheet of sixteen 16-pixel cells, each its own colour. */
function sheetPng(): Buffer {
  const pixels: Rgba[] = [];
  for (let y = 0; y < 64; y += 1) {
    for (let x = 0; x < 64; x += 1) {
      const cell = Math.floor(y / 16) * 4 + Math.floor(x / 16);
      pixels.push([(cell * 53) % 256, (cell * 97) % 256, 255 - cell * 12, 255]);
    }
  }
  return encodePng(64, 64, pixels);
}

const assetsPanel = () => page.getByRole('listbox', { name: 'Assets' });
const consoleText = async () => (await page.locator('.velto-console-message').allTextContents()).join('\n');

async function savedProject(): Promise<ProjectData> {
  await page.keyboard.press('Control+s');
  await page.waitForFunction(() => !document.title.startsWith('● '));
  const text = await page.evaluate((key) => localStorage.getItem(key), LOCAL_WORKSPACE_KEY);
  if (!text) throw new Error('nothing was saved to the local workspace');
  return JSON.parse(text) as ProjectData;
}

async function showConsole(): Promise<void> {
  await page.getByRole('tab', { name: /Console/ }).click();
}

async function showAssets(): Promise<void> {
  await page.getByRole('tab', { name: /Project \/ Assets/ }).click();
}

beforeAll(async () => {
  if (!existsSync(path.join(distDir, 'index.html'))) throw new Error(`${distDir}/index.html is missing: build the page first (npm run build)`);
  mkdirSync(shotsDir, { recursive: true });
  server = await startStaticServer(distDir);
  browser = await launchChromium({ extraArgs: WEBGL_ARGS });
  page = await browser.newPage({ viewport: { width: 1440, height: 900 } });
  page.on('pageerror', (error) => errors.push(error.message));
  await page.goto(`${server.url}index.html`);
  await page.evaluate(() => localStorage.clear());
  await page.reload();
  await page.getByRole('button', { name: 'New Project' }).click();
  await page.getByRole('option', { name: /Empty Project/ }).click();
  await page.getByRole('button', { name: 'Create' }).click();
  await page.waitForSelector('[data-testid="scene-canvas"]');
  await page.getByRole('status').filter({ hasText: 'Loading scene view' }).waitFor({ state: 'detached' });
});

afterAll(async () => {
  await browser?.close();
  await server?.close();
});

describe('asset browser and sprite editor', () => {
  it('imports a PNG sheet through the file picker and shows it with its size', async () => {
    await showAssets();
    await page.getByTestId('asset-import-input').setInputFiles({ name: 'sheet.png', mimeType: 'image/png', buffer: sheetPng() });
    const item = assetsPanel().getByRole('option', { name: 'sheet.png' });
    await item.waitFor();
    expect(await item.textContent()).toContain('image / ');
    await showConsole();
    await expect.poll(consoleText).toContain('1 asset imported');
    await showAssets();
  });

  it('slices the sheet 4 x 4 in the sprite editor into a folder of sixteen frames', async () => {
    await assetsPanel().getByRole('option', { name: 'sheet.png' }).dblclick();
    const dialog = page.getByRole('dialog', { name: 'Sprite Import Settings' });
    await dialog.waitFor();
    await dialog.getByLabel('Sprite Mode').selectOption('multiple');
    await dialog.getByLabel('Mode', { exact: true }).selectOption('cell-count');
    await dialog.getByLabel('Columns').fill('4');
    await dialog.getByLabel('Rows').fill('4');
    await dialog.getByRole('button', { name: 'Slice' }).click();
    await expect.poll(() => dialog.getByRole('listbox', { name: 'Frames' }).getByRole('option').count()).toBe(16);
    await page.screenshot({ path: path.join(shotsDir, 'sprite-editor.png') });
    await dialog.getByRole('button', { name: 'Apply' }).click();
    await dialog.waitFor({ state: 'detached' });

    const folder = assetsPanel().locator('.velto-asset-item.is-folder', { hasText: 'sheet' });
    await folder.waitFor();
    expect(await folder.textContent()).toContain('16 items');
    await folder.dblclick();
    await assetsPanel().getByRole('option', { name: 'sheet_0', exact: true }).waitFor();
    await page.screenshot({ path: path.join(shotsDir, 'asset-browser.png') });
  });

  it('drags frame 0 into the scene view, which adds a sprite showing that frame', async () => {
    await assetsPanel().getByRole('option', { name: 'sheet_0', exact: true }).dragTo(page.getByTestId('scene-canvas'));
    const project = await savedProject();
    const frame = project.assets.find((asset) => asset.name === 'sheet_0');
    expect(frame?.type).toBe('sprite-frame');
    const sprites = project.scenes[0].entities.flatMap((entity) => entity.components.filter((component): component is SpriteRendererComponent => component.type === 'SpriteRenderer'));
    expect(sprites.map((sprite) => sprite.assetId)).toContain(frame?.id);
  });

  it('removing the sheet removes its frames and clears the sprite that showed one', async () => {
    await page.getByRole('button', { name: 'Assets', exact: true }).first().click();
    await assetsPanel().getByRole('option', { name: 'sheet.png' }).click({ button: 'right' });
    await page.getByRole('menu', { name: 'Asset actions' }).getByRole('menuitem', { name: 'Remove' }).click();
    await expect.poll(() => assetsPanel().getByRole('option', { name: 'sheet.png' }).count()).toBe(0);
    const project = await savedProject();
    expect(project.assets.filter((asset) => asset.type === 'sprite-frame' || asset.type === 'image')).toEqual([]);
    const sprites = project.scenes[0].entities.flatMap((entity) => entity.components.filter((component): component is SpriteRendererComponent => component.type === 'SpriteRenderer'));
    expect(sprites.length).toBeGreaterThan(0);
    expect(sprites.every((sprite) => sprite.assetId === null)).toBe(true);
    await showConsole();
    await expect.poll(consoleText).toContain('sheet.png removed');
    expect(errors).toEqual([]);
  });
});
