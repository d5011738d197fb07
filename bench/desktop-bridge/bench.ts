// Starts the real desktop host under a private Xvfb several times and reports:
// the time from spawning the process to the editor page's load event and to
// `window.veltoDesktop` being published; then, in one running editor, the
// median round trip of `current_project_path` measured inside the page over
// the shell's channel (no DevTools traffic in the timed part).
import { performance } from 'node:perf_hooks';
import { EDITOR_URL, startDesktopHost, startXvfb, waitFor } from '../../e2e/support/desktop-host';
import { DESKTOP_BRIDGE_READY_MARK } from '../../src/desktop/initializeDesktopBridge';

const START_ROUNDS = Number(process.env.BENCH_ROUNDS ?? 5);
const ROUND_TRIPS = 500;
const START_TARGET_MS = 1500;
const ROUND_TRIP_TARGET_MS = 2;

function median(values: number[]): number {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
}

interface StartFigures {
  loadedMs: number;
  bridgeMs: number;
  roundTripsMs?: number[];
}

async function startOnce(display: Awaited<ReturnType<typeof startXvfb>>, measureRoundTrips: boolean): Promise<StartFigures> {
  const spawnedAt = Date.now();
  const host = await startDesktopHost({ display });
  try {
    const page = await host.connect(await host.waitForPage((target) => target.url.startsWith(EDITOR_URL), 30000));
    await waitFor('window.veltoDesktop', () => page.evaluate<boolean>('!!window.veltoDesktop'), 30000, 20);
    // Both moments come from the page's own clock (epoch milliseconds), not from polling.
    const loadedAt = await page.evaluate<number>(
      "performance.timeOrigin + performance.getEntriesByType('navigation')[0].loadEventEnd",
    );
    const bridgeAt = await page.evaluate<number>(
      `performance.timeOrigin + performance.getEntriesByName(${JSON.stringify(DESKTOP_BRIDGE_READY_MARK)})[0].startTime`,
    );
    const figures: StartFigures = { loadedMs: loadedAt - spawnedAt, bridgeMs: bridgeAt - spawnedAt };
    if (measureRoundTrips) {
      figures.roundTripsMs = await page.evaluate<number[]>(`(async () => {
        const host = await window.__veltoShell.ready;
        const waiting = new Map();
        host.reply.connect((id, ok, json) => {
          const done = waiting.get(id);
          if (done) { waiting.delete(id); done(); }
        });
        const times = [];
        for (let i = 0; i < ${ROUND_TRIPS}; i += 1) {
          const id = 'bench-' + i;
          const started = performance.now();
          await new Promise((resolve) => { waiting.set(id, resolve); host.invoke(id, 'current_project_path', '{}'); });
          times.push(performance.now() - started);
        }
        return times;
      })()`);
    }
    return figures;
  } finally {
    await host.stop();
  }
}

async function main(): Promise<void> {
  const display = await startXvfb();
  try {
    const runs: StartFigures[] = [];
    const wallStart = performance.now();
    for (let round = 0; round < START_ROUNDS; round += 1) runs.push(await startOnce(display, round === START_ROUNDS - 1));
    const loaded = median(runs.map((run) => run.loadedMs));
    const bridge = median(runs.map((run) => run.bridgeMs));
    const trips = runs.at(-1)?.roundTripsMs ?? [];
    // The first calls warm the channel; they are not the steady state.
    const roundTrip = median(trips.slice(20));
    console.log(`desktop-bridge: ${START_ROUNDS} cold starts, ${ROUND_TRIPS} round trips (${((performance.now() - wallStart) / 1000).toFixed(1)} s)`);
    console.log(`  cold start to editor page loaded: median ${loaded.toFixed(0)} ms (target at most ${START_TARGET_MS} ms)`);
    console.log(`  cold start to window.veltoDesktop: median ${bridge.toFixed(0)} ms`);
    console.log(`  current_project_path round trip: median ${roundTrip.toFixed(3)} ms (target at most ${ROUND_TRIP_TARGET_MS} ms)`);
    if (loaded > START_TARGET_MS) console.log('  cold start above target');
    if (roundTrip > ROUND_TRIP_TARGET_MS) console.log('  round trip above target');
  } finally {
    await display.stop();
  }
}

void main().catch((error: unknown) => {
  console.error(error);
  process.exitCode = 1;
});
