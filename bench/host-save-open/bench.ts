// Saves and reopens a generated project with 200 image assets (about 50 MB of
// data URLs) through `velto invoke`, and compares both times with copying the
// same bytes with `cp` in the same run: as measured, and with the process
// start-up of `velto invoke` (a command that does nothing, same run) taken off.
// A save flushes every file it writes to disk before it reports success, which
// `cp` does not; the saves are also compared with a copy flushed the same way.
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { ASSET_COUNT, makeBigProject, timeMs, veltoInvoke, type InvokeRun } from '../support/bigProject';
import { median, reportAgainstTarget } from '../support/figures';

const ROUNDS = Number(process.env.BENCH_ROUNDS ?? 5);
const RATIO_TARGET = 2;

const work = mkdtempSync(join(tmpdir(), 'velto-bench-save-open-'));
try {
  const run: InvokeRun = { velto: resolve(process.env.VELTO_BIN ?? 'build/host/velto'), options: ['--app-data', join(work, 'app-data')] };
  const projectFile = join(work, 'project', 'bench.velto');
  const request = join(work, 'save-args.json');
  writeFileSync(request, JSON.stringify({ projectPath: projectFile, project: makeBigProject() }));
  const requestBytes = statSync(request).size;
  const out = join(work, 'out.json');
  const openArgs = JSON.stringify({ projectPath: projectFile });

  const cpTimes: number[] = [];
  const durableCpTimes: number[] = [];
  const startTimes: number[] = [];
  const saveTimes: number[] = [];
  const openTimes: number[] = [];
  const saveQuietTimes: number[] = [];
  const openQuietTimes: number[] = [];
  for (let round = 0; round < ROUNDS; round += 1) {
    rmSync(join(work, 'project'), { recursive: true, force: true });
    cpTimes.push(timeMs(() => execFileSync('cp', [request, join(work, `copy-${round}.json`)])));
    const durableCopy = join(work, `durable-copy-${round}.json`);
    durableCpTimes.push(timeMs(() => {
      execFileSync('cp', [request, durableCopy]);
      execFileSync('sync', [durableCopy]);
    }));
    startTimes.push(timeMs(() => veltoInvoke(run, 'desktop_platform', '{}', null, '/dev/null')));
    saveTimes.push(timeMs(() => veltoInvoke(run, 'save_project_file', '-', request, out)));
    openTimes.push(timeMs(() => veltoInvoke(run, 'open_project_file', openArgs, null, out)));
    // The same calls with the printed result discarded: the file work alone.
    rmSync(join(work, 'project'), { recursive: true, force: true });
    saveQuietTimes.push(timeMs(() => veltoInvoke(run, 'save_project_file', '-', request, '/dev/null')));
    openQuietTimes.push(timeMs(() => veltoInvoke(run, 'open_project_file', openArgs, null, '/dev/null')));
    rmSync(join(work, `copy-${round}.json`));
    rmSync(durableCopy);
  }
  const cp = median(cpTimes);
  const durableCp = median(durableCpTimes);
  const start = median(startTimes);
  const openedBytes = statSync(out).size;
  // The timed runs print results of about the document's size; check one.
  if (openedBytes < requestBytes * 0.9) throw new Error(`open printed only ${openedBytes} bytes`);
  console.log(`project: ${ASSET_COUNT} image assets, ${(requestBytes / 1048576).toFixed(1)} MB of document text`);
  console.log(`rounds: ${ROUNDS} (medians; the first round is the cold one: ${cpTimes[0].toFixed(1)} ms cp, ${saveTimes[0].toFixed(1)} ms save, ${openTimes[0].toFixed(1)} ms open)`);
  console.log(`cp of the same bytes: ${cp.toFixed(1)} ms`);
  console.log(`cp of the same bytes, then the copy flushed to disk (sync FILE): ${durableCp.toFixed(1)} ms`);
  console.log(`velto invoke start-up (desktop_platform, does nothing): ${start.toFixed(1)} ms`);
  const report = (what: string, times: number[], extra = '', writes = false) => {
    const measured = median(times);
    const work = Math.max(0, measured - start);
    console.log(`${what}: ${measured.toFixed(1)} ms measured, ${work.toFixed(1)} ms without start-up${extra}`);
    reportAgainstTarget(`${what} ratio to cp, measured`, measured / cp, RATIO_TARGET, (measured / cp).toFixed(2));
    reportAgainstTarget(`${what} ratio to cp, without start-up`, work / cp, RATIO_TARGET, (work / cp).toFixed(2));
    if (writes) {
      reportAgainstTarget(`${what} ratio to cp with the flush, without start-up`, work / durableCp, RATIO_TARGET, (work / durableCp).toFixed(2));
    }
  };
  report('save_project_file', saveTimes, '', true);
  report('open_project_file', openTimes, ` (${(openedBytes / 1048576).toFixed(1)} MB result)`);
  report('save_project_file, result discarded', saveQuietTimes, '', true);
  report('open_project_file, result discarded', openQuietTimes);
} finally {
  rmSync(work, { recursive: true, force: true });
}
