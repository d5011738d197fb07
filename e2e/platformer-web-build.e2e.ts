// A web build of the platformer template, made by the real builder sidecar and played in headless
// Chromium: the player falls onto the ground, runs right while "D" is held and jumps on Space, and
// on a touch screen the on-screen controls appear and their "A" button jumps. The player's
// position is read from the game page itself: a small script on the player writes it to the
// page's console every few frames.
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { Browser, BrowserContext, Page } from 'playwright-core';
import { createScript } from '../src/engine/components/factories';
import { createStarterProject } from '../src/engine/project/templates';
import { compileScriptAsset } from '../src/script-workspace/compiler/compileScriptAsset';
import type { AssetData, ProjectData } from '../src/shared/types';
import { launchChromium, startStaticServer, type StaticServer } from './support/web';
import { stageWebBuild, waitForGameRunning, WEBGL_ARGS } from './render-support/page';

const REPORTER = `import { Script, Debug } from '@engine/runtime';
export default class PositionReport extends Script {
  private frames = 0;
  update() {
    this.frames += 1;
    if (this.frames % 5 !== 0) return;
    const p = this.transform.position;
    Debug.log('player at ' + p.x.toFixed(1) + ' ' + p.y.toFixed(1));
  }
}`;

interface Position {
  x: number;
  y: number;
}

async function platformerProject(): Promise<ProjectData> {
  const source: AssetData = { id: 'asset_position_report', name: 'PositionReport.ts', type: 'script', mimeType: 'text/typescript', src: '', size: 0, sourceText: REPORTER };
  const reporter = await compileScriptAsset(source);
  if (typeof reporter.compiledSource !== 'string') throw new Error(`PositionReport.ts did not compile: ${(reporter.diagnostics ?? []).join('; ')}`);
  const project = createStarterProject();
  const player = project.scenes[0].entities.find((entity) => entity.name === 'Player');
  if (!player) throw new Error('the platformer template has no Player');
  player.components.push(createScript(reporter.id));
  project.assets.push(reporter);
  return project;
}

// The latest position the page reported, collected from its console.
function trackPlayer(page: Page): { latest(): Position | undefined; errors: string[] } {
  let latest: Position | undefined;
  const errors: string[] = [];
  page.on('console', (message) => {
    const text = message.text();
    const match = /player at (-?[\d.]+) (-?[\d.]+)/.exec(text);
    if (match) latest = { x: Number(match[1]), y: Number(match[2]) };
    else if (message.type() === 'error') errors.push(text);
  });
  page.on('pageerror', (error) => errors.push(error.message));
  return { latest: () => latest, errors };
}

// Waits until the reported position has stopped changing: the player stands on the ground.
async function settled(page: Page, track: () => Position | undefined): Promise<Position> {
  let previous: Position | undefined;
  for (let i = 0; i < 60; i += 1) {
    await page.waitForTimeout(150);
    const now = track();
    if (now && previous && Math.abs(now.x - previous.x) < 0.5 && Math.abs(now.y - previous.y) < 0.5) return now;
    previous = now;
  }
  throw new Error(`the player did not come to rest (last ${JSON.stringify(track())})`);
}

async function highest(page: Page, track: () => Position | undefined, milliseconds: number): Promise<number> {
  let top = Infinity;
  const end = Date.now() + milliseconds;
  while (Date.now() < end) {
    await page.waitForTimeout(30);
    top = Math.min(top, track()?.y ?? Infinity);
  }
  return top;
}

describe('the platformer template in a web build', () => {
  let browser: Browser;
  let server: StaticServer;
  let removeBuild: () => Promise<void>;

  beforeAll(async () => {
    const project = await platformerProject();
    const build = await stageWebBuild(project, { target: 'web', width: 1280, height: 720, fullscreen: false, resizable: true, appName: 'Platformer' });
    removeBuild = build.remove;
    server = await startStaticServer(build.dir);
    browser = await launchChromium({ extraArgs: WEBGL_ARGS });
  });

  afterAll(async () => {
    await browser?.close();
    await server?.close();
    await removeBuild?.();
  });

  async function open(context: BrowserContext) {
    const page = await context.newPage();
    const track = trackPlayer(page);
    await page.goto(server.url);
    await waitForGameRunning(page);
    return { page, track };
  }

  it('falls onto the ground, runs right with the D key and jumps with Space', async () => {
    const context = await browser.newContext({ viewport: { width: 960, height: 540 } });
    const { page, track } = await open(context);
    const landed = await settled(page, track.latest);
    // The template's player starts at (-120, 120) and stands on the ground whose top is at 194.
    expect(landed.y).toBeGreaterThan(120);
    expect(landed.x).toBeCloseTo(-120, 0);

    await page.keyboard.down('d');
    await page.waitForTimeout(700);
    await page.keyboard.up('d');
    const ran = await settled(page, track.latest);
    expect(ran.x - landed.x).toBeGreaterThan(100);
    expect(ran.y).toBeCloseTo(landed.y, 0);

    await page.keyboard.press('Space');
    const top = await highest(page, track.latest, 600);
    expect(top).toBeLessThan(ran.y - 60);
    const back = await settled(page, track.latest);
    expect(back.y).toBeCloseTo(landed.y, 0);
    expect(track.errors).toEqual([]);
    await context.close();
  });

  it('shows the touch controls on a touch screen, and their A button jumps', async () => {
    const context = await browser.newContext({ viewport: { width: 960, height: 540 }, hasTouch: true, isMobile: false });
    const { page, track } = await open(context);
    const landed = await settled(page, track.latest);
    // The first touch brings the controls up; a touch in the empty middle grabs nothing.
    await page.touchscreen.tap(480, 120);
    const overlay = page.locator('.velto-touch-controls');
    await expect.poll(() => overlay.count()).toBe(1);
    const button = overlay.locator('div', { hasText: /^A$/ });
    const box = await button.boundingBox();
    if (!box) throw new Error('the A button is not shown');
    await page.screenshot({ path: '/tmp/platformer-touch.png' });
    await page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
    const top = await highest(page, track.latest, 600);
    expect(top).toBeLessThan(landed.y - 60);
    expect(track.errors).toEqual([]);
    await context.close();
  });
});
