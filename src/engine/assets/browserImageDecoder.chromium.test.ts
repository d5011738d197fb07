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

// Runs the adapter's own code in the page: the factory is self-contained (its only
// outside reference is the page's Image).
async function decodeInPage(dataUrl: string): Promise<{ ok: true; width: number; height: number } | { ok: false }> {
  return page.evaluate(
    async ({ factorySource, url }) => {
      const factory = (0, eval)(`(${factorySource})`) as () => (u: string) => Promise<{ width: number; height: number }>;
      try {
        const size = await factory()(url);
        return { ok: true as const, ...size };
      } catch {
        return { ok: false as const };
      }
    },
    { factorySource: createBrowserImageSizeDecoder.toString(), url: dataUrl },
  );
}

describe('createBrowserImageSizeDecoder in Chromium', () => {
  it('reports the natural size of a PNG', async () => {
    await expect(decodeInPage(bytesToDataUrl(encodePng(37, 21), 'image/png'))).resolves.toEqual({ ok: true, width: 37, height: 21 });
  });

  it('refuses a PNG whose header is intact but whose pixel data is cut off', async () => {
    const png = encodePng(64, 64);
    const truncated = png.subarray(0, 40);
    await expect(decodeInPage(bytesToDataUrl(truncated, 'image/png'))).resolves.toEqual({ ok: false });
  });

  it('refuses bytes that are no picture', async () => {
    await expect(decodeInPage(bytesToDataUrl(new TextEncoder().encode('hello'), 'image/png'))).resolves.toEqual({ ok: false });
  });
});
