// Game saves inside the real host: a portable game keeps its `Save` record in "save.json" in the
// application data folder. A corrupt file starts an empty store, quick writes end with the last
// record, and the next start's `awake` sees what was saved.
import { copyFile, mkdir, mkdtemp, readFile, rm, writeFile } from 'node:fs/promises';
import os from 'node:os';
import path from 'node:path';
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { createEmptyProject } from '../src/engine/project/templates';
import { compiledScript, scriptComponent } from '../src/runtime/testing/runtimeFixtures';
import { startDesktopHost, startXvfb, veltoExecutable, waitFor, type DesktopHost, type XvfbDisplay } from './support/desktop-host';

const SAVER = `import { Script, Save } from '@engine/runtime';
export default class Saver extends Script {
  awake() {
    Save.set('loadedKeys', Save.keys());
    Save.set('step', 1);
    Save.set('step', 2);
    Save.set('step', 3);
  }
}`;

let display: XvfbDisplay | undefined;
let host: DesktopHost | undefined;
let folder = '';

beforeEach(async () => {
  display = await startXvfb();
  folder = await mkdtemp(path.join(os.tmpdir(), 'velto-e2e-save-'));
});

afterEach(async () => {
  await host?.stop();
  host = undefined;
  await display?.stop();
  display = undefined;
  await rm(folder, { recursive: true, force: true });
});

async function portableSaverGame(): Promise<string> {
  const project = createEmptyProject();
  const script = await compiledScript('Saver.ts', SAVER);
  project.name = 'Save Keeper';
  project.assets = [script];
  project.scenes[0].entities[0]?.components.push(scriptComponent(script.id));
  const executable = path.join(folder, 'velto');
  await copyFile(veltoExecutable(), executable);
  await mkdir(path.join(folder, 'game'));
  await writeFile(path.join(folder, 'game', 'project.json'), `${JSON.stringify(project, null, 2)}\n`);
  await writeFile(path.join(folder, 'game', 'build-config.json'), `${JSON.stringify({ portable: true, width: 320, height: 180 })}\n`);
  return executable;
}

async function savedText(file: string, expected: string): Promise<string> {
  return waitFor(`save.json to hold ${expected}`, async () => {
    const text = await readFile(file, 'utf8').catch(() => '');
    return text === expected ? text : undefined;
  });
}

describe('game saves in the desktop host', () => {
  it('start empty after a corrupt file, end with the last of three quick writes, and are seen by awake next time', async () => {
    const executable = await portableSaverGame();
    const home = path.join(folder, 'home');
    const saveFile = path.join(home, 'data', 'dev.velto.editor', 'save.json');
    await mkdir(path.dirname(saveFile), { recursive: true });
    await writeFile(saveFile, '{"step": 0, "broken');

    host = await startDesktopHost({ display: display!, executable, home });
    expect(await savedText(saveFile, '{"loadedKeys":[],"step":3}')).toBeTruthy();
    await host.stop();

    host = await startDesktopHost({ display: display!, executable, home });
    expect(await savedText(saveFile, '{"loadedKeys":["loadedKeys","step"],"step":3}')).toBeTruthy();
  });
});
