// Builds the benchmark page, serves it on 127.0.0.1, runs it in headless
// Chromium (WebGL through SwiftShader) and prints the figures.
import { mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import type { Page } from 'playwright-core';
import { build } from 'vite';
import { CROSS_ORIGIN_ISOLATION_HEADERS, launchChromium, startStaticServer } from '../../e2e/support/web';
import { WEBGL_ARGS } from '../../e2e/render-support/page';
import { reportAgainstTarget } from '../support/figures';

const here = path.dirname(new URL(import.meta.url).pathname);

interface Timing { medianMs: number; meanMs: number; p95Ms: number }
interface Results {
  sprites: { rebuild: Timing; patch: Timing; frame: Timing; still: Timing };
  bare: { update: Timing; frame: Timing };
  particles: { patch: Timing; frame: Timing };
  rebuild2000: { rebuild: Timing };
  parented: { patch: Timing };
  coldRebuild: number;
  /** Whether the page was cross-origin isolated, so its timer stepped in microseconds. */
  fineTimer: boolean;
}

const ms = (t: Timing) => `median ${t.medianMs.toFixed(2)} ms, mean ${t.meanMs.toFixed(2)} ms, p95 ${t.p95Ms.toFixed(2)} ms`;

const profiling = process.argv.includes('--profile');
// Which renderer scenario to list with --profile: 0 moving sprites (first round), 3 particles, 4 parented sprites.
const profiledScenario = Number(process.argv[process.argv.indexOf('--profile') + 1]) || 0;

interface ProfileNode { id: number; callFrame: { functionName: string; url: string; lineNumber: number }; positionTicks?: { line: number; ticks: number }[] }
interface CpuProfile { nodes: ProfileNode[]; samples?: number[]; timeDeltas?: number[] }

/** With --profile the whole run is sampled through the DevTools protocol and the hottest functions are listed. */
async function startProfiler(page: Page): Promise<{ stop(): Promise<CpuProfile> }> {
  const session = await page.context().newCDPSession(page);
  const patchProfiles: CpuProfile[] = [];
  session.on('Profiler.consoleProfileFinished', (event: { profile: CpuProfile }) => patchProfiles.push(event.profile));
  await session.send('Profiler.enable');
  await session.send('Profiler.setSamplingInterval', { interval: 100 });
  return {
    stop: async () => {
      await session.send('Profiler.disable');
      const profile = patchProfiles[profiledScenario];
      if (!profile) throw new Error(`the page recorded no patch profile for scenario ${profiledScenario}`);
      return profile;
    },
  };
}

function printHotFunctions(profile: CpuProfile): void {
  const selfMs = new Map<number, number>();
  const samples = profile.samples ?? [];
  const deltas = profile.timeDeltas ?? [];
  for (let i = 0; i < samples.length; i += 1) selfMs.set(samples[i], (selfMs.get(samples[i]) ?? 0) + (deltas[i] ?? 0) / 1000);
  const byFunction = new Map<string, number>();
  for (const node of profile.nodes) {
    const { functionName, url, lineNumber } = node.callFrame;
    const label = `${functionName || '(anonymous)'} ${url.split('/').pop() ?? ''}:${lineNumber + 1}`;
    byFunction.set(label, (byFunction.get(label) ?? 0) + (selfMs.get(node.id) ?? 0));
  }
  const byLine = new Map<string, number>();
  for (const node of profile.nodes) {
    for (const { line, ticks } of node.positionTicks ?? []) {
      const label = `${node.callFrame.url.split('/').pop() ?? ''}:${line}`;
      byLine.set(label, (byLine.get(label) ?? 0) + ticks);
    }
  }
  console.log('Hottest source lines of the built page, in samples:');
  for (const [label, ticks] of [...byLine].sort((a, b) => b[1] - a[1]).slice(0, 25)) console.log(`  ${String(ticks).padStart(8)}  ${label}`);
  const total = [...byFunction.values()].reduce((sum, value) => sum + value, 0);
  console.log(`Hottest functions by self time in the profiled patch (of ${total.toFixed(0)} ms sampled):`);
  for (const [label, value] of [...byFunction].sort((a, b) => b[1] - a[1]).slice(0, 30)) {
    console.log(`  ${value.toFixed(1).padStart(8)} ms  ${label}`);
  }
}

async function main(): Promise<void> {
  const outDir = await mkdtemp(path.join(tmpdir(), 'velto-render-bench-'));
  try {
    await build({ root: path.join(here, 'page'), base: './', logLevel: 'error', build: { outDir, emptyOutDir: true, target: 'chrome102', minify: !profiling } });
    // Served cross-origin isolated so the page's timer steps in microseconds: the patch figures are
    // a millisecond or two, and steps of 0.1 ms would move their ratio by up to a tenth.
    const server = await startStaticServer(outDir, CROSS_ORIGIN_ISOLATION_HEADERS);
    const browser = await launchChromium({ extraArgs: WEBGL_ARGS });
    try {
      const page = await browser.newPage({ viewport: { width: 800, height: 500 } });
      await page.goto(profiling ? `${server.url}?profile` : server.url);
      await page.waitForFunction(() => 'runRenderBenchmark' in window);
      const profiler = profiling ? await startProfiler(page) : null;
      const results = await page.evaluate(() => (window as unknown as { runRenderBenchmark(): Promise<unknown> }).runRenderBenchmark()) as Results;
      if (profiler) printHotFunctions(await profiler.stop());
      const ratioPatch = results.sprites.patch.medianMs / results.bare.update.medianMs;
      const ratioFrame = results.sprites.frame.medianMs / results.bare.frame.medianMs;
      console.log('Scene renderer, headless Chromium with SwiftShader WebGL, 640 × 360; 10,000-sprite figures pooled over three alternating rounds');
      console.log(results.fineTimer ? 'timer: cross-origin isolated page, microsecond steps' : 'timer: the page is not cross-origin isolated, so times step in 0.1 ms');
      console.log(`cold, first in the page: first full rebuild of the 10,000-entity scene ${results.coldRebuild.toFixed(1)} ms`);
      reportAgainstTarget('10,000 moving sprites, per-frame patch (updateRuntimeScene), median', results.sprites.patch.medianMs, 6, ms(results.sprites.patch), ' ms');
      console.log(`10,000 moving sprites, patch + draw: ${ms(results.sprites.frame)}`);
      console.log(`10,000 sprites, patch with nothing moved (bookkeeping only): ${ms(results.sprites.still)}`);
      console.log(`bare Pixi loop moving the same sprites, update: ${ms(results.bare.update)}; update + draw: ${ms(results.bare.frame)}`);
      reportAgainstTarget('ratio to the bare loop, patch only', ratioPatch, 1.3, ratioPatch.toFixed(2));
      reportAgainstTarget('ratio to the bare loop, frame (patch + draw)', ratioFrame, 1.5, ratioFrame.toFixed(2));
      reportAgainstTarget('2,000 sprites and 500 live particles, per-frame patch, median', results.particles.patch.medianMs, 8, ms(results.particles.patch), ' ms');
      console.log(`10,000 moving sprites, 9,900 of them children of 100 moving parents, per-frame patch: ${ms(results.parented.patch)}`);
      reportAgainstTarget('full rebuild of a 2,000-entity scene, median', results.rebuild2000.rebuild.medianMs, 250, ms(results.rebuild2000.rebuild), ' ms');
      console.log(`full rebuild of a 10,000-entity scene (warm): ${ms(results.sprites.rebuild)}`);
    } finally {
      await browser.close();
      await server.close();
    }
  } finally {
    // A profiled build stays for reading the hot lines.
    if (profiling) console.log(`built page kept in ${outDir}`);
    else await rm(outDir, { recursive: true, force: true });
  }
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
