// The editor's shell in a plain browser: a project from each template, the
// title's unsaved marker, undo and redo from the keyboard, saving to the local
// workspace and finding it on the launcher after a reload.
import { existsSync, mkdirSync } from 'node:fs';
import path from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { Browser, Page } from 'playwright-core';
import { launchChromium, startStaticServer, type StaticServer } from './support/web';
import { PROJECT_TEMPLATES, createEmptyProject } from '../src/engine/project/templates';

const distDir = path.resolve(process.env.VELTO_WEB_DIST ?? 'dist');
const shotsDir = path.resolve('build/e2e-screenshots');

let server: StaticServer;
let browser: Browser;

beforeAll(async () => {
  if (!existsSync(path.join(distDir, 'index.html'))) throw new Error(`${distDir}/index.html is missing: build the page first (npm run build)`);
  mkdirSync(shotsDir, { recursive: true });
  server = await startStaticServer(distDir);
  browser = await launchChromium();
});

afterAll(async () => {
  await browser?.close();
  await server?.close();
});

async function freshPage(): Promise<{ page: Page; errors: string[] }> {
  const page = await browser.newPage({ viewport: { width: 1440, height: 900 } });
  const errors: string[] = [];
  page.on('pageerror', (error) => errors.push(error.message));
  await page.goto(`${server.url}index.html`);
  await page.evaluate(() => localStorage.clear());
  await page.reload();
  await page.waitForSelector('[data-testid="project-launcher"]');
  return { page, errors };
}

async function createFromTemplate(page: Page, templateName: string): Promise<void> {
  await page.getByRole('button', { name: 'New Project' }).click();
  await page.getByRole('option', { name: new RegExp(templateName) }).click();
  await page.getByRole('button', { name: 'Create' }).click();
  await page.waitForSelector('[data-testid="editor-shell"]', { timeout: 30000 });
}

const sceneTabs = (page: Page) => page.getByRole('tablist', { name: 'Scenes' }).getByRole('tab');

describe('web editor shell', () => {
  const expectedNames: Record<string, string> = { empty: 'Untitled Project', platformer: 'Platformer Game', topdown: 'Top-Down Game' };

  it.each(PROJECT_TEMPLATES.map((template) => [template.id, template.name]))(
    'a new project from the %s template opens the editor under its name',
    async (id, name) => {
      const { page, errors } = await freshPage();
      await createFromTemplate(page, name);
      const title = await page.title();
      expect(title.endsWith(' — Velto')).toBe(true);
      expect(title.startsWith('● ')).toBe(false);
      if (id !== 'empty') expect(title).toBe(`${expectedNames[id]} — Velto`);
      expect(await page.locator('.velto-menubar-name').textContent()).toBe(title.replace(' — Velto', ''));
      expect(errors).toEqual([]);
      await page.close();
    },
  );

  it('an edit marks the title, undo and redo follow the keyboard, saving locally clears the mark and the launcher lists it after a reload', async () => {
    const { page, errors } = await freshPage();
    await createFromTemplate(page, 'Platformer');
    await page.screenshot({ path: path.join(shotsDir, 'web-editor.png') });
    const name = (await page.title()).replace(' — Velto', '');
    await expect.poll(() => sceneTabs(page).count()).toBe(1);

    await page.getByRole('menuitem', { name: 'Scene' }).click();
    await page.getByRole('menuitem', { name: 'New scene' }).click();
    await expect.poll(() => sceneTabs(page).count()).toBe(2);
    expect(await page.title()).toBe(`● ${name} — Velto`);
    expect(await page.getByText('Unsaved changes').isVisible()).toBe(true);

    await page.keyboard.press('Control+z');
    await expect.poll(() => sceneTabs(page).count()).toBe(1);
    await page.keyboard.press('Control+Shift+z');
    await expect.poll(() => sceneTabs(page).count()).toBe(2);

    // While typing in a field the keys belong to the field.
    await page.getByRole('tab', { name: 'Console' }).click();
    const filter = page.getByLabel('Filter messages');
    await filter.fill('abc');
    await filter.press('Control+z');
    expect(await sceneTabs(page).count()).toBe(2);
    await filter.fill('');

    await page.keyboard.press('Control+s');
    await expect.poll(() => page.title()).toBe(`${name} — Velto`);
    await page.getByText('Project saved locally').waitFor();

    await page.reload();
    const entry = page.locator('button[title="Local workspace"]');
    await entry.waitFor();
    expect(await entry.textContent()).toContain(name);
    expect(await entry.textContent()).toContain('Local workspace');
    await page.screenshot({ path: path.join(shotsDir, 'web-launcher.png') });
    await entry.click();
    await page.waitForSelector('[data-testid="editor-shell"]');
    await expect.poll(() => sceneTabs(page).count()).toBe(2);
    expect(errors).toEqual([]);
    await page.close();
  });

  it('opens a chosen project file, naming an untitled project after the file, and exports it under a file name made from its name', async () => {
    const { page, errors } = await freshPage();
    const document = { ...createEmptyProject(), name: 'Untitled Game' };
    const chooser = page.waitForEvent('filechooser');
    await page.getByRole('button', { name: 'Open Project' }).click();
    await (await chooser).setFiles({ name: 'Forest Run.velto', mimeType: 'application/x-velto-project', buffer: Buffer.from(JSON.stringify(document)) });
    await page.waitForSelector('[data-testid="editor-shell"]');
    expect(await page.title()).toBe('Forest Run — Velto');

    const download = page.waitForEvent('download');
    await page.getByRole('menuitem', { name: 'File' }).click();
    await page.getByRole('menuitem', { name: 'Export project' }).click();
    expect((await download).suggestedFilename()).toBe('forest-run.velto');

    const broken = page.waitForEvent('filechooser');
    await page.getByRole('menuitem', { name: 'File' }).click();
    await page.getByRole('menuitem', { name: 'Import project' }).click();
    await (await broken).setFiles({ name: 'notes.velto', mimeType: 'application/json', buffer: Buffer.from('{"hello": 1}') });
    await page.getByRole('tab', { name: 'Console' }).click();
    await page.getByText('This file is not a valid Velto project').waitFor();
    expect(await page.title()).toBe('Forest Run — Velto');
    expect(errors).toEqual([]);
    await page.close();
  });

  it('the docks resize within their limits and the shortcut reference opens from the Window menu', async () => {
    const { page } = await freshPage();
    await createFromTemplate(page, 'Empty Project');
    const handle = page.getByRole('separator', { name: 'Resize left dock' });
    const box = (await handle.boundingBox())!;
    await page.mouse.move(box.x + 2, box.y + 200);
    await page.mouse.down();
    await page.mouse.move(box.x + 600, box.y + 200, { steps: 5 });
    await page.mouse.up();
    expect(await handle.getAttribute('aria-valuenow')).toBe('390');
    await handle.focus();
    await page.keyboard.press('ArrowLeft');
    expect(await handle.getAttribute('aria-valuenow')).toBe('380');

    await page.getByRole('menuitem', { name: 'Window' }).click();
    await page.getByRole('menuitem', { name: 'Keyboard Shortcuts' }).click();
    const dialog = page.getByRole('dialog', { name: 'Keyboard shortcuts' });
    await dialog.waitFor();
    expect(await dialog.textContent()).toContain('Command maps to Control on Windows and Linux.');
    await page.screenshot({ path: path.join(shotsDir, 'web-shortcuts.png') });
    await page.keyboard.press('Escape');
    await dialog.waitFor({ state: 'detached' });
    await page.close();
  });
});
