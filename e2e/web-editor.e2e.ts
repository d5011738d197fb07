// The built page in a plain browser: the editor boots without a desktop bridge,
// keeps quiet in the console, and leaves the script compiler unloaded.
import { existsSync } from 'node:fs';
import { request } from 'node:http';
import path from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { Browser, Page } from 'playwright-core';
import { launchChromium, startStaticServer, type StaticServer } from './support/web';
import { createStarterProject } from '../src/engine/project/templates';
import { LOCAL_WORKSPACE_KEY } from '../src/engine/project/ProjectStorage';

const distDir = path.resolve(process.env.VELTO_WEB_DIST ?? 'dist');

let server: StaticServer;
let browser: Browser;

beforeAll(async () => {
  if (!existsSync(path.join(distDir, 'index.html'))) {
    throw new Error(`${distDir}/index.html is missing: build the page first (npm run build)`);
  }
  server = await startStaticServer(distDir);
  browser = await launchChromium();
});

afterAll(async () => {
  await browser?.close();
  await server?.close();
});

interface PageLog {
  errors: string[];
  requests: string[];
}

async function openPage(query = ''): Promise<{ page: Page; log: PageLog }> {
  const page = await browser.newPage();
  const log: PageLog = { errors: [], requests: [] };
  page.on('console', (message) => {
    // The browser asks for a favicon on its own; the page never links one.
    if (message.type() === 'error' && !message.location().url.endsWith('/favicon.ico')) log.errors.push(message.text());
  });
  page.on('pageerror', (error) => log.errors.push(error.message));
  page.on('request', (entry) => log.requests.push(entry.url()));
  await page.goto(`${server.url}index.html${query}`);
  return { page, log };
}

function rawStatus(urlPath: string): Promise<number> {
  return new Promise((resolve, reject) => {
    const call = request({ host: '127.0.0.1', port: server.port, path: urlPath }, (response) => {
      response.resume();
      resolve(response.statusCode ?? 0);
    });
    call.on('error', reject);
    call.end();
  });
}

describe('web editor', () => {
  it('boots the editor role without a bridge onto the launcher and logs no console errors', async () => {
    const { page, log } = await openPage();
    await page.waitForSelector('[data-testid="project-launcher"]', { timeout: 15000 });
    expect(await page.title()).toBe('Velto');
    expect(await page.evaluate(() => typeof window.veltoDesktop)).toBe('undefined');
    expect(await page.getByRole('heading', { name: 'Bring your next 2D world to life.' }).isVisible()).toBe(true);
    expect(await page.getAttribute('meta[name="theme-color"]', 'content')).toBe('#111412');
    // Give late module loads and effects a moment to complain.
    await page.waitForTimeout(500);
    expect(log.errors).toEqual([]);
    expect(log.requests.filter((url) => /typescript/i.test(url))).toEqual([]);
    await page.close();
  });

  it('lists a stored local workspace on the launcher with its drawn thumbnail and opens it', async () => {
    const { page, log } = await openPage();
    const project = createStarterProject();
    await page.evaluate(([key, text]) => localStorage.setItem(key, text), [LOCAL_WORKSPACE_KEY, JSON.stringify(project)]);
    await page.reload();
    const entry = await page.waitForSelector('button[title="Local workspace"]', { timeout: 15000 });
    expect(await entry.textContent()).toContain(project.name);
    expect(await entry.$('canvas.velto-thumbnail')).not.toBeNull();
    await entry.click();
    await page.waitForSelector('[data-testid="editor-shell"]');
    expect(await page.title()).toBe(`${project.name} — Velto`);
    await page.getByRole('tab', { name: 'Console' }).click();
    await page.getByText('Project opened from local storage').waitFor();
    expect(log.errors).toEqual([]);
    await page.evaluate((key) => localStorage.removeItem(key), LOCAL_WORKSPACE_KEY);
    await page.close();
  });

  it('writes uncaught errors and rejections into the editor console', async () => {
    const { page } = await openPage();
    await page.getByRole('button', { name: 'New Project' }).click();
    await page.getByRole('option', { name: /Empty Project/ }).dblclick();
    await page.waitForSelector('[data-testid="editor-shell"]');
    await page.getByRole('tab', { name: 'Console' }).click();
    await page.evaluate(() => {
      setTimeout(() => {
        throw new Error('late failure');
      }, 0);
      void Promise.reject(new Error('lost promise'));
    });
    await page.waitForSelector('.velto-console-error >> nth=1');
    const lines = await page.$$eval('.velto-console-error', (items) =>
      items.map((item) => `${item.querySelector('.velto-console-source')?.textContent} ${item.querySelector('.velto-console-message')?.textContent}`),
    );
    expect(lines).toEqual(expect.arrayContaining(['Editor late failure', 'Editor lost promise']));
    await page.close();
  });

  it('the preview query parameter boots the game preview instead of the editor', async () => {
    const { page } = await openPage('?velto-preview=1');
    await page.waitForSelector('#game-canvas', { timeout: 15000 });
    expect(await page.$('[data-testid="editor-shell"]')).toBeNull();
    expect(await page.$('[data-testid="project-launcher"]')).toBeNull();
    await page.close();
  });

  it.each(['/../package.json', '/%2e%2e/%2e%2e/etc/passwd', '/missing.js'])('the test server refuses %s', async (urlPath) => {
    expect([403, 404]).toContain(await rawStatus(urlPath));
  });
});
