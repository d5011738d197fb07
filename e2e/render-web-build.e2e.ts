// Web builds of fixture projects, made by the builder sidecar from the runtime
// template, served on 127.0.0.1 and played in headless Chromium with WebGL
// through SwiftShader; the checks read the game canvas's pixels at points the
// scenes put known colours on.
import { readFile, rm } from 'node:fs/promises';
import path from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { Browser, Page } from 'playwright-core';
import { createLight2D, createSpriteRenderer, createTextRenderer, vec } from '../src/engine/components/factories';
import { createTilemap } from '../src/engine/components/tilemap';
import type { AssetData, ProjectData } from '../src/shared/types';
import { launchChromium, startStaticServer, type StaticServer } from './support/web';
import { fixtureEntity, fixtureProject, fontAsset, imageAsset, webBuildOptions } from './render-support/fixtures';
import { litExtent, pixelAt, readCanvasPixels, stageWebBuild, waitForGameRunning, WEBGL_ARGS, type CanvasPixels } from './render-support/page';
import { pngDataUrl } from './render-support/png';

const RED = '#ff0000';
const BLUE = '#0000ff';
const GREEN = '#00ff00';
const YELLOW = '#ffff00';

function sprite(tint: string, sortingLayer: number, size = vec(30, 30), assetId: string | null = null, flipX = false) {
  return { ...createSpriteRenderer(assetId, size), tint, sortingLayer, flipX };
}

function text(value: string, fontFamily: string) {
  return { ...createTextRenderer(value), fontFamily, fontSize: 20, fill: '#ffffff', anchor: vec(0, 0.5) };
}

async function sceneProject(): Promise<ProjectData> {
  // A 2 × 1 texture: green on the left, magenta on the right, so mirroring shows.
  const arrow = imageAsset('asset_arrow', 'arrow.png', pngDataUrl(2, 1, [[0, 255, 0, 255], [255, 0, 255, 255]]), 2, 1);
  const mono = fontAsset('asset_font.mono:1', 'Mono.ttf', await readFile('/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf'));
  const tilemap = createTilemap(2, 1, vec(20, 20));
  tilemap.layers[0].tiles = [0, 1];
  // The right pixel of the arrow image as a sprite frame.
  const rightHalf: AssetData = {
    id: 'sprite_frame_right', name: 'arrow_right', type: 'sprite-frame', mimeType: 'application/x-velto-sprite-frame', src: '', size: 0, width: 1, height: 1,
    spriteFrame: { sourceAssetId: 'asset_arrow', rect: { x: 1, y: 0, width: 1, height: 1 }, pivot: vec(0.5, 0.5), border: { left: 0, top: 0, right: 0, bottom: 0 } },
  };
  // A tileset sliced into 1 × 1 cells: tile 0 green, tile 1 magenta.
  const tileset = imageAsset('asset_tileset', 'tiles.png', pngDataUrl(2, 1, [[0, 255, 0, 255], [255, 0, 255, 255]]), 2, 1);
  tileset.spriteImport = { ...tileset.spriteImport!, spriteMode: 'multiple', slice: { ...tileset.spriteImport!.slice, cellWidth: 1, cellHeight: 1 } };
  const texturedTiles = { ...createTilemap(2, 1, vec(20, 20)), tilesetAssetId: 'asset_tileset' };
  texturedTiles.layers[0].tiles = [1, 0];
  return fixtureProject(
    'Render Fixture',
    [
      // Scene order puts red first, but its larger sorting layer draws it over blue.
      fixtureEntity('red', vec(-120, -60), [sprite(RED, 2)]),
      fixtureEntity('blue', vec(-120, -60), [sprite(BLUE, 1)]),
      // Equal layers keep scene order: yellow (later) over green.
      fixtureEntity('green', vec(-80, -60), [sprite(GREEN, 0)]),
      fixtureEntity('yellow', vec(-80, -60), [sprite(YELLOW, 0)]),
      // flipX under a negative x scale: the two mirrors cancel.
      fixtureEntity('flipped', vec(-20, -60), [sprite('#ffffff', 0, vec(40, 20), 'asset_arrow', true)], vec(-1, 1)),
      // Negative scale alone mirrors.
      fixtureEntity('mirrored', vec(40, -60), [sprite('#ffffff', 0, vec(40, 20), 'asset_arrow', false)], vec(-1, 1)),
      fixtureEntity('tiles', vec(-150, 10), [tilemap]),
      fixtureEntity('textured-tiles', vec(-100, 50), [texturedTiles]),
      fixtureEntity('frame', vec(-140, 60), [sprite('#ffffff', 0, vec(20, 20), 'sprite_frame_right')]),
      // A full hit flash turns a blue sprite white.
      fixtureEntity('flash', vec(100, -60), [{ ...sprite(BLUE, 0), hitFlash: 1 }]),
      // A light on layer 1 adds over the layer-1 sprite and under the layer-2 sprite.
      fixtureEntity('layer-one', vec(110, -20), [sprite('#404040', 1)]),
      fixtureEntity('layer-one-light', vec(110, -20), [{ ...createLight2D(), color: GREEN, intensity: 1, radius: 14, falloff: 0, sortingLayer: 1 }]),
      fixtureEntity('layer-two', vec(110, -20), [sprite(RED, 2, vec(6, 6))]),
      fixtureEntity('project-font', vec(40, 40), [text('iiiiii', 'VeltoFont_asset_font_mono_1')]),
      fixtureEntity('fallback-font', vec(40, 70), [text('iiiiii', 'VeltoFont_missing')]),
    ],
    { assets: [arrow, mono, rightHalf, tileset] },
  );
}

function ambientProject(): ProjectData {
  const light = { ...createLight2D(), color: RED, intensity: 1, radius: 40, falloff: 0.2, sortingLayer: 0 };
  return fixtureProject(
    'Ambient Fixture',
    [
      fixtureEntity('dark', vec(-80, 0), [sprite('#ffffff', 0, vec(60, 60))]),
      fixtureEntity('lit', vec(80, 0), [sprite('#ffffff', 0, vec(60, 60))]),
      fixtureEntity('lamp', vec(80, 0), [light]),
    ],
    { settings: { ambientColor: '#000000', ambientIntensity: 1 } },
  );
}

/** Screen point of a world point: the camera sits at the origin of a 320 × 180 screen. */
const screen = (x: number, y: number): [number, number] => [x + 160, y + 90];

function expectColor(pixels: CanvasPixels, point: [number, number], expected: [number, number, number], tolerance = 6): void {
  const [r, g, b, a] = pixelAt(pixels, point[0], point[1]);
  const message = `pixel at ${point.join(',')} is ${[r, g, b, a].join(',')}, expected ${expected.join(',')}`;
  expect(a, message).toBeGreaterThan(250);
  expect(Math.abs(r - expected[0]), message).toBeLessThanOrEqual(tolerance);
  expect(Math.abs(g - expected[1]), message).toBeLessThanOrEqual(tolerance);
  expect(Math.abs(b - expected[2]), message).toBeLessThanOrEqual(tolerance);
}

describe('web build rendering', () => {
  let browser: Browser;
  const cleanups: Array<() => Promise<void>> = [];

  beforeAll(async () => {
    browser = await launchChromium({ extraArgs: WEBGL_ARGS });
  });

  afterAll(async () => {
    await browser?.close();
    for (const cleanup of cleanups) await cleanup();
  });

  async function playWebBuild(project: ProjectData): Promise<{ page: Page; errors: string[] }> {
    const build = await stageWebBuild(project, webBuildOptions(project.name));
    const server: StaticServer = await startStaticServer(build.dir);
    cleanups.push(() => server.close(), build.remove);
    const page = await browser.newPage({ viewport: { width: 320, height: 180 }, deviceScaleFactor: 1 });
    const errors: string[] = [];
    page.on('pageerror', (error) => errors.push(error.message));
    page.on('console', (message) => {
      if (message.type() === 'error') errors.push(message.text());
    });
    await page.goto(server.url);
    await waitForGameRunning(page);
    return { page, errors };
  }

  describe('a scene with sorting layers, mirrored sprites, placeholder tiles and a project font', () => {
    let pixels: CanvasPixels;
    let page: Page;
    let errors: string[];

    beforeAll(async () => {
      ({ page, errors } = await playWebBuild(await sceneProject()));
      pixels = await readCanvasPixels(page);
    });

    it('starts with the project name as title, the logical size and no errors', async () => {
      expect(await page.title()).toBe('Render Fixture');
      expect([pixels.width, pixels.height]).toEqual([320, 180]);
      expect(errors).toEqual([]);
    });

    it('a larger sorting layer draws over scene order, equal layers keep scene order', () => {
      expectColor(pixels, screen(-120, -60), [255, 0, 0]);
      expectColor(pixels, screen(-80, -60), [255, 255, 0]);
    });

    it('flipX under a negative scale draws unflipped; negative scale alone mirrors', () => {
      expectColor(pixels, screen(-30, -60), [0, 255, 0]);
      expectColor(pixels, screen(-10, -60), [255, 0, 255]);
      expectColor(pixels, screen(30, -60), [255, 0, 255]);
      expectColor(pixels, screen(50, -60), [0, 255, 0]);
    });

    it('a sprite frame draws its rectangle of the source image', () => {
      expectColor(pixels, screen(-140, 60), [255, 0, 255]);
    });

    it('tiles draw the tileset frames they name', () => {
      expectColor(pixels, screen(-90, 60), [255, 0, 255]);
      expectColor(pixels, screen(-70, 60), [0, 255, 0]);
    });

    it('a full hit flash draws the sprite white', () => {
      expectColor(pixels, screen(100, -60), [255, 255, 255]);
    });

    it('a light draws above the sprites of its layer and below the next layer', () => {
      expectColor(pixels, screen(110, -20), [255, 0, 0]);
      expectColor(pixels, screen(118, -20), [0x40, 255, 0x40], 8);
      // The sprite's corner lies outside the light's 14 px radius.
      expectColor(pixels, screen(123, -7), [0x40, 0x40, 0x40], 4);
    });

    it('tiles without a tileset draw in their placeholder colours', () => {
      expectColor(pixels, screen(-141, 19), [0x42, 0x58, 0x4a], 2);
      expectColor(pixels, screen(-121, 19), [0x49, 0x68, 0x4d], 2);
      // The one-pixel gap between cells stays empty.
      expect(pixelAt(pixels, ...screen(-131, 19))[3]).toBe(0);
    });

    it('text naming a project font draws with it; an unknown family falls back', () => {
      const [, projectY] = screen(0, 40);
      const [, fallbackY] = screen(0, 70);
      const withFont = litExtent(pixels, projectY - 8, projectY + 8, 190);
      const fallback = litExtent(pixels, fallbackY - 8, fallbackY + 8, 190);
      expect(withFont).not.toBeNull();
      expect(fallback).not.toBeNull();
      // Only the text column is measured (x from 190). Six monospaced "i" glyphs span about 6 × 12 px; proportional ones far less.
      const monoWidth = withFont!.last - withFont!.first;
      const fallbackWidth = fallback!.last - fallback!.first;
      expect(monoWidth).toBeGreaterThan(55);
      expect(fallbackWidth).toBeLessThan(monoWidth * 0.7);
    });
  });

  describe('a web build whose files are missing', () => {
    it('shows the address and status of the file that could not be loaded', async () => {
      const build = await stageWebBuild(ambientProject(), webBuildOptions('Broken'));
      await rm(path.join(build.dir, 'project.json'));
      const server = await startStaticServer(build.dir);
      cleanups.push(() => server.close(), build.remove);
      const page = await browser.newPage();
      await page.goto(server.url);
      await page.waitForFunction(() => document.getElementById('game-status')?.dataset.level === 'error');
      const status = await page.evaluate(() => {
        const element = document.getElementById('game-status')!;
        return { text: element.textContent, hidden: element.hidden };
      });
      expect(status).toEqual({ text: './project.json could not be loaded (404)', hidden: false });
    });
  });

  describe('black ambient light with a light', () => {
    it('darkens sprites to black while the light keeps its colour', async () => {
      const { page, errors } = await playWebBuild(ambientProject());
      const pixels = await readCanvasPixels(page);
      expectColor(pixels, screen(-80, 0), [0, 0, 0]);
      expectColor(pixels, screen(80, 0), [255, 0, 0], 10);
      expect(errors).toEqual([]);
    });
  });
});
