// Driving a game page in headless Chromium: WebGL through SwiftShader, waiting
// for the game to run, and reading pixels straight from the game canvas.
import { mkdtemp, readFile, rm, writeFile } from 'node:fs/promises';
import { existsSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { execFileSync } from 'node:child_process';
import type { Page } from 'playwright-core';

/** SwiftShader gives the headless browser a real WebGL 2 context. */
export const WEBGL_ARGS = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist'];

const REPO = path.resolve(path.dirname(new URL(import.meta.url).pathname), '../..');
export const RUNTIME_TEMPLATE = path.join(REPO, 'dist-runtime');

/** The runtime template, built here when the suite runs without a prior `npm run build`. */
export function ensureRuntimeTemplate(): string {
  if (!existsSync(path.join(RUNTIME_TEMPLATE, 'index.html'))) {
    execFileSync('npx', ['vite', 'build', '--config', 'vite.runtime.config.ts'], { cwd: REPO, stdio: 'inherit' });
  }
  return RUNTIME_TEMPLATE;
}

const BUILDER = path.join(REPO, 'tools', 'builder', 'run-builder-sidecar.mjs');

/**
 * A web build made by the real builder sidecar from the runtime template: the
 * standalone page with the project, its build configuration and asset files.
 */
export async function stageWebBuild(project: unknown, options: Record<string, unknown>): Promise<{ dir: string; remove(): Promise<void> }> {
  const work = await mkdtemp(path.join(tmpdir(), 'velto-render-'));
  const requestPath = path.join(work, 'request.json');
  const resultPath = path.join(work, 'result.json');
  await writeFile(requestPath, JSON.stringify({ project, options: { ...options, outputDirectory: path.join(work, 'out') } }));
  try {
    execFileSync(process.execPath, [BUILDER, requestPath, resultPath, ensureRuntimeTemplate()], { stdio: ['ignore', 'ignore', 'pipe'] });
  } catch (error) {
    const stderr = (error as { stderr?: Buffer }).stderr?.toString().trim();
    throw new Error(`the web build failed: ${stderr || String(error)}`);
  }
  const result = JSON.parse(await readFile(resultPath, 'utf8')) as { outputPath: string };
  return { dir: result.outputPath, remove: () => rm(work, { recursive: true, force: true }) };
}

/** Waits until the status line is hidden (the game runs) or shows an error. */
export async function waitForGameRunning(page: Page, timeout = 30000): Promise<void> {
  await page.waitForFunction(
    () => {
      const status = document.getElementById('game-status');
      return !!status && (status.hidden || status.dataset.level === 'error');
    },
    undefined,
    { timeout },
  );
  const error = await page.evaluate(() => {
    const status = document.getElementById('game-status');
    return status && !status.hidden ? status.textContent : null;
  });
  if (error) throw new Error(`The game did not start: ${error}`);
}

export interface CanvasPixels {
  width: number;
  height: number;
  data: number[];
}

/**
 * The game canvas's drawing buffer, copied inside an animation frame callback
 * that runs after the renderer's own (so the buffer still holds the frame).
 */
export async function readCanvasPixels(page: Page): Promise<CanvasPixels> {
  return page.evaluate(
    () =>
      new Promise<CanvasPixels>((resolve, reject) => {
        // Two frames: the first lets a pending render land, the second reads it.
        requestAnimationFrame(() =>
          requestAnimationFrame(() => {
            const canvas = document.getElementById('game-canvas') as HTMLCanvasElement | null;
            if (!canvas) return reject(new Error('no game canvas'));
            const copy = document.createElement('canvas');
            copy.width = canvas.width;
            copy.height = canvas.height;
            const context = copy.getContext('2d');
            if (!context) return reject(new Error('no 2d context'));
            context.drawImage(canvas, 0, 0);
            const image = context.getImageData(0, 0, copy.width, copy.height);
            resolve({ width: copy.width, height: copy.height, data: Array.from(image.data) });
          }),
        );
      }),
  );
}

export function pixelAt(pixels: CanvasPixels, x: number, y: number): [number, number, number, number] {
  const i = (Math.round(y) * pixels.width + Math.round(x)) * 4;
  return [pixels.data[i], pixels.data[i + 1], pixels.data[i + 2], pixels.data[i + 3]];
}

/** Columns of one pixel row band whose alpha is above the threshold: first and last, or null when none. */
export function litExtent(pixels: CanvasPixels, top: number, bottom: number, left = 0, right = pixels.width - 1): { first: number; last: number } | null {
  let first = -1;
  let last = -1;
  for (let x = left; x <= right; x += 1) {
    for (let y = top; y <= bottom; y += 1) {
      if (pixelAt(pixels, x, y)[3] > 128) {
        if (first < 0) first = x;
        last = x;
        break;
      }
    }
  }
  return first < 0 ? null : { first, last };
}
