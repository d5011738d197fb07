// Helpers for end-to-end tests of the desktop host: a private Xvfb display,
// the real `velto` executable with its pages open to the DevTools protocol,
// and page-level sessions (chrome-remote-interface) to evaluate and take
// screenshots. Everything started here is stopped by process id.
//
//   const display = await startXvfb();
//   const host = await startDesktopHost({ display, args: [projectPath] });
//   const page = await host.connect(await host.waitForPage((t) => t.url.startsWith(EDITOR_URL)));
//   const answer = await page.invoke('current_project_path');
//   await host.stop(); await display.stop();
import { spawn, type ChildProcess } from 'node:child_process';
import { mkdir, mkdtemp, rm, writeFile } from 'node:fs/promises';
import { createServer, type AddressInfo } from 'node:net';
import os from 'node:os';
import path from 'node:path';
import CDP from 'chrome-remote-interface';

export const REPO_ROOT = path.resolve(path.dirname(new URL(import.meta.url).pathname), '..', '..');
export const EDITOR_URL = 'app://localhost/index.html';
export const PREVIEW_URL = 'app://localhost/index.html?velto-preview=1';

/** The `velto` executable under test: $VELTO_BIN, else the integration build. */
export function veltoExecutable(): string {
  // Absolute, so that a test may start it from another working directory.
  return path.resolve(process.env.VELTO_BIN ?? path.join(REPO_ROOT, 'build', 'host', 'velto'));
}

export interface XvfbDisplay {
  /** Value for DISPLAY, for example ":123". */
  display: string;
  pid: number;
  stop(): Promise<void>;
}

export interface PageTarget {
  id: string;
  type: string;
  title: string;
  url: string;
  webSocketDebuggerUrl?: string;
}

export interface PageSession {
  client: CDP.Client;
  /** Evaluates an expression in the page (promises are awaited) and returns its JSON value. */
  evaluate<T>(expression: string): Promise<T>;
  /**
   * Calls a host command through the page's own channel object and resolves
   * with `{ ok, value }` (value: the result, or the failure text).
   */
  invoke<T = unknown>(command: string, args?: Record<string, unknown>): Promise<InvokeAnswer<T>>;
  /** Starts recording host events of that name; `events(name)` returns the payloads so far. */
  recordEvents(name: string): Promise<void>;
  events<T = unknown>(name: string): Promise<T[]>;
  screenshot(file: string): Promise<void>;
  close(): Promise<void>;
}

export type InvokeAnswer<T> = { ok: true; value: T } | { ok: false; value: string };

export interface DesktopHostOptions {
  display: XvfbDisplay;
  /** Arguments after the program path. */
  args?: string[];
  /** Reuse the HOME (and XDG folders) of another run, e.g. for a second launch. */
  home?: string;
  executable?: string;
  env?: Record<string, string>;
  /** Working directory of the process (default: the test's own). */
  cwd?: string;
  /** Wait for the DevTools endpoint (false for a process expected to exit at once). */
  waitForDevTools?: boolean;
}

export interface DesktopHost {
  process: ChildProcess;
  home: string;
  debugPort: number;
  /** Everything the process wrote to stdout and stderr so far. */
  output(): string;
  /** Resolves with the exit code (or the signal name) once the process ended. */
  exited: Promise<number | string>;
  pages(): Promise<PageTarget[]>;
  waitForPage(predicate: (target: PageTarget) => boolean, timeoutMs?: number): Promise<PageTarget>;
  connect(target: PageTarget): Promise<PageSession>;
  /** Stops the process (SIGTERM, then SIGKILL) and removes the HOME it created. */
  stop(): Promise<void>;
}

export async function freePort(): Promise<number> {
  return new Promise((resolve, reject) => {
    const server = createServer();
    server.unref();
    server.on('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address() as AddressInfo;
      server.close(() => resolve(port));
    });
  });
}

export function delay(ms: number): Promise<void> {
  return new Promise((resolve) => setTimeout(resolve, ms));
}

/** Thrown from a `waitFor` probe to stop waiting at once (the awaited thing can no longer happen). */
export class GiveUp extends Error {}

export async function waitFor<T>(
  what: string,
  probe: () => Promise<T | undefined | null | false>,
  timeoutMs = 20000,
  intervalMs = 50,
): Promise<T> {
  const deadline = Date.now() + timeoutMs;
  let lastError: unknown;
  while (Date.now() < deadline) {
    try {
      const value = await probe();
      if (value) return value;
    } catch (error) {
      if (error instanceof GiveUp) throw error;
      lastError = error;
    }
    await delay(intervalMs);
  }
  throw new Error(`timed out waiting for ${what}${lastError ? ` (last error: ${String(lastError)})` : ''}`);
}

function stopProcess(child: ChildProcess, exited: Promise<unknown>, graceMs = 5000): Promise<void> {
  if (child.exitCode !== null || child.signalCode !== null || child.pid === undefined) return Promise.resolve();
  child.kill('SIGTERM');
  const timer = setTimeout(() => {
    if (child.exitCode === null && child.signalCode === null) child.kill('SIGKILL');
  }, graceMs);
  return exited.then(() => clearTimeout(timer));
}

/** The exit code, the signal name, or "failed to start: ..." when the program could not be run. */
function exitPromise(child: ChildProcess): Promise<number | string> {
  return new Promise((resolve) => {
    if (child.exitCode !== null) resolve(child.exitCode);
    child.once('exit', (code, signal) => resolve(code ?? signal ?? 'unknown'));
    child.once('error', (error) => resolve(`failed to start: ${error.message}`));
  });
}

/** Starts Xvfb on a display number it picks itself (-displayfd). */
export async function startXvfb(): Promise<XvfbDisplay> {
  const child = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', '1920x1080x24', '-nolisten', 'tcp'], {
    stdio: ['ignore', 'ignore', 'pipe', 'pipe'],
  });
  const exited = exitPromise(child);
  const display = await new Promise<string>((resolve, reject) => {
    let text = '';
    const fd = child.stdio[3] as NodeJS.ReadableStream;
    fd.on('data', (chunk) => {
      text += chunk.toString();
      if (text.includes('\n')) resolve(`:${text.trim()}`);
    });
    child.once('exit', (code) => reject(new Error(`Xvfb ended before it chose a display (exit ${code})`)));
    setTimeout(() => reject(new Error('Xvfb did not report a display within 10 s')), 10000);
  });
  return { display, pid: child.pid as number, stop: () => stopProcess(child, exited) };
}

/** Another program answered on the port picked for DevTools (it was taken between the pick and the start). */
class PortTaken extends GiveUp {}

async function jsonList(port: number): Promise<PageTarget[]> {
  const response = await fetch(`http://127.0.0.1:${port}/json/list`);
  const list = (await response.json()) as unknown;
  if (!Array.isArray(list)) throw new PortTaken(`port ${port} is answered by another program, not by DevTools`);
  return list as PageTarget[];
}

async function openSession(port: number, target: PageTarget): Promise<PageSession> {
  const client = await CDP({ host: '127.0.0.1', port, target: target.id, local: true });
  await client.Runtime.enable();

  const evaluate = async <T>(expression: string): Promise<T> => {
    const { result, exceptionDetails } = await client.Runtime.evaluate({
      expression,
      awaitPromise: true,
      returnByValue: true,
    });
    if (exceptionDetails) {
      const reason = exceptionDetails.exception?.description ?? exceptionDetails.text;
      throw new Error(`page evaluation failed: ${reason}`);
    }
    return result.value as T;
  };

  // The channel object itself, so the test needs nothing from the page's code.
  const invoke = <T>(command: string, args: Record<string, unknown> = {}) =>
    evaluate<InvokeAnswer<T>>(`(async () => {
      const host = await window.__veltoShell.ready;
      const id = 'e2e-' + Math.random().toString(36).slice(2);
      return await new Promise((resolve) => {
        const onReply = (replyId, ok, json) => {
          if (replyId !== id) return;
          host.reply.disconnect(onReply);
          resolve({ ok, value: JSON.parse(json) });
        };
        host.reply.connect(onReply);
        host.invoke(id, ${JSON.stringify(command)}, ${JSON.stringify(JSON.stringify(args))});
      });
    })()`);

  const recordEvents = (name: string) =>
    evaluate<void>(`(async () => {
      const host = await window.__veltoShell.ready;
      window.__e2eEvents = window.__e2eEvents || {};
      if (window.__e2eEvents[${JSON.stringify(name)}]) return;
      window.__e2eEvents[${JSON.stringify(name)}] = [];
      host.event.connect((event, payload) => {
        if (event === ${JSON.stringify(name)}) window.__e2eEvents[event].push(JSON.parse(payload));
      });
    })()`);

  const events = <T>(name: string) =>
    evaluate<T[]>(`(window.__e2eEvents && window.__e2eEvents[${JSON.stringify(name)}]) || []`);

  const screenshot = async (file: string) => {
    const { data } = await client.Page.captureScreenshot({ format: 'png' });
    // Artefact folders (test-results/) do not exist in a fresh clone.
    await mkdir(path.dirname(path.resolve(file)), { recursive: true });
    await writeFile(file, Buffer.from(data, 'base64'));
  };

  return { client, evaluate, invoke, recordEvents, events, screenshot, close: () => client.close() };
}

/**
 * Starts `velto` on the display with a fresh HOME (XDG data and cache inside
 * it) unless `home` is given, and waits until its DevTools endpoint answers.
 */
export async function startDesktopHost(options: DesktopHostOptions): Promise<DesktopHost> {
  // A free port can be taken by another process before velto binds it (other hosts' loopback
  // channels pick ports too); the start is then made again on a new port.
  for (let attempt = 1; ; attempt += 1) {
    try {
      return await startDesktopHostOnce(options);
    } catch (error) {
      if (!(error instanceof PortTaken) || attempt === 3) throw error;
    }
  }
}

async function startDesktopHostOnce(options: DesktopHostOptions): Promise<DesktopHost> {
  const ownsHome = options.home === undefined;
  const home = options.home ?? (await mkdtemp(path.join(os.tmpdir(), 'velto-e2e-home-')));
  const debugPort = await freePort();
  const child = spawn(options.executable ?? veltoExecutable(), options.args ?? [], {
    cwd: options.cwd,
    env: {
      ...process.env,
      DISPLAY: options.display.display,
      HOME: home,
      XDG_DATA_HOME: path.join(home, 'data'),
      XDG_CACHE_HOME: path.join(home, 'cache'),
      XDG_CONFIG_HOME: path.join(home, 'config'),
      QTWEBENGINE_REMOTE_DEBUGGING: `127.0.0.1:${debugPort}`,
      QTWEBENGINE_CHROMIUM_FLAGS: '--ignore-gpu-blocklist',
      ...options.env,
    },
    stdio: ['ignore', 'pipe', 'pipe'],
  });
  let output = '';
  child.stdout?.on('data', (chunk) => (output += chunk.toString()));
  child.stderr?.on('data', (chunk) => (output += chunk.toString()));
  const exited = exitPromise(child);
  let ended: number | string | undefined;
  void exited.then((outcome) => (ended = outcome));
  const sessions: PageSession[] = [];

  const pages = async () => (await jsonList(debugPort)).filter((target) => target.type === 'page');
  const host: DesktopHost = {
    process: child,
    home,
    debugPort,
    output: () => output,
    exited,
    pages,
    waitForPage: (predicate, timeoutMs = 20000) =>
      waitFor('a page target', async () => (await pages()).find(predicate), timeoutMs),
    connect: async (target) => {
      const session = await openSession(debugPort, target);
      sessions.push(session);
      return session;
    },
    stop: async () => {
      await Promise.all(sessions.map((session) => session.close().catch(() => undefined)));
      await stopProcess(child, exited);
      if (ownsHome) await rm(home, { recursive: true, force: true });
    },
  };

  if (options.waitForDevTools ?? true) {
    try {
      await waitFor(
        'the DevTools endpoint of velto',
        async () => {
          if (ended !== undefined) throw new GiveUp(`velto ended (${ended}) before its DevTools endpoint answered: ${output}`);
          return Array.isArray(await jsonList(debugPort));
        },
        20000,
        100,
      );
    } catch (error) {
      await host.stop();
      throw error;
    }
  }
  return host;
}

/** Waits until the page's shell channel is up (the bootstrap resolved `ready`). */
export async function waitForShellReady(page: PageSession, timeoutMs = 20000): Promise<void> {
  await waitFor(
    'the shell channel in the page',
    () => page.evaluate<boolean>('!!window.__veltoShell && window.__veltoShell.ready.then(() => true)'),
    timeoutMs,
  );
}

export interface NativeWindow {
  id: string;
  title: string;
  width: number;
  height: number;
}

function runTool(command: string, args: string[], display: XvfbDisplay, timeoutMs = 10000): Promise<string> {
  return new Promise((resolve, reject) => {
    const child = spawn(command, args, { env: { ...process.env, DISPLAY: display.display }, stdio: ['ignore', 'pipe', 'pipe'] });
    // A tool waiting for a window state that never comes must not hang the test.
    const timer = setTimeout(() => child.kill('SIGKILL'), timeoutMs);
    child.once('exit', () => clearTimeout(timer));
    let out = '';
    let err = '';
    child.stdout.on('data', (chunk) => (out += chunk.toString()));
    child.stderr.on('data', (chunk) => (err += chunk.toString()));
    child.once('error', reject);
    child.once('exit', (code) => (code === 0 || (command === 'xdotool' && code === 1 && err === '') ? resolve(out) : reject(new Error(`${command} ${args.join(' ')}: ${err || code}`))));
  });
}

/** Visible top-level windows on the display with their UTF-8 titles and inner sizes. */
export async function nativeWindows(display: XvfbDisplay): Promise<NativeWindow[]> {
  const ids = (await runTool('xdotool', ['search', '--onlyvisible', '--name', '.'], display)).split(/\s+/).filter(Boolean);
  const windows: NativeWindow[] = [];
  for (const id of ids) {
    try {
      const name = await runTool('xprop', ['-id', id, '_NET_WM_NAME'], display);
      const title = /= "(.*)"\s*$/.exec(name.trim())?.[1];
      if (title === undefined) continue;
      const info = await runTool('xwininfo', ['-id', id], display);
      const width = Number(/Width: (\d+)/.exec(info)?.[1]);
      const height = Number(/Height: (\d+)/.exec(info)?.[1]);
      windows.push({ id, title, width, height });
    } catch {
      // The window went away between the search and the query.
    }
  }
  return windows;
}

/** Focuses a native window and types an X key combination into it, e.g. "ctrl+shift+b". */
export async function pressKeys(display: XvfbDisplay, windowId: string, keys: string): Promise<void> {
  await runTool('xdotool', ['windowfocus', '--sync', windowId], display);
  await runTool('xdotool', ['key', '--clearmodifiers', keys], display);
}

/** The window's _NET_WM_STATE atoms, e.g. ["_NET_WM_STATE_FULLSCREEN"]. */
export async function nativeWindowStates(display: XvfbDisplay, windowId: string): Promise<string[]> {
  const text = await runTool('xprop', ['-id', windowId, '_NET_WM_STATE'], display);
  const list = /=\s*(.*)$/.exec(text.trim())?.[1] ?? '';
  return list.split(',').map((atom) => atom.trim()).filter(Boolean);
}

/** Focuses a native window and types text into it as key presses. */
export async function typeText(display: XvfbDisplay, windowId: string, text: string): Promise<void> {
  await runTool('xdotool', ['windowfocus', '--sync', windowId], display);
  await runTool('xdotool', ['type', '--delay', '5', text], display);
}

export interface SizeHints {
  minimum?: [number, number];
  maximum?: [number, number];
}

/** The minimum and maximum sizes the window asks the window manager for (WM_NORMAL_HINTS). */
export async function nativeSizeHints(display: XvfbDisplay, windowId: string): Promise<SizeHints> {
  const text = await runTool('xprop', ['-id', windowId, 'WM_NORMAL_HINTS'], display);
  const size = (kind: string): [number, number] | undefined => {
    const found = new RegExp(`program specified ${kind} size: (\\d+) by (\\d+)`).exec(text);
    return found ? [Number(found[1]), Number(found[2])] : undefined;
  };
  const hints: SizeHints = {};
  const minimum = size('minimum');
  const maximum = size('maximum');
  if (minimum) hints.minimum = minimum;
  if (maximum) hints.maximum = maximum;
  return hints;
}

/** The editor page of a started host, once `window.veltoDesktop` is published. */
export async function connectEditorPage(host: DesktopHost): Promise<PageSession> {
  const page = await host.connect(await host.waitForPage((target) => target.url === EDITOR_URL));
  await waitFor('the desktop bridge', () => page.evaluate<boolean>('!!window.veltoDesktop'));
  return page;
}
