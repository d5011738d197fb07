// Prints: cold start of `velto` to the editor page's load event (and to the
// desktop bridge being published), median of several runs, each with a fresh
// HOME; and the median round trip of `current_project_path` over the bridge.
import {
  EDITOR_URL,
  startDesktopHost,
  startXvfb,
  veltoExecutable,
  waitFor,
  type PageSession,
} from '../../e2e/support/desktop-host';

const RUNS = Number(process.env.VELTO_BENCH_RUNS ?? 5);
const ROUND_TRIPS = Number(process.env.VELTO_BENCH_ROUND_TRIPS ?? 1000);

function median(values: number[]): number {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
}

function percentile(values: number[], p: number): number {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor((sorted.length * p) / 100))];
}

async function roundTrips(page: PageSession, count: number): Promise<number[]> {
  return page.evaluate<number[]>(`(async () => {
    const host = await window.__veltoShell.ready;
    const waiting = new Map();
    host.reply.connect((id, ok, json) => { const done = waiting.get(id); if (done) { waiting.delete(id); done(); } });
    const times = [];
    for (let i = 0; i < ${count}; i += 1) {
      const id = 'bench-' + i;
      const start = performance.now();
      await new Promise((resolve) => { waiting.set(id, resolve); host.invoke(id, 'current_project_path', '{}'); });
      times.push(performance.now() - start);
    }
    return times;
  })()`);
}

const display = await startXvfb();
const loads: number[] = [];
const bridges: number[] = [];
let trips: number[] = [];
try {
  // One unmeasured start brings the executable and Qt's libraries into the page cache.
  const warm = await startDesktopHost({ display });
  await warm.waitForPage((target) => target.url === EDITOR_URL);
  await warm.stop();

  for (let run = 0; run < RUNS; run += 1) {
    const started = Date.now();
    const host = await startDesktopHost({ display, waitForDevTools: false });
    try {
      const target = await waitFor('the editor page', async () =>
        (await host.pages().catch(() => [])).find((t) => t.url === EDITOR_URL), 30000, 5);
      const page = await host.connect(target);
      await waitFor('the desktop bridge', () => page.evaluate<boolean>('!!window.veltoDesktop'), 30000, 5);
      bridges.push(Date.now() - started);
      const loadEnd = await waitFor('the load event', () =>
        page.evaluate<number>(`(() => {
          const entry = performance.getEntriesByType('navigation')[0];
          return entry && entry.loadEventEnd > 0 ? performance.timeOrigin + entry.loadEventEnd : 0;
        })()`), 30000, 5);
      loads.push(loadEnd - started);
      if (run === RUNS - 1) trips = await roundTrips(page, ROUND_TRIPS);
    } finally {
      await host.stop();
    }
  }
} finally {
  await display.stop();
}

console.log(`executable: ${veltoExecutable()}`);
console.log(`cold start to editor page loaded: median ${median(loads).toFixed(0)} ms (runs: ${loads.map((v) => v.toFixed(0)).join(', ')}; target <= 1500 ms)`);
console.log(`cold start to desktop bridge published: median ${median(bridges).toFixed(0)} ms (runs: ${bridges.join(', ')})`);
console.log(`current_project_path round trip: median ${median(trips).toFixed(3)} ms, p95 ${percentile(trips, 95).toFixed(3)} ms over ${trips.length} calls (target <= 2 ms)`);
