// Builds the store benchmark page and times the editor's own built page in
// headless Chromium: field edits, undo and redo on a 5,000-entity project
// against a bare store doing the same path copy, memory over a 1,000-edit
// session, and how soon the launcher shows after the page loads.
import { existsSync } from 'node:fs';
import { mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { build } from 'vite';
import type { Browser } from 'playwright-core';
import { launchChromium, startStaticServer } from '../../e2e/support/web';
import { runAssetBrowserBench } from './assetBrowser';
import { runSceneToolsBench } from './sceneTools';
import { runScriptWorkspaceBench } from './scriptWorkspace';
import { runTimelineBench } from './timeline';

const here = path.dirname(new URL(import.meta.url).pathname);
const repo = path.resolve(here, '..', '..');

interface Timing {
  coldMs: number;
  medianMs: number;
  p95Ms: number;
}

interface StoreResults {
  editor: { edit: Timing; undo: Timing; redo: Timing };
  bare: Timing;
  memory: { documentBytes: number; growthBytes: number; documentJsonBytes: number };
}

const fmt = (t: Timing) => `cold ${t.coldMs.toFixed(3)} ms, warm median ${t.medianMs.toFixed(3)} ms, p95 ${t.p95Ms.toFixed(3)} ms`;

function verdict(value: number, limit: number): string {
  return value <= limit ? 'ok' : 'FAIL';
}

function line(label: string, ok: string, text: string): void {
  console.log(ok === 'FAIL' ? `FAIL ${label}: ${text}` : `${label}: ${text}`);
}

async function storeFigures(browser: Browser): Promise<void> {
  const outDir = await mkdtemp(path.join(tmpdir(), 'velto-editor-bench-'));
  try {
    await build({ root: path.join(here, 'page'), base: './', logLevel: 'error', build: { outDir, emptyOutDir: true, target: 'chrome102' } });
    const server = await startStaticServer(outDir);
    try {
      const page = await browser.newPage();
      await page.goto(server.url);
      await page.waitForFunction(() => 'runEditorBenchmark' in window);
      const results = (await page.evaluate(() => (window as unknown as { runEditorBenchmark(): Promise<unknown> }).runEditorBenchmark())) as StoreResults;
      const { editor, bare, memory } = results;
      console.log('Editor store, 5,000-entity project, 24 selector subscribers, headless Chromium');
      line('inspector-style field edit (store update + subscribers)', verdict(editor.edit.medianMs, 2), `${fmt(editor.edit)} (target median at most 2 ms)`);
      console.log(`bare store, same path copy and subscribers: ${fmt(bare)}; ratio of medians ${(editor.edit.medianMs / bare.medianMs).toFixed(2)}`);
      line('undo', verdict(editor.undo.medianMs, 5), `${fmt(editor.undo)} (target median at most 5 ms); ratio to the bare edit ${(editor.undo.medianMs / bare.medianMs).toFixed(2)}`);
      line('redo', verdict(editor.redo.medianMs, 5), `${fmt(editor.redo)} (target median at most 5 ms); ratio to the bare edit ${(editor.redo.medianMs / bare.medianMs).toFixed(2)}`);
      const ratio = memory.growthBytes / memory.documentBytes;
      line(
        '1,000-edit session memory growth',
        verdict(ratio, 2),
        `${(memory.growthBytes / 1048576).toFixed(2)} MB for a document of ${(memory.documentBytes / 1048576).toFixed(2)} MB in the heap (${(memory.documentJsonBytes / 1048576).toFixed(2)} MB as JSON): ${ratio.toFixed(2)}× (target at most 2×)`,
      );
      await page.close();
    } finally {
      await server.close();
    }
  } finally {
    await rm(outDir, { recursive: true, force: true });
  }
}

async function launcherFigures(browser: Browser): Promise<void> {
  const dist = path.join(repo, 'dist');
  if (!existsSync(path.join(dist, 'index.html'))) throw new Error('dist/index.html is missing: build the page first (npm run build)');
  const server = await startStaticServer(dist);
  try {
    const page = await browser.newPage({ viewport: { width: 1440, height: 900 } });
    const times: { shown: number; loaded: number }[] = [];
    for (let round = 0; round < 6; round += 1) {
      if (round === 0) await page.goto(`${server.url}index.html`);
      else await page.reload();
      await page.waitForFunction(() => performance.getEntriesByName('velto:launcher-shown').length > 0, null, { timeout: 15000 });
      times.push(
        await page.evaluate(() => {
          const shown = performance.getEntriesByName('velto:launcher-shown')[0].startTime;
          const navigation = performance.getEntriesByType('navigation')[0] as PerformanceNavigationTiming;
          return { shown, loaded: navigation.domContentLoadedEventEnd };
        }),
      );
    }
    const warm = times.slice(1).map((time) => time.shown).sort((a, b) => a - b);
    const warmLoaded = times.slice(1).map((time) => time.loaded).sort((a, b) => a - b);
    const median = warm[Math.floor(warm.length / 2)];
    const loadedMedian = warmLoaded[Math.floor(warmLoaded.length / 2)];
    console.log('Editor page (dist), headless Chromium, served from 127.0.0.1');
    line(
      'launcher shown after navigation start',
      verdict(Math.max(times[0].shown, median), 1000),
      `cold ${times[0].shown.toFixed(0)} ms, warm median ${median.toFixed(0)} ms (target at most 1000 ms); the page's own DOMContentLoaded: cold ${times[0].loaded.toFixed(0)} ms, warm ${loadedMedian.toFixed(0)} ms, ratio ${(median / loadedMedian).toFixed(2)}`,
    );
    await page.close();
  } finally {
    await server.close();
  }
}

async function main(): Promise<void> {
  const browser = await launchChromium({ extraArgs: ['--enable-precise-memory-info', '--js-flags=--expose-gc'] });
  try {
    await storeFigures(browser);
    await launcherFigures(browser);
  } finally {
    await browser.close();
  }
  // The scene view's section runs in its own browser with WebGL.
  await runSceneToolsBench();
  await runAssetBrowserBench();
  await runScriptWorkspaceBench();
  await runTimelineBench();
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
