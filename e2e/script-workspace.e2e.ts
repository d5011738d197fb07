// The script workspace in a plain browser: quick open, completions from the engine's
// declarations, a type error in the problems list, saving with Ctrl+S, Vim motions, F1 on an
// API word, and the command palette running a menu command.
import path from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import { openEditorOnNewProject, SCREENSHOTS_DIR as shotsDir, type EditorWebSession } from './support/editorWeb';

let session: EditorWebSession;
let page: Page;
let errors: string[];

beforeAll(async () => {
  session = await openEditorOnNewProject(/Platformer/);
  ({ page, errors } = session);
});

afterAll(async () => {
  await session?.close();
});

const editor = () => page.locator('.velto-code-editor[data-pane="primary"]');
const problems = () => page.getByRole('region', { name: 'TypeScript problems' });

async function typeAtEnd(text: string): Promise<void> {
  await editor().locator('.view-lines').click();
  await page.keyboard.press('Control+End');
  await page.keyboard.press('Enter');
  await page.keyboard.type(text, { delay: 5 });
}

async function replaceLastLine(text: string): Promise<void> {
  await page.keyboard.press('Control+End');
  await page.keyboard.press('Home');
  await page.keyboard.press('Shift+End');
  await page.keyboard.type(text, { delay: 5 });
}

describe('script workspace', () => {
  it('quick open finds a script and opens it in the editor', async () => {
    await page.keyboard.press('Control+p');
    const dialog = page.getByRole('dialog', { name: 'Quick open script' });
    await dialog.getByPlaceholder('Search scripts by name').fill('platf');
    await expect(dialog.getByRole('option').allTextContents()).resolves.toEqual([expect.stringContaining('PlatformerController.ts')]);
    await page.keyboard.press('Enter');
    await editor().locator('.view-lines').waitFor({ timeout: 30000 });
    await expect(page.getByRole('tab', { name: /PlatformerController\.ts/ }).getAttribute('aria-selected')).resolves.toBe('true');
    await expect(page.getByText('scripts / PlatformerController.ts')).toBeTruthy();
  });

  it('offers engine members as completions and lists a type error until it is fixed', async () => {
    await typeAtEnd('Physics2D.rayc');
    const suggestions = page.locator('.suggest-widget .monaco-list-row');
    await suggestions.first().waitFor({ timeout: 30000 });
    expect((await suggestions.allTextContents()).join(' ')).toContain('raycast');
    await page.screenshot({ path: path.join(shotsDir, 'script-workspace-completion.png') });
    await page.keyboard.press('Escape');

    await replaceLastLine('export const wrong: number = "text";');
    await problems().getByText("Type 'string' is not assignable to type 'number'.").waitFor({ timeout: 30000 });
    await expect(page.getByRole('tab', { name: /PlatformerController\.ts/ }).getByTitle('Unsaved changes').count()).resolves.toBe(1);
    await page.screenshot({ path: path.join(shotsDir, 'script-workspace-problem.png') });

    await replaceLastLine('export const right: number = 1;');
    await problems().getByText('No TypeScript problems in open scripts.').waitFor({ timeout: 30000 });
  });

  it('saves with Ctrl+S once and says so on the console', async () => {
    await page.keyboard.press('Control+s');
    await page.getByRole('tab', { name: 'Console' }).click();
    const line = page.locator('.velto-console-message', { hasText: 'PlatformerController.ts saved and compiled' });
    await line.first().waitFor({ timeout: 30000 });
    await page.waitForTimeout(300);
    await expect(line.count()).resolves.toBe(1);
    await expect(page.getByRole('tab', { name: /PlatformerController\.ts/ }).getByTitle('Unsaved changes').count()).resolves.toBe(0);
    expect(await page.title()).not.toMatch(/^● /);
  });

  it('moves and edits with Vim motions while Vim mode is on', async () => {
    await page.getByRole('button', { name: 'VIM' }).click();
    await expect(page.getByText('Vim enabled')).toBeTruthy();
    await editor().locator('.view-lines').click();
    await page.keyboard.press('Escape');
    await page.keyboard.type('gg');
    await page.keyboard.type('x');
    // "x" at the top of the file turns the import into an unknown name.
    await problems().getByText("Cannot find name 'mport'.").waitFor({ timeout: 15000 });
    await page.screenshot({ path: path.join(shotsDir, 'script-workspace-vim.png') });
    await page.keyboard.type('u');
    await problems().getByText('No TypeScript problems in open scripts.').waitFor({ timeout: 15000 });
    await page.getByRole('button', { name: 'VIM' }).click();
    await expect(page.getByRole('status', { name: 'Vim mode status' }).isHidden()).resolves.toBe(true);
  });

  it('F1 on an API word opens its reference entry', async () => {
    await replaceLastLine('export const probe = Physics2D.raycast;');
    await page.keyboard.press('End');
    await page.keyboard.press('ArrowLeft');
    await page.keyboard.press('ArrowLeft');
    await page.keyboard.press('F1');
    const help = page.getByRole('dialog', { name: 'Scripting API' });
    await help.getByRole('heading', { name: 'Physics2D.raycast()' }).waitFor({ timeout: 15000 });
    await expect(help.getByText('Physics2D.raycast(origin: Vector2Like', { exact: false }).count()).resolves.toBeGreaterThan(0);
    await page.screenshot({ path: path.join(shotsDir, 'script-workspace-help.png') });
    await page.keyboard.press('Escape');
    await expect(help.count()).resolves.toBe(0);
  });

  it('the palette finds a menu command and runs it', async () => {
    await page.keyboard.press('Control+k');
    const palette = page.getByRole('dialog', { name: 'Command and API palette' });
    await palette.getByPlaceholder('Search commands and scripting APIs').fill('mac');
    await expect(palette.getByRole('listbox', { name: 'Commands' }).getByRole('option').first().textContent()).resolves.toContain('Build Project');
    await palette.getByPlaceholder('Search commands and scripting APIs').fill('keys');
    await page.screenshot({ path: path.join(shotsDir, 'script-workspace-palette.png') });
    await page.keyboard.press('Enter');
    await page.getByRole('dialog', { name: 'Keyboard shortcuts' }).waitFor({ timeout: 10000 });
    await page.getByRole('button', { name: 'Done' }).click();
  });

  it('creates a script from a template into the editor', async () => {
    await page.keyboard.press('Control+k');
    await page.getByPlaceholder('Search commands and scripting APIs').fill('Create TypeScript');
    await page.keyboard.press('Enter');
    const dialog = page.getByRole('dialog', { name: 'Create TypeScript Script' });
    await dialog.getByRole('option', { name: /Rotate Object/ }).click();
    await expect(dialog.getByLabel('Name').inputValue()).resolves.toBe('RotateObject');
    await expect(dialog.getByText('Creates scripts/RotateObject.ts')).toBeTruthy();
    await page.screenshot({ path: path.join(shotsDir, 'script-workspace-create.png') });
    await dialog.getByRole('button', { name: 'Create Script' }).click();
    await page.getByRole('tab', { name: /RotateObject\.ts/ }).waitFor();
    await expect(page.locator('.velto-console-message', { hasText: 'RotateObject.ts created' }).count()).resolves.toBe(1);
  });

  it('a script whose name needs escaping opens and keeps its diagnostics', async () => {
    await page.getByRole('tab', { name: 'Project / Assets' }).click();
    await page.getByRole('button', { name: 'Script', exact: true }).click();
    const dialog = page.getByRole('dialog', { name: 'Create TypeScript Script' });
    await dialog.getByLabel('Name').fill('Level #2? 100% ✓');
    await dialog.getByRole('button', { name: 'Create Script' }).click();
    await page.getByRole('tab', { name: /Level #2\? 100% ✓\.ts/ }).waitFor();
    await typeAtEnd('export const broken: string = 5;');
    await problems().getByText("Type 'number' is not assignable to type 'string'.").waitFor({ timeout: 30000 });
    await expect(problems().locator('.velto-problem-file').allTextContents()).resolves.toEqual(['Level #2? 100% ✓.ts']);
    expect(errors).toEqual([]);
  });
});
