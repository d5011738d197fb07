// The asset browser's figures in the real built editor page: importing 200 PNG files of
// 256 × 256 through the file picker (decode, thumbnails and records) against the page decoding
// the same files by itself, with the longest main-thread task; and scrolling a 2,000-asset
// collection, frame by frame, against the same page's idle frames.
import { existsSync } from 'node:fs';
import path from 'node:path';
import { deflateSync } from 'node:zlib';
import type { Browser, Page } from 'playwright-core';
import { LOCAL_WORKSPACE_KEY } from '../../src/engine/project/ProjectStorage';
import { createEmptyProject } from '../../src/engine/project/templates';
import { bytesToDataUrl } from '../../src/engine/assets/dataUrl';
import type { AssetData } from '../../src/shared/types';
import { launchChromium, startStaticServer } from '../../e2e/support/web';

const repo = path.resolve(path.dirname(new URL(import.meta.url).pathname), '..', '..');
const IMPORT_FILES = 200;
const SCROLL_ASSETS = 2000;

const CRC_TABLE = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; k += 1) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});
function crc32(buffer: Buffer): number {
  let crc = 0xffffffff;
  for (const byte of buffer) crc = CRC_TABLE[(crc ^ byte) & 0xff] ^ (crc >>> 8);
  return (crc ^ 0xffffffff) >>> 0;
}
function chunk(type: string, data: Buffer): Buffer {
  const body = Buffer.concat([Buffer.from(type, 'ascii'), data]);
  const length = Buffer.alloc(4);
  length.writeUInt32BE(data.length);
  const crc = Buffer.alloc(4);
  crc.writeUInt32BE(crc32(body));
  return Buffer.concat([length, body, crc]);
}

/** A 256 × 256 RGBA picture with a gradient and a per-file tint, so every file is distinct. */
function picture(seed: number, size = 256): Buffer {
  const rows = Buffer.alloc((size * 4 + 1) * size);
  for (let y = 0; y < size; y += 1) {
    const at = y * (size * 4 + 1);
    for (let x = 0; x < size; x += 1) {
      const i = at + 1 + x * 4;
      rows[i] = (x + seed * 7) & 255;
      rows[i + 1] = (y + seed * 13) & 255;
      rows[i + 2] = ((x ^ y) + seed) & 255;
      rows[i + 3] = 255;
    }
  }
  const header = Buffer.alloc(13);
  header.writeUInt32BE(size, 0);
  header.writeUInt32BE(size, 4);
  header[8] = 8;
  header[9] = 6;
  return Buffer.concat([Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]), chunk('IHDR', header), chunk('IDAT', deflateSync(rows)), chunk('IEND', Buffer.alloc(0))]);
}

const median = (values: number[]) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)] ?? 0;
const percentile = (values: number[], p: number) => [...values].sort((a, b) => a - b)[Math.min(values.length - 1, Math.floor(values.length * p))] ?? 0;
const report = (ok: boolean, text: string) => console.log(ok ? text : `FAIL ${text}`);

async function newProjectInEditor(page: Page, url: string): Promise<void> {
  await page.goto(url);
  await page.evaluate(() => localStorage.clear());
  await page.reload();
  await page.getByRole('button', { name: 'New Project' }).click();
  await page.getByRole('option', { name: /Empty Project/ }).click();
  await page.getByRole('button', { name: 'Create' }).click();
  await page.waitForSelector('[data-testid="asset-import-input"]', { state: 'attached' });
}

async function importFigures(browser: Browser, url: string): Promise<void> {
  const files = Array.from({ length: IMPORT_FILES }, (_, index) => ({ name: `picture_${index}.png`, mimeType: 'image/png', buffer: picture(index) }));
  const page = await browser.newPage({ viewport: { width: 1440, height: 900 } });
  await newProjectInEditor(page, url);
  // Baseline: the same page decoding the same files itself, through createImageBitmap.
  const baselineMs = (await page.evaluate(`(async (pictures) => {
    const blobs = await Promise.all(pictures.map(async (text) => (await fetch('data:image/png;base64,' + text)).blob()));
    const start = performance.now();
    await Promise.all(blobs.map(async (blob) => (await createImageBitmap(blob)).close()));
    return performance.now() - start;
  })(${JSON.stringify(files.map((file) => file.buffer.toString('base64')))})`)) as number;
  // Timed inside the page from the file input's change event, so handing the files to the page
  // (the test driver's own work) is not counted; long tasks are those that start after it.
  await page.evaluate(`(() => {
    const state = { changedAt: 0, tasks: [] };
    window.__importBench = state;
    document.querySelector('[data-testid="asset-import-input"]').addEventListener('change', () => { state.changedAt = performance.now(); }, { capture: true });
    new PerformanceObserver((list) => list.getEntries().forEach((entry) => state.tasks.push({ start: entry.startTime, duration: entry.duration }))).observe({ type: 'longtask' });
  })()`);
  await page.getByTestId('asset-import-input').setInputFiles(files);
  // The records arrive in one change; the import is done when the thumbnails in view have drawn.
  const figures = await page.evaluate(`new Promise((resolve) => {
    const done = () => {
      const images = [...document.querySelectorAll('[role="listbox"][aria-label="Assets"] img')];
      if (images.length > 0 && images.every((image) => image.complete && image.naturalWidth > 0)) {
        const state = window.__importBench;
        const longest = state.tasks.filter((task) => task.start >= state.changedAt).reduce((most, task) => Math.max(most, task.duration), 0);
        resolve({ totalMs: performance.now() - state.changedAt, longest });
      } else requestAnimationFrame(done);
    };
    requestAnimationFrame(done);
  })`) as { totalMs: number; longest: number };
  const totalMs = figures.totalMs;
  const longest = figures.longest;
  console.log(`Asset browser in the built editor page (dist), headless Chromium; ${IMPORT_FILES} PNG files of 256 × 256`);
  report(totalMs <= 3000, `import of ${IMPORT_FILES} pictures through the file picker (decode + records + thumbnails shown): ${totalMs.toFixed(0)} ms (target at most 3000 ms); the page decoding the same files alone: ${baselineMs.toFixed(0)} ms, ratio ${(totalMs / Math.max(1, baselineMs)).toFixed(2)}`);
  report(longest <= 100, `longest main-thread task during the import: ${longest.toFixed(0)} ms (target at most 100 ms)`);
  await page.close();
}

async function scrollFigures(browser: Browser, url: string): Promise<void> {
  const project = createEmptyProject();
  project.name = 'Scroll Bench';
  const tiny = bytesToDataUrl(picture(1, 8), 'image/png');
  project.assets = Array.from({ length: SCROLL_ASSETS }, (_, index): AssetData => ({
    id: `asset_bench_${index}`,
    name: `sprite_${String(index).padStart(4, '0')}.png`,
    type: 'image',
    mimeType: 'image/png',
    src: tiny,
    size: 300,
    width: 8,
    height: 8,
  }));
  const page = await browser.newPage({ viewport: { width: 1440, height: 900 } });
  await page.goto(url);
  await page.evaluate(({ key, text }) => {
    localStorage.clear();
    localStorage.setItem(key, text);
  }, { key: LOCAL_WORKSPACE_KEY, text: JSON.stringify(project) });
  await page.reload();
  await page.locator('button[title="Local workspace"]').click();
  const collection = page.getByRole('listbox', { name: 'Assets' });
  await collection.waitFor();
  // Written as page source: the driver must not rewrite functions that run in the page.
  const frames = (await page.evaluate(`(async () => {
    const element = document.querySelector('[role="listbox"][aria-label="Assets"]');
    const sample = (count, step) => new Promise((resolve) => {
      const times = [];
      let last = performance.now();
      let left = count;
      const tick = (now) => {
        times.push(now - last);
        last = now;
        if (step) element.scrollTop += step;
        if ((left -= 1) > 0) requestAnimationFrame(tick);
        else resolve(times.slice(1));
      };
      requestAnimationFrame(tick);
    });
    const idle = await sample(90, 0);
    const scrolling = await sample(240, 60);
    return { idle, scrolling, rendered: element.querySelectorAll('[role="option"]').length, scrollTop: element.scrollTop };
  })()`)) as { idle: number[]; scrolling: number[]; rendered: number; scrollTop: number };
  const overShare = (times: number[]) => times.filter((value) => value > 1000 / 50).length / times.length;
  const over = overShare(frames.scrolling);
  console.log(`${SCROLL_ASSETS}-asset collection scrolled by 60 px a frame for 240 frames (${frames.rendered} items in the page at the end, scrolled to ${frames.scrollTop.toFixed(0)} px)`);
  report(
    median(frames.scrolling) <= 1000 / 55 && over <= 0.05,
    `scrolling frame time: median ${median(frames.scrolling).toFixed(1)} ms, p95 ${percentile(frames.scrolling, 0.95).toFixed(1)} ms, ${(over * 100).toFixed(1)} % of frames over 20 ms (target 60 fps); idle frames of the same page: median ${median(frames.idle).toFixed(1)} ms, p95 ${percentile(frames.idle, 0.95).toFixed(1)} ms, ${(overShare(frames.idle) * 100).toFixed(1)} % over 20 ms; ratio of medians ${(median(frames.scrolling) / Math.max(0.1, median(frames.idle))).toFixed(2)}`,
  );
  await page.close();
}

export async function runAssetBrowserBench(): Promise<void> {
  const dist = path.join(repo, 'dist');
  if (!existsSync(path.join(dist, 'index.html'))) throw new Error('dist/index.html is missing: build the page first (npm run build)');
  const server = await startStaticServer(dist);
  const browser = await launchChromium();
  try {
    await importFigures(browser, `${server.url}index.html`);
    await scrollFigures(browser, `${server.url}index.html`);
  } finally {
    await browser.close();
    await server.close();
  }
}
