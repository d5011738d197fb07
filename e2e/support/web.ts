// Helpers for end-to-end tests of the web page: a small static file server on
// 127.0.0.1 and a headless Chromium (Debian's, never a downloaded one) driven
// through playwright-core.
import { createServer, type Server } from 'node:http';
import { existsSync } from 'node:fs';
import { readFile, stat } from 'node:fs/promises';
import path from 'node:path';
import type { AddressInfo } from 'node:net';
import { chromium, type Browser } from 'playwright-core';

export interface StaticServer {
  /** Base URL with a trailing slash, for example http://127.0.0.1:41234/ */
  url: string;
  port: number;
  close(): Promise<void>;
}

const CONTENT_TYPES: Record<string, string> = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.json': 'application/json; charset=utf-8',
  '.map': 'application/json; charset=utf-8',
  '.svg': 'image/svg+xml',
  '.png': 'image/png',
  '.jpg': 'image/jpeg',
  '.jpeg': 'image/jpeg',
  '.gif': 'image/gif',
  '.webp': 'image/webp',
  '.ico': 'image/x-icon',
  '.wasm': 'application/wasm',
  '.ttf': 'font/ttf',
  '.woff': 'font/woff',
  '.woff2': 'font/woff2',
  '.wav': 'audio/wav',
  '.mp3': 'audio/mpeg',
  '.ogg': 'audio/ogg',
  '.txt': 'text/plain; charset=utf-8',
};

export function contentTypeOf(filePath: string): string {
  return CONTENT_TYPES[path.extname(filePath).toLowerCase()] ?? 'application/octet-stream';
}

/**
 * Maps a request URL onto a file inside `root`, or null when the decoded path
 * would leave the folder. A path ending in "/" serves its index.html.
 */
export function resolveRequestPath(root: string, requestUrl: string): string | null {
  let pathname: string;
  try {
    pathname = decodeURIComponent(new URL(requestUrl, 'http://127.0.0.1').pathname);
  } catch {
    return null;
  }
  if (pathname.includes('\0')) return null;
  if (pathname.endsWith('/')) pathname += 'index.html';
  const base = path.resolve(root);
  const target = path.resolve(base, `.${pathname}`);
  if (target !== base && !target.startsWith(base + path.sep)) return null;
  return target;
}

/**
 * Headers that make a page cross-origin isolated: its `performance.now()` then steps in
 * microseconds instead of tenths of a millisecond, which benchmarks of sub-millisecond work need.
 */
export const CROSS_ORIGIN_ISOLATION_HEADERS: Readonly<Record<string, string>> = {
  'cross-origin-opener-policy': 'same-origin',
  'cross-origin-embedder-policy': 'require-corp',
};

/** Serves the files of `root` on 127.0.0.1 at a free port chosen by the system, with `headers` on every file. */
export async function startStaticServer(root: string, headers: Readonly<Record<string, string>> = {}): Promise<StaticServer> {
  const server: Server = createServer((request, response) => {
    void (async () => {
      const target = resolveRequestPath(root, request.url ?? '/');
      if (target === null) {
        response.writeHead(403, { 'content-type': 'text/plain' }).end('Forbidden');
        return;
      }
      try {
        const info = await stat(target);
        if (!info.isFile()) throw new Error('not a file');
        const body = await readFile(target);
        response
          .writeHead(200, { ...headers, 'content-type': contentTypeOf(target), 'cache-control': 'no-store' })
          .end(request.method === 'HEAD' ? undefined : body);
      } catch {
        response.writeHead(404, { 'content-type': 'text/plain' }).end('Not found');
      }
    })();
  });
  await new Promise<void>((resolve, reject) => {
    server.once('error', reject);
    server.listen(0, '127.0.0.1', () => resolve());
  });
  const { port } = server.address() as AddressInfo;
  return {
    url: `http://127.0.0.1:${port}/`,
    port,
    close: () =>
      new Promise<void>((resolve) => {
        server.closeAllConnections();
        server.close(() => resolve());
      }),
  };
}

/** The chromium executable: the first `chromium` on PATH, else Debian's. */
export function findChromium(): string {
  for (const dir of (process.env.PATH ?? '').split(path.delimiter)) {
    if (!dir) continue;
    const candidate = path.join(dir, 'chromium');
    if (existsSync(candidate)) return candidate;
  }
  return '/usr/bin/chromium';
}

/** Flags that keep a test browser quiet and off the network. */
export const QUIET_BROWSER_ARGS: readonly string[] = [
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-sync',
  '--no-first-run',
  '--disable-quic',
];

export interface LaunchOptions {
  /** Extra Chromium flags, for example to get WebGL through SwiftShader. */
  extraArgs?: readonly string[];
}

/** Chromium's sandbox cannot start for root; everyone else keeps it. */
export function browserArgs(extraArgs: readonly string[] = [], uid = process.getuid?.()): string[] {
  const args = [...QUIET_BROWSER_ARGS, ...extraArgs];
  if (uid === 0) args.push('--no-sandbox');
  return args;
}

/** Starts a headless Chromium. The caller closes it (`browser.close()`). */
export async function launchChromium(options: LaunchOptions = {}): Promise<Browser> {
  return chromium.launch({
    executablePath: findChromium(),
    headless: true,
    args: browserArgs(options.extraArgs),
  });
}
