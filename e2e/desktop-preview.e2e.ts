// The game preview window of the real desktop host: the editor page opens it
// with a fixture project, the preview page plays the game (checked on a
// screenshot taken over the DevTools protocol and on the canvas's own pixels),
// opening it again with another project reloads the same window, and pausing
// holds the picture still until it resumes. A copy of
// the executable with a game folder beside it starts straight into that game.
import { copyFile, mkdir, mkdtemp, rm, writeFile } from 'node:fs/promises';
import os from 'node:os';
import path from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { createParticleEmitter, createSpriteRenderer, vec } from '../src/engine/components/factories';
import type { ProjectData } from '../src/shared/types';
import {
  EDITOR_URL,
  PREVIEW_URL,
  startDesktopHost,
  startXvfb,
  veltoExecutable,
  waitFor,
  type DesktopHost,
  type PageSession,
  type XvfbDisplay,
} from './support/desktop-host';
import { fixtureEntity, fixtureProject, SCREEN } from './render-support/fixtures';
import { decodePng, type DecodedImage } from './render-support/png';

type Rgb = [number, number, number];

function blocksProject(name: string, left: string, right: string): ProjectData {
  const block = (tint: string) => ({ ...createSpriteRenderer(null, vec(100, 100)), tint });
  const project = fixtureProject(name, [fixtureEntity('left', vec(-80, 0), [block(left)]), fixtureEntity('right', vec(80, 0), [block(right)])]);
  project.settings.backgroundColor = '#101010';
  return project;
}

function colorAt(image: DecodedImage, x: number, y: number): Rgb {
  const i = (Math.round(y) * image.width + Math.round(x)) * 4;
  return [image.data[i], image.data[i + 1], image.data[i + 2]];
}

function near(actual: Rgb, expected: Rgb, tolerance = 12): boolean {
  return actual.every((value, i) => Math.abs(value - expected[i]) <= tolerance);
}

let display: XvfbDisplay;
let host: DesktopHost;
let editor: PageSession;
let preview: PageSession | null = null;

async function previewTargets() {
  return (await host.pages()).filter((target) => target.url.startsWith(PREVIEW_URL));
}

/** The game page is running its game: the status line is hidden and the title set. */
async function waitForPreviewGame(session: PageSession, title: string): Promise<void> {
  await waitFor(
    `the preview to play "${title}"`,
    async () => {
      const state = await session.evaluate<{ hidden: boolean; level: string; text: string; title: string } | null>(
        `(() => { const s = document.getElementById('game-status'); return s ? { hidden: s.hidden, level: s.dataset.level, text: s.textContent, title: document.title } : null; })()`,
      );
      if (state?.level === 'error' && !state.hidden) throw new Error(`preview failed: ${state.text}`);
      return state?.hidden === true && state.title === title;
    },
    40000,
  );
}

/** The screenshot scaled to page pixels, with the canvas's place on the page. */
async function screenshotOfCanvas(session: PageSession) {
  const { data } = await session.client.Page.captureScreenshot({ format: 'png' });
  const image = decodePng(Buffer.from(data, 'base64'));
  const rect = await session.evaluate<{ left: number; top: number; width: number; height: number; innerWidth: number }>(
    `(() => { const r = document.getElementById('game-canvas').getBoundingClientRect(); return { left: r.left, top: r.top, width: r.width, height: r.height, innerWidth: window.innerWidth }; })()`,
  );
  const density = image.width / rect.innerWidth;
  // The canvas keeps the game's aspect ratio inside its box (object-fit: contain).
  const scale = Math.min(rect.width / SCREEN.width, rect.height / SCREEN.height);
  const offsetX = rect.left + (rect.width - SCREEN.width * scale) / 2;
  const offsetY = rect.top + (rect.height - SCREEN.height * scale) / 2;
  return (worldX: number, worldY: number): Rgb =>
    colorAt(image, (offsetX + (worldX + SCREEN.width / 2) * scale) * density, (offsetY + (worldY + SCREEN.height / 2) * scale) * density);
}

/** A digest of the whole drawing buffer, to tell whether frames are still being drawn. */
async function canvasDigest(session: PageSession): Promise<string> {
  return session.evaluate<string>(`new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(() => {
    const canvas = document.getElementById('game-canvas');
    const copy = document.createElement('canvas');
    copy.width = canvas.width; copy.height = canvas.height;
    const context = copy.getContext('2d');
    context.drawImage(canvas, 0, 0);
    const data = context.getImageData(0, 0, copy.width, copy.height).data;
    let hash = 0;
    for (let i = 0; i < data.length; i += 1) hash = (hash * 31 + data[i]) | 0;
    resolve(String(hash));
  })))`);
}

/** The canvas's drawing buffer at a world point, read inside an animation frame. */
async function canvasColor(session: PageSession, worldX: number, worldY: number): Promise<Rgb> {
  return session.evaluate<Rgb>(`new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(() => {
    const canvas = document.getElementById('game-canvas');
    const copy = document.createElement('canvas');
    copy.width = canvas.width; copy.height = canvas.height;
    const context = copy.getContext('2d');
    context.drawImage(canvas, 0, 0);
    const x = Math.round((${worldX} + ${SCREEN.width / 2}) * canvas.width / ${SCREEN.width});
    const y = Math.round((${worldY} + ${SCREEN.height / 2}) * canvas.height / ${SCREEN.height});
    resolve(Array.from(context.getImageData(x, y, 1, 1).data.slice(0, 3)));
  })))`);
}

beforeAll(async () => {
  display = await startXvfb();
  host = await startDesktopHost({ display });
  editor = await host.connect(await host.waitForPage((target) => target.url.startsWith(EDITOR_URL)));
});

afterAll(async () => {
  await preview?.close();
  await editor?.close();
  await host?.stop();
  await display?.stop();
});

describe('game preview window', () => {
  it('plays the project it was opened with', async () => {
    const opened = await editor.invoke('open_game_preview', { project: blocksProject('Blocks', '#ff0000', '#0000ff') });
    expect(opened).toEqual({ ok: true, value: null });
    preview = await host.connect(await host.waitForPage((target) => target.url.startsWith(PREVIEW_URL), 30000));
    await waitForPreviewGame(preview, 'Blocks — Game Preview');
    const colorOfWorld = await screenshotOfCanvas(preview);
    expect(near(colorOfWorld(-80, 0), [255, 0, 0]), `left block ${colorOfWorld(-80, 0)}`).toBe(true);
    expect(near(colorOfWorld(80, 0), [0, 0, 255]), `right block ${colorOfWorld(80, 0)}`).toBe(true);
    // Between the blocks the page's background colour shows through the transparent canvas.
    expect(near(colorOfWorld(0, 0), [16, 16, 16]), `gap ${colorOfWorld(0, 0)}`).toBe(true);
    expect(near(await canvasColor(preview, -80, 0), [255, 0, 0])).toBe(true);
  });

  it('reloads the same window with the new project on a second open', async () => {
    const opened = await editor.invoke('open_game_preview', { project: blocksProject('Blocks Again', '#00ff00', '#ffff00') });
    expect(opened.ok).toBe(true);
    await waitForPreviewGame(preview!, 'Blocks Again — Game Preview');
    expect(await previewTargets()).toHaveLength(1);
    const colorOfWorld = await screenshotOfCanvas(preview!);
    expect(near(colorOfWorld(-80, 0), [0, 255, 0]), `left block ${colorOfWorld(-80, 0)}`).toBe(true);
    expect(near(colorOfWorld(80, 0), [255, 255, 0]), `right block ${colorOfWorld(80, 0)}`).toBe(true);
  });
});

describe('pausing the preview', () => {
  it('stops drawing new frames while paused and goes on after resuming', async () => {
    const project = blocksProject('Sparks', '#ff0000', '#0000ff');
    const emitter = { ...createParticleEmitter(), rate: 120, speed: { min: 60, max: 120 } };
    project.scenes[0].entities.push(fixtureEntity('sparks', vec(0, 0), [emitter]));
    expect((await editor.invoke('open_game_preview', { project })).ok).toBe(true);
    await waitForPreviewGame(preview!, 'Sparks — Game Preview');
    expect(await editor.invoke('set_game_preview_paused', { paused: true })).toEqual({ ok: true, value: null });
    // Give the pause event a moment to reach the page, then the picture must hold still.
    await new Promise((resolve) => setTimeout(resolve, 300));
    const pausedA = await canvasDigest(preview!);
    await new Promise((resolve) => setTimeout(resolve, 300));
    expect(await canvasDigest(preview!)).toBe(pausedA);
    expect((await editor.invoke('set_game_preview_paused', { paused: false })).ok).toBe(true);
    await waitFor('frames after resuming', async () => (await canvasDigest(preview!)) !== pausedA, 10000);
  });
});

describe('portable game folder', () => {
  it('starts straight into the game in the main window', async () => {
    const folder = await mkdtemp(path.join(os.tmpdir(), 'velto-portable-render-'));
    let game: DesktopHost | undefined;
    try {
      const executable = path.join(folder, 'velto');
      await copyFile(veltoExecutable(), executable);
      await mkdir(path.join(folder, 'game'));
      const project = blocksProject('Portable Blocks', '#ff00ff', '#00ffff');
      await writeFile(path.join(folder, 'game', 'project.json'), JSON.stringify(project));
      await writeFile(path.join(folder, 'game', 'build-config.json'), JSON.stringify({ target: 'linux', width: SCREEN.width, height: SCREEN.height, resizable: true, fullscreen: false, portable: true }));
      game = await startDesktopHost({ display, executable });
      const page = await game.connect(await game.waitForPage((target) => target.url.startsWith(EDITOR_URL), 30000));
      try {
        await waitForPreviewGame(page, 'Portable Blocks');
        expect(near(await canvasColor(page, -80, 0), [255, 0, 255])).toBe(true);
        expect(near(await canvasColor(page, 80, 0), [0, 255, 255])).toBe(true);
        const colorOfWorld = await screenshotOfCanvas(page);
        expect(near(colorOfWorld(-80, 0), [255, 0, 255]), `left block ${colorOfWorld(-80, 0)}`).toBe(true);
      } finally {
        await page.close();
      }
    } finally {
      await game?.stop();
      await rm(folder, { recursive: true, force: true });
    }
  });
});
