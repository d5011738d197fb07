// The Animation tab's figures: one scrub step of a 200-key clip on a 1,000-entity scene (preview
// time stored, posed scene patched into the renderer) against the renderer's own patch of one
// moved sprite, and frame times while panning a 100-state animator graph against idle frames.
import { mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { build } from 'vite';
import react from '@vitejs/plugin-react';
import { launchChromium, startStaticServer } from '../../e2e/support/web';
import { WEBGL_ARGS } from '../../e2e/render-support/page';
import { line, ms, type Timing } from './sceneTools';

const here = path.dirname(new URL(import.meta.url).pathname);

interface Results {
  scrubbing: { step: Timing; bare: Timing };
  panning: { frame: Timing; work: Timing; idle: Timing; panned: string };
}

export async function runTimelineBench(): Promise<void> {
  const outDir = await mkdtemp(path.join(tmpdir(), 'velto-timeline-bench-'));
  try {
    await build({ root: path.join(here, 'timeline-page'), base: './', logLevel: 'error', plugins: [react()], build: { outDir, emptyOutDir: true, target: 'chrome102' } });
    const server = await startStaticServer(outDir);
    const browser = await launchChromium({ extraArgs: WEBGL_ARGS });
    try {
      const page = await browser.newPage({ viewport: { width: 1000, height: 1000 } });
      await page.goto(server.url);
      await page.waitForFunction(() => 'runTimelineBenchmark' in window);
      const r = (await page.evaluate(() => (window as unknown as { runTimelineBenchmark(): Promise<unknown> }).runTimelineBenchmark())) as Results;
      console.log('Animation tab, headless Chromium with SwiftShader WebGL, the real editor store');
      line('1,000 entities, 200-key clip, one scrub step (preview time + posed scene + render patch)', r.scrubbing.step, 8, `the renderer's patch of one moved sprite alone: ${ms(r.scrubbing.bare)}, ratio ${(r.scrubbing.step.medianMs / r.scrubbing.bare.medianMs).toFixed(2)}`);
      line('100-state animator graph, frame time while panning (60 fps)', r.panning.frame, 17, `idle frames of the same page: ${ms(r.panning.idle)}, ratio ${(r.panning.frame.medianMs / r.panning.idle.medianMs).toFixed(2)}; the pointer move's own work ${ms(r.panning.work)}; view after the pan: ${r.panning.panned}`);
    } finally {
      await browser.close();
      await server.close();
    }
  } finally {
    await rm(outDir, { recursive: true, force: true });
  }
}

if (process.argv[1] && path.resolve(process.argv[1]) === path.resolve(new URL(import.meta.url).pathname)) {
  runTimelineBench().catch((error: unknown) => {
    console.error(error);
    process.exit(1);
  });
}
