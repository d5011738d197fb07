// Builds the audio harness page and opens it in a headless Chromium with the given autoplay policy.
import { mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { build } from 'vite';
import type { Browser, Page } from 'playwright-core';
import { launchChromium, startStaticServer, type StaticServer } from '../support/web';

const here = path.dirname(new URL(import.meta.url).pathname);

export interface AudioHarnessPage {
  page: Page;
  errors: string[];
  /** The page's console lines, from before it loaded. */
  lines: string[];
  close(): Promise<void>;
}

export async function buildAudioHarness(): Promise<{ server: StaticServer; remove(): Promise<void> }> {
  const outDir = await mkdtemp(path.join(tmpdir(), 'velto-audio-harness-'));
  await build({ root: path.join(here, 'harness'), base: './', logLevel: 'error', build: { outDir, emptyOutDir: true, target: 'chrome102', minify: false } });
  const server = await startStaticServer(outDir);
  return {
    server,
    remove: async () => {
      await server.close();
      await rm(outDir, { recursive: true, force: true });
    },
  };
}

export interface Autostart {
  project: unknown;
  /** A sound the page tries to play itself before the game starts. */
  probe: string;
}

export async function openAudioHarness(
  url: string,
  autoplayPolicy: 'no-user-gesture-required' | 'document-user-activation-required',
  autostart?: Autostart,
): Promise<AudioHarnessPage> {
  const browser: Browser = await launchChromium({ extraArgs: [`--autoplay-policy=${autoplayPolicy}`] });
  const page = await browser.newPage();
  const errors: string[] = [];
  const lines: string[] = [];
  page.on('pageerror', (error) => errors.push(error.message));
  page.on('console', (message) => lines.push(message.text()));
  if (autostart) await page.addInitScript((value) => Object.assign(window, { veltoAutostart: value }), autostart);
  await page.goto(url);
  await page.waitForFunction(() => 'harness' in window);
  return { page, errors, lines, close: () => browser.close() };
}
