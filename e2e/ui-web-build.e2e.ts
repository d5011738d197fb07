// Screen-space UI in a web build made by the real builder sidecar and played in headless
// Chromium: buttons reached with the keyboard change colour as they take the focus, Enter
// clicks the focused one and its script hears the click; a dialogue types its line letter by
// letter into a UI text (measured on the canvas as the lit run of the text grows).
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { Browser, Page } from 'playwright-core';
import {
  createAnchor,
  createDialogueBox,
  createDialogueLine,
  createScript,
  createTextRenderer,
  createUIButton,
  createUICanvas,
  vec,
} from '../src/engine/components/factories';
import { compileScriptAsset } from '../src/script-workspace/compiler/compileScriptAsset';
import type { AssetData, EntityData, ProjectData } from '../src/shared/types';
import { launchChromium, startStaticServer } from './support/web';
import { fixtureEntity, fixtureProject, webBuildOptions } from './render-support/fixtures';
import { pixelAt, readCanvasPixels, stageWebBuild, waitForGameRunning, WEBGL_ARGS, type CanvasPixels } from './render-support/page';

async function script(id: string, name: string, sourceText: string): Promise<AssetData> {
  const source: AssetData = { id, name, type: 'script', mimeType: 'text/typescript', src: '', size: 0, sourceText };
  const compiled = await compileScriptAsset(source);
  if (typeof compiled.compiledSource !== 'string') throw new Error(`${name} did not compile: ${(compiled.diagnostics ?? []).join('; ')}`);
  return compiled;
}

function child(parent: EntityData, entity: EntityData): EntityData {
  entity.parentId = parent.id;
  parent.children.push(entity.id);
  return entity;
}

function anchored(point: Parameters<typeof createAnchor>[0], size: [number, number], offset: [number, number]) {
  return { ...createAnchor(point, vec(size[0], size[1])), offset: vec(offset[0], offset[1]) };
}

/**
 * On the 320 x 180 screen: "Start" (20, 20, 100 x 40) above "Quit" (20, 80, 100 x 40), both red,
 * green when focused, with a script on Start that logs its clicks and starts a dialogue whose
 * line of ten "M" types at 4 characters a second into a text at (140, 130).
 */
async function menuProject(): Promise<ProjectData> {
  const clicks = await script(
    'asset_script_clicks',
    'StartClicks.ts',
    `import { Script, Debug, Dialogue, Scene } from '@engine/runtime';
export default class StartClicks extends Script {
  start() {
    this.entity.events.on('click', () => {
      Debug.log('Start clicked');
      Dialogue.start(Scene.findByName('Box')!.id);
    });
  }
}`,
  );
  const button = { ...createUIButton(), normalColor: '#ff0000', hoverColor: '#ff0000', focusedColor: '#00ff00', pressedColor: '#0000ff', cornerRadius: 0 };
  const canvas = fixtureEntity('Canvas', vec(0, 0), [createUICanvas()]);
  const start = child(canvas, fixtureEntity('Start', vec(0, 0), [anchored('top-left', [100, 40], [20, 20]), button, createScript(clicks.id)]));
  const quit = child(canvas, fixtureEntity('Quit', vec(0, 0), [anchored('top-left', [100, 40], [20, 80]), { ...button }]));
  const box = child(canvas, fixtureEntity('Box', vec(0, 0), [anchored('top-left', [170, 40], [140, 110])]));
  box.enabled = false;
  const line = child(box, fixtureEntity('Line', vec(0, 0), [anchored('stretch', [0, 0], [0, 0]), { ...createTextRenderer(''), fontSize: 16, fill: '#ffffff', align: 'left' }]));
  box.components.push({
    ...createDialogueBox(),
    lines: [{ ...createDialogueLine('MMMMMMMMMM', 'Guide'), id: 'only', nextLineId: null }],
    startLineId: 'only',
    typewriterSpeed: 4,
    textEntityId: line.id,
  });
  const project = fixtureProject('UI Fixture', [canvas, start, quit, box, line], { assets: [clicks] });
  project.scenes[0].rootEntityIds = [project.scenes[0].rootEntityIds[0], canvas.id];
  return project;
}

function colourAt(pixels: CanvasPixels, x: number, y: number): [number, number, number] {
  const [r, g, b] = pixelAt(pixels, x, y);
  return [r, g, b];
}

describe('UI in a web build', () => {
  let browser: Browser;
  let page: Page;
  const logs: string[] = [];
  const cleanups: Array<() => Promise<void>> = [];

  beforeAll(async () => {
    browser = await launchChromium({ extraArgs: WEBGL_ARGS });
    const project = await menuProject();
    const build = await stageWebBuild(project, webBuildOptions(project.name));
    const server = await startStaticServer(build.dir);
    cleanups.push(() => server.close(), build.remove);
    page = await browser.newPage({ viewport: { width: 320, height: 180 }, deviceScaleFactor: 1 });
    page.on('console', (message) => logs.push(message.text()));
    page.on('pageerror', (error) => logs.push(`page error: ${error.message}`));
    await page.goto(server.url);
    await waitForGameRunning(page);
  });

  afterAll(async () => {
    await browser?.close();
    for (const cleanup of cleanups) await cleanup();
  });

  it('focuses the first button with an arrow key, moves down, and Enter clicks the focused button', async () => {
    const before = await readCanvasPixels(page);
    expect(colourAt(before, 70, 40)).toEqual([255, 0, 0]);
    await page.keyboard.press('ArrowDown');
    await page.waitForTimeout(400);
    const focused = await readCanvasPixels(page);
    expect(colourAt(focused, 70, 40)).toEqual([0, 255, 0]);
    expect(colourAt(focused, 70, 100)).toEqual([255, 0, 0]);

    await page.keyboard.press('ArrowDown');
    await page.waitForTimeout(400);
    const moved = await readCanvasPixels(page);
    expect(colourAt(moved, 70, 40)).toEqual([255, 0, 0]);
    expect(colourAt(moved, 70, 100)).toEqual([0, 255, 0]);
    await page.keyboard.press('Enter');
    await page.waitForTimeout(200);
    expect(logs.filter((line) => line.includes('Start clicked'))).toEqual([]);

    await page.keyboard.press('ArrowUp');
    await page.waitForTimeout(200);
    await page.keyboard.press('Enter');
    await page.waitForTimeout(200);
    expect(logs.filter((line) => line.includes('Start clicked'))).toHaveLength(1);
    expect(logs.filter((line) => line.startsWith('page error'))).toEqual([]);
  });

  it('a click starts the dialogue, which types its line letter by letter', async () => {
    // Enter on the focused Start button starts the dialogue again; the lit run of the text row is
    // measured in the page on every drawn frame for three seconds: at 4 letters a second the ten
    // letters take 2.5 s, so the run grows in steps.
    await page.keyboard.press('Enter');
    const widths = await page.evaluate(
      () =>
        new Promise<number[]>((resolve) => {
          const canvas = document.getElementById('game-canvas') as HTMLCanvasElement;
          const copy = document.createElement('canvas');
          copy.width = canvas.width;
          copy.height = canvas.height;
          const context = copy.getContext('2d', { willReadFrequently: true }) as CanvasRenderingContext2D;
          const seen: number[] = [];
          const started = performance.now();
          const sample = () => {
            context.clearRect(0, 0, copy.width, copy.height);
            context.drawImage(canvas, 0, 0);
            const band = context.getImageData(136, 122, 184, 17).data;
            let first = -1;
            let last = -1;
            for (let x = 0; x < 184; x += 1) {
              for (let y = 0; y < 17; y += 1) {
                // Text pixels are light; the page background is dark.
                if (band[(y * 184 + x) * 4] > 128) {
                  if (first < 0) first = x;
                  last = x;
                  break;
                }
              }
            }
            seen.push(first < 0 ? 0 : last - first + 1);
            if (performance.now() - started < 3000) requestAnimationFrame(sample);
            else resolve(seen);
          };
          requestAnimationFrame(sample);
        }),
    );
    // The frames before the key press took effect may still show the earlier run.
    const restart = widths.indexOf(0);
    expect(restart).toBeGreaterThanOrEqual(0);
    const run = widths.slice(restart);
    const final = run.at(-1) as number;
    expect(final).toBeGreaterThan(80);
    expect(run.every((value, i) => i === 0 || value >= run[i - 1])).toBe(true);
    const partial = new Set(run.filter((value) => value > 0 && value < final));
    expect(partial.size).toBeGreaterThanOrEqual(3);
  });
});
