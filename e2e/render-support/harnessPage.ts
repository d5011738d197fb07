// Builds the renderer harness page and opens it in a headless Chromium with WebGL.
import { mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { build } from 'vite';
import type { Browser, Page } from 'playwright-core';
import { launchChromium, startStaticServer, type StaticServer } from '../support/web';
import { WEBGL_ARGS } from './page';

const here = path.dirname(new URL(import.meta.url).pathname);

export interface HarnessPage {
  page: Page;
  errors: string[];
  close(): Promise<void>;
}

export async function openRendererHarness(): Promise<HarnessPage> {
  const outDir = await mkdtemp(path.join(tmpdir(), 'velto-render-harness-'));
  await build({ root: path.join(here, 'harness'), base: './', logLevel: 'error', build: { outDir, emptyOutDir: true, target: 'chrome102', minify: false } });
  const server: StaticServer = await startStaticServer(outDir);
  const browser: Browser = await launchChromium({ extraArgs: WEBGL_ARGS });
  const page = await browser.newPage();
  const errors: string[] = [];
  page.on('pageerror', (error) => errors.push(error.message));
  await page.goto(server.url);
  await page.waitForFunction(() => 'harness' in window);
  return {
    page,
    errors,
    close: async () => {
      await browser.close();
      await server.close();
      await rm(outDir, { recursive: true, force: true });
    },
  };
}
