// Builds end to end: `velto build` of a saved project for "web", played from a
// static server on 127.0.0.1, and for "linux", started as a portable game under
// Xvfb where the game page asks the host for its game; and the editor's own
// `build_project` command and MCP Live through the real desktop shell.
import { execFile } from 'node:child_process';
import { existsSync } from 'node:fs';
import { mkdtemp, readFile, rename, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { promisify } from 'node:util';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { Browser } from 'playwright-core';
import type { AssetData } from '../src/shared/types/assets';
import { createSpriteRenderer, vec } from '../src/engine/components/factories';
import { fixtureEntity, fixtureProject, imageAsset } from './render-support/fixtures';
import { WEBGL_ARGS, waitForGameRunning } from './render-support/page';
import { pngDataUrl } from './render-support/png';
import { EDITOR_URL, nativeWindows, startDesktopHost, startXvfb, veltoExecutable, waitFor } from './support/desktop-host';
import { launchChromium, startStaticServer } from './support/web';

const run = promisify(execFile);

interface BuildResult {
  target: string;
  outputPath: string;
  includedAssetCount: number;
  artifactPaths: string[];
}

function buildProject(extraAssets: AssetData[] = []) {
  const hero = imageAsset('asset_hero', 'hero.png', pngDataUrl(2, 2, [[255, 0, 0, 255], [0, 255, 0, 255], [0, 0, 255, 255], [255, 255, 255, 255]]), 2, 2);
  return fixtureProject('Cave Run', [fixtureEntity('hero', vec(0, 0), [createSpriteRenderer('asset_hero', vec(40, 40))])], { assets: [hero, ...extraAssets] });
}

// Assets that leave the export with an empty `src`: a script (its code travels
// as compiledSource) and an asset without content of its own.
const CONTENTLESS_ASSETS: AssetData[] = [
  { id: 'asset_mover', name: 'Mover.ts', type: 'script', mimeType: 'text/typescript', src: '', size: 0, sourceText: 'export const speed = 3;\n', compiledSource: 'exports.speed = 3;', diagnostics: [] },
  { id: 'asset_blank', name: 'blank', type: 'image', mimeType: 'image/png', src: '', size: 0 },
];

async function veltoBuild(projectFile: string, target: string, out: string, cache: string): Promise<BuildResult> {
  const { stdout } = await run(veltoExecutable(), ['build', projectFile, '--target', target, '--out', out, '--cache', cache, '--app-name', 'Cave Run']);
  return JSON.parse(stdout) as BuildResult;
}

let work: string;
let projectFile: string;

beforeAll(async () => {
  const resources = path.join(path.dirname(veltoExecutable()), 'resources');
  if (!existsSync(path.join(resources, 'dist-runtime', 'index.html'))) {
    throw new Error(`${resources} has no dist-runtime; build with "make build" (npm run build, then the host and scripts/stage-resources)`);
  }
  work = await mkdtemp(path.join(tmpdir(), 'velto-build-e2e-'));
  projectFile = path.join(work, 'cave.velto');
  await writeFile(projectFile, `${JSON.stringify(buildProject(), null, 2)}\n`);
});

afterAll(async () => {
  if (work) await rm(work, { recursive: true, force: true });
});

describe('a web build', () => {
  let browser: Browser | undefined;
  afterAll(async () => {
    await browser?.close();
  });

  it('runs from a static server on 127.0.0.1 with its assets as files beside the page', async () => {
    const result = await veltoBuild(projectFile, 'web', path.join(work, 'out'), path.join(work, 'cache'));
    const root = path.join(work, 'out', 'cave-run-web');
    expect(result).toEqual({ target: 'web', outputPath: root, includedAssetCount: 1, artifactPaths: [path.join(root, 'index.html')] });
    const packaged = JSON.parse(await readFile(path.join(root, 'project.json'), 'utf8'));
    expect(packaged.assets[0].src).toBe('./assets/game/asset_hero-hero.png');
    const config = JSON.parse(await readFile(path.join(root, 'build-config.json'), 'utf8'));
    expect(config).toMatchObject({ target: 'web', portable: true, appName: 'Cave Run' });
    expect(config.outputDirectory).toBeUndefined();

    const server = await startStaticServer(root);
    try {
      browser = await launchChromium({ extraArgs: WEBGL_ARGS });
      const page = await browser.newPage();
      const errors: string[] = [];
      page.on('pageerror', (error) => errors.push(error.message));
      await page.goto(`${server.url}index.html`);
      await waitForGameRunning(page);
      expect(await page.title()).toBe('Cave Run');
      const image = await page.evaluate(async () => {
        const response = await fetch('./assets/game/asset_hero-hero.png');
        return { ok: response.ok, type: response.headers.get('content-type'), size: (await response.arrayBuffer()).byteLength };
      });
      expect(image.ok).toBe(true);
      expect(image.type).toBe('image/png');
      expect(image.size).toBeGreaterThan(60);
      expect(errors).toEqual([]);
    } finally {
      await server.close();
    }
  });
});

describe('a linux build', () => {
  it('starts the exported executable as the game, which asks the host for its portable game', async () => {
    const gameFile = path.join(work, 'cave-with-script.velto');
    await writeFile(gameFile, `${JSON.stringify(buildProject(CONTENTLESS_ASSETS), null, 2)}\n`);
    const result = await veltoBuild(gameFile, 'linux', path.join(work, 'out'), path.join(work, 'cache'));
    const root = path.join(work, 'out', 'cave-run-linux');
    const executable = path.join(root, 'cave-run');
    expect(result).toEqual({ target: 'linux', outputPath: root, includedAssetCount: 3, artifactPaths: [executable] });
    expect(existsSync(path.join(root, 'game', 'assets', 'game', 'asset_hero-hero.png'))).toBe(true);

    const display = await startXvfb();
    const host = await startDesktopHost({ display, executable });
    try {
      const target = await host.waitForPage((page) => page.url.startsWith(EDITOR_URL), 30000);
      const page = await host.connect(target);
      // The entry asked `get_portable_game`, got the game and booted it instead of the editor.
      await waitFor('the standalone game page', () => page.evaluate<boolean>("!!document.getElementById('game-root') && !!document.getElementById('game-canvas')"), 30000);
      const answer = await page.invoke<{ project: { name: string; assets: Array<{ src: string }> }; buildOptions: Record<string, unknown> }>('get_portable_game');
      expect(answer.ok).toBe(true);
      if (!answer.ok) return;
      expect(answer.value.project.name).toBe('Cave Run');
      expect(answer.value.project.assets[0].src.startsWith('data:image/png;base64,iVBORw0KGgo')).toBe(true);
      expect(answer.value.project.assets.slice(1).map((asset) => asset.src)).toEqual(['', '']);
      expect(answer.value.buildOptions).toMatchObject({ target: 'linux', portable: true, appName: 'Cave Run' });
      // The window takes the build's size (the project's 320 × 180 viewport) and the application name.
      const window = await waitFor('the game window', async () => (await nativeWindows(display)).find((w) => w.title.startsWith('Cave Run')), 15000);
      expect({ width: window.width, height: window.height }).toEqual({ width: 320, height: 180 });
    } finally {
      await host.stop();
      await display.stop();
    }
  });
});

describe('the desktop editor', () => {
  it('builds through build_project and hears MCP workspace edits as they happen', async () => {
    const display = await startXvfb();
    const host = await startDesktopHost({ display });
    try {
      const page = await host.connect(await host.waitForPage((target) => target.url === EDITOR_URL, 30000));
      await waitFor('the desktop bridge', () => page.evaluate<boolean>('!!window.veltoDesktop'));

      const out = path.join(work, 'editor-out');
      const built = await page.invoke<BuildResult>('build_project', {
        request: { project: buildProject(), options: { target: 'web', outputDirectory: out, width: 320, height: 180, fullscreen: false, resizable: true, appName: '' } },
      });
      expect(built).toEqual({ ok: true, value: { target: 'web', outputPath: path.join(out, 'cave-run-web'), includedAssetCount: 1, artifactPaths: [path.join(out, 'cave-run-web', 'index.html')] } });
      expect(await page.invoke('build_project', { request: { options: { target: 'windows' } } })).toEqual({ ok: false, value: 'Portable Windows builds must be created on Windows' });

      await page.recordEvents('velto:mcp-project-changed');
      await page.evaluate('(window.__mcpChanges = [], window.veltoDesktop.onMcpProjectChanged((change) => window.__mcpChanges.push([change.path, change.project.name])), true)');
      const live = await page.invoke<{ active: boolean; projectPath: string }>('set_mcp_live', { enabled: true, project: buildProject() });
      expect(live.ok).toBe(true);
      if (!live.ok) return;
      expect(live.value.projectPath).toBe(path.join(host.home, 'data', 'dev.velto.editor', 'mcp', 'active-project.velto.json'));
      const edited = { ...buildProject(), name: 'Edited by the assistant' };
      await writeFile(`${live.value.projectPath}.tmp`, JSON.stringify(edited));
      await rename(`${live.value.projectPath}.tmp`, live.value.projectPath);
      const events = await waitFor('the MCP change event', async () => {
        const received = await page.events<{ path: string }>('velto:mcp-project-changed');
        return received.length > 0 ? received : null;
      }, 5000);
      expect(events[0]).toEqual({ path: live.value.projectPath });
      // The event names the file; the editor's bridge takes the document apart from it.
      const handed = await waitFor('the change handed to the editor', async () => {
        const list = await page.evaluate<Array<[string, string]>>('window.__mcpChanges');
        return list.length > 0 ? list : null;
      }, 5000);
      expect(handed).toEqual([[live.value.projectPath, 'Edited by the assistant']]);
      expect(await page.invoke('set_mcp_live', { enabled: false })).toMatchObject({ ok: true, value: { active: false } });
    } finally {
      await host.stop();
      await display.stop();
    }
  });
});
