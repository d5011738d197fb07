// Builds the benchmark page, serves it on 127.0.0.1, runs it in headless
// Chromium (WebGL through SwiftShader) and prints the figures.
import { mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { build } from 'vite';
import { launchChromium, startStaticServer } from '../../e2e/support/web';
import { WEBGL_ARGS } from '../../e2e/render-support/page';

const here = path.dirname(new URL(import.meta.url).pathname);

interface Timing { medianMs: number; meanMs: number; p95Ms: number }
interface Results {
  sprites: { rebuild: Timing; patch: Timing; frame: Timing; still: Timing };
  bare: { update: Timing; frame: Timing };
  particles: { patch: Timing; frame: Timing };
  rebuild2000: { rebuild: Timing };
}

const ms = (t: Timing) => `median ${t.medianMs.toFixed(2)} ms, mean ${t.meanMs.toFixed(2)} ms, p95 ${t.p95Ms.toFixed(2)} ms`;

async function main(): Promise<void> {
  const outDir = await mkdtemp(path.join(tmpdir(), 'velto-render-bench-'));
  try {
    await build({ root: path.join(here, 'page'), base: './', logLevel: 'error', build: { outDir, emptyOutDir: true, target: 'chrome102' } });
    const server = await startStaticServer(outDir);
    const browser = await launchChromium({ extraArgs: WEBGL_ARGS });
    try {
      const page = await browser.newPage({ viewport: { width: 800, height: 500 } });
      await page.goto(server.url);
      await page.waitForFunction(() => 'runRenderBenchmark' in window);
      const results = await page.evaluate(() => (window as unknown as { runRenderBenchmark(): Promise<unknown> }).runRenderBenchmark()) as Results;
      const ratioPatch = results.sprites.patch.medianMs / results.bare.update.medianMs;
      const ratioFrame = results.sprites.frame.medianMs / results.bare.frame.medianMs;
      console.log('Scene renderer, headless Chromium with SwiftShader WebGL, 640 × 360');
      console.log(`10,000 moving sprites, per-frame patch (updateRuntimeScene): ${ms(results.sprites.patch)} (target at most 8 ms)`);
      console.log(`10,000 moving sprites, patch + draw: ${ms(results.sprites.frame)}`);
      console.log(`10,000 sprites, patch with nothing moved (bookkeeping only): ${ms(results.sprites.still)}`);
      console.log(`bare Pixi loop moving the same sprites, update: ${ms(results.bare.update)}; update + draw: ${ms(results.bare.frame)}`);
      console.log(`ratio to the bare loop: frame (patch + draw) ${ratioFrame.toFixed(2)} (target at most 1.5); update only ${ratioPatch.toFixed(2)}`);
      console.log(`2,000 sprites and 500 live particles, per-frame patch: ${ms(results.particles.patch)} (target at most 8 ms)`);
      console.log(`full rebuild of a 2,000-entity scene: ${ms(results.rebuild2000.rebuild)} (target at most 250 ms)`);
      console.log(`full rebuild of a 10,000-entity scene: ${ms(results.sprites.rebuild)}`);
    } finally {
      await browser.close();
      await server.close();
    }
  } finally {
    await rm(outDir, { recursive: true, force: true });
  }
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
