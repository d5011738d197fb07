// The scene view's figures: one gizmo pointer move on a 2,000-entity scene
// (store update + render patch), one tile-brush cell on a 500 × 500 layer, and
// Play Mode start and stop, each with the baseline measured in the same run.
import { mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { build } from 'vite';
import { launchChromium, startStaticServer } from '../../e2e/support/web';
import { WEBGL_ARGS } from '../../e2e/render-support/page';

const here = path.dirname(new URL(import.meta.url).pathname);

export interface Timing {
  medianMs: number;
  p95Ms: number;
  firstMs: number;
}
interface Results {
  gizmo: { move: Timing; bare: Timing; undoSteps: number };
  tiles: { stroke: Timing; bare: Timing };
  play: { start: Timing; stop: Timing; rebuild: Timing };
}

export const ms = (t: Timing) => `median ${t.medianMs.toFixed(2)} ms, p95 ${t.p95Ms.toFixed(2)} ms, first (cold) ${t.firstMs.toFixed(2)} ms`;

export function line(label: string, timing: Timing, target: number, baseline: string): void {
  console.log(`${label}: ${ms(timing)} (target at most ${target} ms); ${baseline}`);
  if (timing.medianMs > target) console.log(`FAIL ${label}: median ${timing.medianMs.toFixed(2)} ms is above ${target} ms`);
}

export async function runSceneToolsBench(): Promise<void> {
  const outDir = await mkdtemp(path.join(tmpdir(), 'velto-scene-bench-'));
  try {
    await build({ root: path.join(here, 'scene-page'), base: './', logLevel: 'error', build: { outDir, emptyOutDir: true, target: 'chrome102' } });
    const server = await startStaticServer(outDir);
    const browser = await launchChromium({ extraArgs: WEBGL_ARGS });
    try {
      const page = await browser.newPage({ viewport: { width: 800, height: 500 } });
      await page.goto(server.url);
      await page.waitForFunction(() => 'runSceneToolsBenchmark' in window);
      const r = (await page.evaluate(() => (window as unknown as { runSceneToolsBenchmark(): Promise<unknown> }).runSceneToolsBenchmark())) as Results;
      console.log('Scene view tools, headless Chromium with SwiftShader WebGL, 800 × 500, the real editor store');
      line('2,000 entities, one move-gizmo pointer move (store update + render patch)', r.gizmo.move, 8, `the renderer's patch alone: ${ms(r.gizmo.bare)}, ratio ${(r.gizmo.move.medianMs / r.gizmo.bare.medianMs).toFixed(2)}; undo steps for the drag: ${r.gizmo.undoSteps}`);
      line('500 × 500 tile layer, one brush cell during a stroke', r.tiles.stroke, 2, `the one-cell store action (copies the layer per cell): ${ms(r.tiles.bare)}, ratio ${(r.tiles.stroke.medianMs / r.tiles.bare.medianMs).toFixed(3)}`);
      line('2,000 entities, Play Mode start (press Play to first game frame)', r.play.start, 300, `an editor rebuild of the same scene: ${ms(r.play.rebuild)}, ratio ${(r.play.start.medianMs / r.play.rebuild.medianMs).toFixed(2)}`);
      line('2,000 entities, Stop to the edited scene shown', r.play.stop, 150, `ratio to the editor rebuild ${(r.play.stop.medianMs / r.play.rebuild.medianMs).toFixed(2)}`);
    } finally {
      await browser.close();
      await server.close();
    }
  } finally {
    await rm(outDir, { recursive: true, force: true });
  }
}

if (process.argv[1] && path.resolve(process.argv[1]) === path.resolve(new URL(import.meta.url).pathname)) {
  runSceneToolsBench().catch((error: unknown) => {
    console.error(error);
    process.exit(1);
  });
}
