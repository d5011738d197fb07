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
import { median, percentile, reportAgainstTarget } from '../support/figures';

const RUNS = Number(process.env.VELTO_BENCH_RUNS ?? 5);
const ROUND_TRIPS = Number(process.env.VELTO_BENCH_ROUND_TRIPS ?? 1000);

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
let firstStart = 0;
try {
  // The first start brings the executable and Qt's libraries into the page cache: reported on its own.
  const firstStarted = Date.now();
  const warm = await startDesktopHost({ display });
  const firstPage = await warm.connect(await warm.waitForPage((target) => target.url === EDITOR_URL, 30000));
  await waitFor('the desktop bridge', () => firstPage.evaluate<boolean>('!!window.veltoDesktop'), 30000, 5);
  firstStart = Date.now() - firstStarted;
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
console.log(`first start of the host to desktop bridge published: ${firstStart} ms (executable and libraries not yet in the page cache)`);
reportAgainstTarget('cold start to editor page loaded, median', median(loads), 1500, `${median(loads).toFixed(0)} ms (runs: ${loads.map((v) => v.toFixed(0)).join(', ')})`, ' ms');
console.log(`cold start to desktop bridge published: median ${median(bridges).toFixed(0)} ms (runs: ${bridges.join(', ')})`);
reportAgainstTarget(
  'current_project_path round trip, median',
  median(trips),
  2,
  `${median(trips).toFixed(3)} ms, p95 ${percentile(trips, 0.95).toFixed(3)} ms over ${trips.length} calls`,
  ' ms',
);
