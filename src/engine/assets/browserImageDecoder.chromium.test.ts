// The browser decoder run in a real Chromium page: the page's own image decoder must
// report natural sizes and refuse pictures whose header is fine but whose data is not.
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { Browser, Page } from 'playwright-core';
import { launchChromium } from '../../../e2e/support/web';
import { createBrowserImageSizeDecoder } from './browserImageDecoder';
import { bytesToDataUrl } from './dataUrl';
import { encodePng } from './testing/imageFixtures';

let browser: Browser;
let page: Page;

beforeAll(async () => {
  browser = await launchChromium();
  page = await browser.newPage();
});

afterAll(async () => {
  await browser?.close();
});

type Outcome = { ok: true; width: number; height: number } | { ok: false };

// Runs the adapter's own code in the page: the factory is self-contained (its only outside
// references are the page's Image and createImageBitmap). `viaImage` turns the bitmap path off.
async function decodeInPage(bytes: Uint8Array, viaImage = false): Promise<Outcome> {
  return page.evaluate(
    async ({ factorySource, url, data, imageOnly }) => {
      type Decode = (u: string, b: Uint8Array) => Promise<{ width: number; height: number }>;
      const factory = (0, eval)(`(${factorySource})`) as (image?: unknown, bitmap?: unknown) => Decode;
      try {
        const size = await (imageOnly ? factory(undefined, null) : factory())(url, new Uint8Array(data));
        return { ok: true as const, ...size };
      } catch {
        return { ok: false as const };
      }
    },
    { factorySource: createBrowserImageSizeDecoder.toString(), url: bytesToDataUrl(bytes, 'image/png'), data: [...bytes], imageOnly: viaImage },
  );
}

describe.each([
  ['createImageBitmap', false],
  ['an image element', true],
])('createBrowserImageSizeDecoder in Chromium through %s', (_path, viaImage) => {
  it('reports the natural size of a PNG', async () => {
    await expect(decodeInPage(encodePng(37, 21), viaImage)).resolves.toEqual({ ok: true, width: 37, height: 21 });
  });

  it('refuses a PNG whose header is intact but whose pixel data is cut off', async () => {
    await expect(decodeInPage(encodePng(64, 64).subarray(0, 40), viaImage)).resolves.toEqual({ ok: false });
  });

  it('refuses bytes that are no picture', async () => {
    await expect(decodeInPage(new TextEncoder().encode('hello'), viaImage)).resolves.toEqual({ ok: false });
  });
});
