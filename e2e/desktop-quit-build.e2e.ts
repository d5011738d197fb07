// Quitting the real desktop host while a build runs: the build's child
// process is ended, the editor exits, and the next launch starts its own
// editor instead of handing over to a process that has no window.
import { chmod, mkdtemp, readFile, realpath, rm, writeFile } from 'node:fs/promises';
import { existsSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import {
  EDITOR_URL,
  delay,
  nativeWindows,
  pressKeys,
  startDesktopHost,
  startXvfb,
  waitFor,
  type DesktopHost,
  type XvfbDisplay,
} from './support/desktop-host';

let display: XvfbDisplay | undefined;
let hosts: DesktopHost[] = [];
let folder = '';

beforeEach(async () => {
  display = await startXvfb();
  folder = await realpath(await mkdtemp(path.join(os.tmpdir(), 'velto-e2e-quit-')));
});

afterEach(async () => {
  for (const host of hosts.reverse()) await host.stop();
  hosts = [];
  await display?.stop();
  display = undefined;
  await rm(folder, { recursive: true, force: true });
});

function processRuns(pid: number): boolean {
  try {
    process.kill(pid, 0);
    return true;
  } catch {
    return false;
  }
}

describe('quitting during a build', () => {
  it('ends the build, exits, and leaves the next launch its own editor', async () => {
    // A build service that never finishes, and says which process it is.
    const pidFile = path.join(folder, 'builder.pid');
    const runtime = path.join(folder, 'slow-runtime');
    await writeFile(runtime, `#!/bin/sh\necho $$ > "${pidFile}"\nexec sleep 300\n`);
    await chmod(runtime, 0o755);
    const host = await startDesktopHost({ display: display!, env: { VELTO_BUN_PATH: runtime } });
    hosts.push(host);
    const page = await host.connect(await host.waitForPage((target) => target.url === EDITOR_URL));
    await waitFor('the desktop bridge', () => page.evaluate<boolean>('!!window.veltoDesktop'));
    const request = {
      project: { schemaVersion: 1, name: 'Slow', scenes: [], assets: [] },
      options: { target: 'web', outputDirectory: path.join(folder, 'out') },
    };
    void page.invoke('build_project', { request }).catch(() => undefined);
    const builder = Number(await waitFor('the build service to start', async () =>
      existsSync(pidFile) ? (await readFile(pidFile, 'utf8')).trim() || undefined : undefined,
    ));
    expect(processRuns(builder)).toBe(true);

    const main = await waitFor('the main window', async () =>
      (await nativeWindows(display!)).find((window) => window.title === 'Velto'),
    );
    await pressKeys(display!, main.id, 'ctrl+q');
    expect(await Promise.race([host.exited, delay(15000).then(() => 'still running')])).toBe(0);
    expect(processRuns(builder)).toBe(false);

    // The single-instance socket went with it: a second launch is an editor of its own.
    const next = await startDesktopHost({ display: display!, home: host.home });
    hosts.push(next);
    await next.waitForPage((target) => target.url === EDITOR_URL);
    expect(processRuns(next.process.pid!)).toBe(true);
  });
});
