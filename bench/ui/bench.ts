// Builds the UI benchmark page, serves it on 127.0.0.1, runs it in headless Chromium (WebGL
// through SwiftShader) and prints the figures.
import { mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { build } from 'vite';
import { launchChromium, startStaticServer } from '../../e2e/support/web';
import { WEBGL_ARGS } from '../../e2e/render-support/page';

const here = path.dirname(new URL(import.meta.url).pathname);
interface Timing { medianMs: number; meanMs: number; p95Ms: number }
interface Round { firstRebuildMs: number; firstPatchMs: number; patch: Timing; frame: Timing; refused: number }

const ms = (t: Timing) => `median ${t.medianMs.toFixed(3)} ms, p95 ${t.p95Ms.toFixed(3)} ms`;
const median = (values: number[]) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const pooled = (rounds: Round[], pick: (round: Round) => Timing): Timing => ({
  medianMs: median(rounds.map((round) => pick(round).medianMs)),
  meanMs: median(rounds.map((round) => pick(round).meanMs)),
  p95Ms: Math.max(...rounds.map((round) => pick(round).p95Ms)),
});

const TARGET_MS = 2;

async function main(): Promise<void> {
  const outDir = await mkdtemp(path.join(tmpdir(), 'velto-ui-bench-'));
  try {
    await build({ root: path.join(here, 'page'), base: './', logLevel: 'error', build: { outDir, emptyOutDir: true, target: 'chrome102' } });
    const server = await startStaticServer(outDir);
    const browser = await launchChromium({ extraArgs: WEBGL_ARGS });
    try {
      const page = await browser.newPage({ viewport: { width: 1300, height: 740 } });
      await page.goto(server.url);
      await page.waitForFunction(() => 'runUIBenchmark' in window);
      const results = (await page.evaluate(() => (window as unknown as { runUIBenchmark(): Promise<unknown> }).runUIBenchmark())) as { ui: Round[]; world: Round[] };
      const uiPatch = pooled(results.ui, (round) => round.patch);
      const worldPatch = pooled(results.world, (round) => round.patch);
      console.log('Screen-space UI, headless Chromium with SwiftShader WebGL, 1280 × 720; medians of three alternating rounds of 300 frames');
      console.log(`cold: first rebuild of the 300-element UI ${results.ui[0].firstRebuildMs.toFixed(1)} ms, first patch ${results.ui[0].firstPatchMs.toFixed(2)} ms`);
      const verdict = uiPatch.medianMs <= TARGET_MS && uiPatch.p95Ms <= TARGET_MS ? '' : 'FAIL ';
      console.log(`${verdict}300 UI elements (30 panels of buttons and texts, focus moving, one text changing), per-frame patch: ${ms(uiPatch)} (target at most ${TARGET_MS} ms)`);
      console.log(`300 UI elements, patch + draw: ${ms(pooled(results.ui, (round) => round.frame))}`);
      console.log(`baseline: 300 world sprites and texts moving, per-frame patch: ${ms(worldPatch)}; patch + draw: ${ms(pooled(results.world, (round) => round.frame))}`);
      console.log(`ratio of the UI patch to the world patch of as many elements: ${(uiPatch.medianMs / worldPatch.medianMs).toFixed(2)}`);
      const refused = results.ui.reduce((sum, round) => sum + round.refused, 0);
      if (refused > 0) console.log(`FAIL the UI patch asked for ${refused} rebuilds in a scene whose structure never changed`);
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
