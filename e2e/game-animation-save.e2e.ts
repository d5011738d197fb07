// A web build played in headless Chromium: an Animator's sprite clip switches the drawn frame
// through the scene renderer's per-frame patch, and `Save` keeps its record in the page's local
// storage from one visit to the next.
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { Browser } from 'playwright-core';
import { createAnimator, createSpriteRenderer, vec } from '../src/engine/components/factories';
import { compiledScript, scriptComponent } from '../src/runtime/testing/runtimeFixtures';
import type { AnimationClip, ProjectData } from '../src/shared/types';
import { fixtureEntity, fixtureProject, imageAsset, webBuildOptions } from './render-support/fixtures';
import { pixelAt, readCanvasPixels, stageWebBuild, waitForGameRunning, WEBGL_ARGS } from './render-support/page';
import { pngDataUrl } from './render-support/png';
import { launchChromium, startStaticServer, type StaticServer } from './support/web';

const VISITOR = `import { Script, Save, Debug } from '@engine/runtime';
export default class Visitor extends Script {
  awake() {
    const visits = (Save.get('visits', 0) as number) + 1;
    Save.set('visits', visits);
    Debug.log('visit ' + visits);
  }
}`;

// Two frames of half a second: red, then blue.
const BLINK: AnimationClip = {
  id: 'animation_blink',
  name: 'Blink',
  type: 'sprite',
  duration: 1,
  loop: true,
  playback: 'loop',
  speed: 1,
  fps: 2,
  tracks: [],
  frames: [
    { id: 'animation_frame_red', spriteAssetId: 'asset_red' },
    { id: 'animation_frame_blue', spriteAssetId: 'asset_blue' },
  ],
};

async function blinkingProject(): Promise<ProjectData> {
  const visitor = await compiledScript('Visitor.ts', VISITOR);
  const sprite = { ...createSpriteRenderer('asset_red', vec(40, 40)), tint: '#ffffff' };
  const project = fixtureProject(
    'Blinker',
    [fixtureEntity('lamp', vec(0, 0), [sprite, { ...createAnimator(), defaultClipId: BLINK.id }, scriptComponent(visitor.id)])],
    {
      assets: [
        imageAsset('asset_red', 'red.png', pngDataUrl(1, 1, [[255, 0, 0, 255]]), 1, 1),
        imageAsset('asset_blue', 'blue.png', pngDataUrl(1, 1, [[0, 0, 255, 255]]), 1, 1),
        visitor,
      ],
    },
  );
  project.animations = [BLINK];
  return project;
}

let browser: Browser;
let server: StaticServer;
let project: ProjectData;
let removeBuild: () => Promise<void>;

beforeAll(async () => {
  project = await blinkingProject();
  const build = await stageWebBuild(project, webBuildOptions(project.name));
  removeBuild = build.remove;
  server = await startStaticServer(build.dir);
  browser = await launchChromium({ extraArgs: WEBGL_ARGS });
});

afterAll(async () => {
  await browser?.close();
  await server?.close();
  await removeBuild?.();
});

describe('a web build with an animated sprite and saves', () => {
  it('draws the clip\'s frames in turn and counts visits across page loads in local storage', async () => {
    const page = await browser.newPage({ viewport: { width: 320, height: 180 }, deviceScaleFactor: 1 });
    const lines: string[] = [];
    const errors: string[] = [];
    page.on('console', (message) => lines.push(message.text()));
    page.on('pageerror', (error) => errors.push(error.message));
    await page.goto(server.url);
    await waitForGameRunning(page);

    const seen = new Set<string>();
    const deadline = Date.now() + 8000;
    while (seen.size < 2 && Date.now() < deadline) {
      const [r, g, b] = pixelAt(await readCanvasPixels(page), 160, 90);
      if (r > 200 && g < 60 && b < 60) seen.add('red');
      if (b > 200 && r < 60 && g < 60) seen.add('blue');
    }
    expect([...seen].sort()).toEqual(['blue', 'red']);

    const key = `velto-save:${project.id}`;
    expect(await page.evaluate((name) => localStorage.getItem(name), key)).toBe('{"visits":1}');
    await page.reload();
    await waitForGameRunning(page);
    expect(lines.filter((line) => line.includes('visit '))).toEqual(['[Velto] visit 1', '[Velto] visit 2']);
    expect(await page.evaluate((name) => localStorage.getItem(name), key)).toBe('{"visits":2}');
    expect(errors).toEqual([]);
    await page.close();
  });
});
