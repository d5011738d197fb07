// The asset browser and the sprite editor in the built editor page: a generated PNG sheet
// imported through the file picker, sliced 4 × 4 in the sprite editor, a frame dragged into the
// scene view becoming a sprite that shows it, and removing the sheet clearing every reference.
import path from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import type { ProjectData, SpriteRendererComponent } from '../src/shared/types';
import { encodePng, type Rgba } from './render-support/png';
import { openEditorOnNewProject, saveToLocalWorkspace, SCREENSHOTS_DIR as shotsDir, type EditorWebSession } from './support/editorWeb';

let session: EditorWebSession;
let page: Page;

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

const savedProject = (): Promise<ProjectData> => saveToLocalWorkspace(page);

async function showConsole(): Promise<void> {
  await page.getByRole('tab', { name: /Console/ }).click();
}

async function showAssets(): Promise<void> {
  await page.getByRole('tab', { name: /Project \/ Assets/ }).click();
}

beforeAll(async () => {
  session = await openEditorOnNewProject();
  page = session.page;
});

afterAll(async () => {
  await session?.close();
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
    expect(session.errors).toEqual([]);
  });
});
