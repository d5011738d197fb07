// The built editor page (dist) in Chromium with WebGL, opened on a new project from a template or
// on a given document: the start every web test of the editor's panels shares.
import { existsSync, mkdirSync } from 'node:fs';
import path from 'node:path';
import type { Browser, Page } from 'playwright-core';
import { LOCAL_WORKSPACE_KEY } from '../../src/engine/project/ProjectStorage';
import type { ProjectData } from '../../src/shared/types';
import { WEBGL_ARGS } from '../render-support/page';
import { launchChromium, startStaticServer, type StaticServer } from './web';

export const SCREENSHOTS_DIR = path.resolve('build/e2e-screenshots');

export interface EditorWebSession {
  server: StaticServer;
  browser: Browser;
  page: Page;
  /** Uncaught errors of the page. */
  errors: string[];
  close(): Promise<void>;
}

/** The built page served and open in Chromium on a cleared local storage, at the launcher. */
async function openLauncher(): Promise<EditorWebSession> {
  const distDir = path.resolve(process.env.VELTO_WEB_DIST ?? 'dist');
  if (!existsSync(path.join(distDir, 'index.html'))) throw new Error(`${distDir}/index.html is missing: build the page first (npm run build)`);
  mkdirSync(SCREENSHOTS_DIR, { recursive: true });
  const server = await startStaticServer(distDir);
  const browser = await launchChromium({ extraArgs: WEBGL_ARGS });
  const page = await browser.newPage({ viewport: { width: 1440, height: 900 } });
  const errors: string[] = [];
  page.on('pageerror', (error) => errors.push(error.message));
  await page.goto(`${server.url}index.html`);
  await page.evaluate(() => localStorage.clear());
  await page.reload();
  return {
    server,
    browser,
    page,
    errors,
    close: async () => {
      await browser.close();
      await server.close();
    },
  };
}

async function waitForSceneView(page: Page): Promise<void> {
  await page.waitForSelector('[data-testid="scene-canvas"]');
  await page.getByRole('status').filter({ hasText: 'Loading scene view' }).waitFor({ state: 'detached' });
}

/** Opens the launcher on a cleared local workspace and creates a project from a template (the empty one by default). */
export async function openEditorOnNewProject(template: RegExp = /Empty Project/): Promise<EditorWebSession> {
  const session = await openLauncher();
  const { page } = session;
  await page.getByRole('button', { name: 'New Project' }).click();
  await page.getByRole('option', { name: template }).click();
  await page.getByRole('button', { name: 'Create' }).click();
  await waitForSceneView(page);
  return session;
}

/** Puts the document into the local workspace and opens it from the launcher, as a project saved earlier. */
export async function openEditorOnProject(project: ProjectData): Promise<EditorWebSession> {
  const session = await openLauncher();
  const { page } = session;
  await page.evaluate(({ key, text }) => localStorage.setItem(key, text), { key: LOCAL_WORKSPACE_KEY, text: JSON.stringify(project) });
  await page.reload();
  await page.locator('button[title="Local workspace"]').click();
  await waitForSceneView(page);
  return session;
}

/** Saves to the local workspace with Ctrl+S (the browser's save) and reads the stored document back. */
export async function saveToLocalWorkspace(page: Page): Promise<ProjectData> {
  await page.keyboard.press('Control+s');
  await page.waitForFunction(() => !document.title.startsWith('● '));
  const text = await page.evaluate((key) => localStorage.getItem(key), LOCAL_WORKSPACE_KEY);
  if (!text) throw new Error('nothing was saved to the local workspace');
  return JSON.parse(text) as ProjectData;
}
