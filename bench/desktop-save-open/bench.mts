// Prints, for the 50 MB, 200-asset project: the editor page's
// `veltoDesktop.openRecentProject` and `veltoDesktop.saveProjectFile` in the
// real desktop host (first use and warm median), their ratios to
// `velto invoke open_project_file` / `save_project_file` of the same run, and
// the longest gap between display frames (requestAnimationFrame) in the page
// while each ran: the time the window could not draw or take input. Saves are
// timed twice: the document as opened (its assets travel as references to what
// the host last answered) and one whose every image changed (all 50 MB sent,
// every asset file written), each against the core's save of the same kind.
import { mkdirSync, mkdtempSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { EDITOR_URL, startDesktopHost, startXvfb, veltoExecutable, waitFor, type PageSession } from '../../e2e/support/desktop-host';
import { makeBigProject, timeMs, veltoInvoke, type InvokeRun } from '../support/bigProject';
import { median, reportAgainstTarget } from '../support/figures';

const ROUNDS = Number(process.env.VELTO_BENCH_ROUNDS ?? 3);
const RATIO_TARGET = 2;
const STALL_TARGET_MS = 50;

interface PageFigure {
  ms: number;
  stall: number;
}

// Runs `operation` (an async expression over `window.veltoDesktop`) in the page while a
// requestAnimationFrame loop records the longest gap between frames.
function timedInPage(page: PageSession, operation: string): Promise<PageFigure> {
  return page.evaluate<PageFigure>(`(async () => {
    let longest = 0;
    let last = performance.now();
    let watching = true;
    const frame = (now) => {
      longest = Math.max(longest, now - last);
      last = now;
      if (watching) requestAnimationFrame(frame);
    };
    // Two frames first, so the loop runs at the display's pace before timing starts.
    await new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)));
    last = performance.now();
    requestAnimationFrame(frame);
    const start = performance.now();
    await (${operation});
    const ms = performance.now() - start;
    // The frame after the work shows whether it ended in a stall.
    await new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)));
    watching = false;
    return { ms, stall: longest };
  })()`);
}

// The document with one base64 letter of every image changed (a different letter each round).
function withEveryImageChanged(project: Record<string, unknown>, round: number): Record<string, unknown> {
  const letter = 'ABCDEFGH'[round];
  const assets = (project.assets as Array<{ src: string }>).map((asset) => ({ ...asset, src: asset.src.slice(0, 40) + letter + asset.src.slice(41) }));
  return { ...project, assets };
}

const work = mkdtempSync(join(tmpdir(), 'velto-bench-desktop-save-open-'));
const home = join(work, 'home');
const hostEnv = {
  ...process.env,
  HOME: home,
  XDG_DATA_HOME: join(home, 'data'),
  XDG_CACHE_HOME: join(home, 'cache'),
  XDG_CONFIG_HOME: join(home, 'config'),
};
const cli: InvokeRun = { velto: veltoExecutable(), env: hostEnv };
const cliProject = join(work, 'cli', 'bench.velto');
const pageProject = join(work, 'page', 'bench.velto');
mkdirSync(home, { recursive: true });

const display = await startXvfb();
try {
  const project = makeBigProject();
  const cliArgs = join(work, 'cli-save.json');
  writeFileSync(cliArgs, JSON.stringify({ projectPath: cliProject, project }));
  writeFileSync(join(work, 'page-save.json'), JSON.stringify({ projectPath: pageProject, project }));
  const documentMb = statSync(cliArgs).size / 1048576;

  // The project the page opens: written and listed by the host core itself.
  veltoInvoke(cli, 'save_project_file', '-', join(work, 'page-save.json'), '/dev/null');
  veltoInvoke(cli, 'remember_recent_project', JSON.stringify({ projectPath: pageProject, projectId: 'project_bench', name: 'Save and open benchmark' }), null, '/dev/null');

  // The host core's own time for the same file work, from a fresh process each time. Like the
  // page, it saves over a project file whose asset files are already there (as a user saves an
  // opened project), so both skip the same unchanged asset files.
  const cliSave: number[] = [];
  const cliOpen: number[] = [];
  const cliSaveChanged: number[] = [];
  const out = join(work, 'out.json');
  veltoInvoke(cli, 'save_project_file', '-', cliArgs, '/dev/null');
  for (let round = 0; round <= ROUNDS; round += 1) {
    cliSave.push(timeMs(() => veltoInvoke(cli, 'save_project_file', '-', cliArgs, out)));
    cliOpen.push(timeMs(() => veltoInvoke(cli, 'open_project_file', JSON.stringify({ projectPath: cliProject }), null, out)));
  }
  // The core's save of a document whose every image changed, as the page's second kind of save:
  // every asset file is written again.
  for (let round = 0; round <= ROUNDS; round += 1) {
    const changedArgs = join(work, 'cli-save-changed.json');
    writeFileSync(changedArgs, JSON.stringify({ projectPath: cliProject, project: withEveryImageChanged(project, round) }));
    cliSaveChanged.push(timeMs(() => veltoInvoke(cli, 'save_project_file', '-', changedArgs, out)));
  }

  const host = await startDesktopHost({ display, home });
  const pageOpen: PageFigure[] = [];
  const pageSave: PageFigure[] = [];
  const pageSaveChanged: PageFigure[] = [];
  // The same page doing nothing for a second: what the display itself allows here.
  let idleStall = 0;
  try {
    const page = await host.connect(await host.waitForPage((target) => target.url === EDITOR_URL, 30000));
    await waitFor('window.veltoDesktop', () => page.evaluate<boolean>('!!window.veltoDesktop'), 30000);
    // The bridge is there before the editor has painted its first frames; until then no frame
    // comes at all, and that wait is the page starting, not the open. A user meets the first open
    // once the window is drawn: wait for ten frames in a row at the display's pace.
    await page.evaluate<void>(`new Promise((resolve) => {
      let steady = 0;
      let last = performance.now();
      const frame = (now) => {
        steady = now - last < 40 ? steady + 1 : 0;
        last = now;
        if (steady >= 10) resolve();
        else requestAnimationFrame(frame);
      };
      requestAnimationFrame(frame);
    })`);
    for (let round = 0; round <= ROUNDS; round += 1) {
      pageOpen.push(
        await timedInPage(
          page,
          `window.veltoDesktop.openRecentProject(${JSON.stringify(pageProject)}).then((opened) => { window.__benchOpened = opened; })`,
        ),
      );
      pageSave.push(
        await timedInPage(
          page,
          'window.veltoDesktop.saveProjectFile({ project: window.__benchOpened.project }).then((saved) => { window.__benchLatest = saved.project; })',
        ),
      );
    }
    // Unchanged assets travel as references to what the host last answered; a document whose
    // every image changed since (one base64 letter each, made before the clock starts) sends
    // all 50 MB, like the first save of a newly imported project.
    for (let round = 0; round <= ROUNDS; round += 1) {
      await page.evaluate<void>(`(() => {
        const project = window.__benchLatest;
        const letter = 'ABCDEFGH'[${round}];
        // Parsed again, as a file read would give it: a flat string, not a join of three.
        const edited = (src) => JSON.parse(JSON.stringify(src.slice(0, 40) + letter + src.slice(41)));
        const assets = project.assets.map((asset) => ({ ...asset, src: edited(asset.src) }));
        window.__benchChanged = { ...project, assets };
      })()`);
      pageSaveChanged.push(
        await timedInPage(
          page,
          'window.veltoDesktop.saveProjectFile({ project: window.__benchChanged }).then((saved) => { window.__benchLatest = saved.project; })',
        ),
      );
    }
    // Measured after the rounds: right after start-up the page is still settling.
    idleStall = (await timedInPage(page, 'new Promise((resolve) => setTimeout(resolve, 1000))')).stall;
    const assets = await page.evaluate<number>('window.__benchOpened.project.assets.length');
    if (assets !== 200) throw new Error(`the page opened ${assets} assets instead of 200`);
  } finally {
    await host.stop();
  }

  const warm = (values: number[]) => median(values.slice(1));
  const report = (what: string, page: PageFigure[], core: number[]) => {
    const first = page[0];
    const warmMs = warm(page.map((figure) => figure.ms));
    const firstRatio = first.ms / core[0];
    const warmRatio = warmMs / warm(core);
    const stall = Math.max(...page.map((figure) => figure.stall));
    console.log(
      `editor ${what}: first ${first.ms.toFixed(0)} ms, warm median ${warmMs.toFixed(0)} ms; velto invoke first ${core[0].toFixed(0)} ms, warm median ${warm(core).toFixed(0)} ms`,
    );
    reportAgainstTarget(`editor ${what} ratio to velto invoke, first use`, firstRatio, RATIO_TARGET, firstRatio.toFixed(2));
    reportAgainstTarget(`editor ${what} ratio to velto invoke, warm`, warmRatio, RATIO_TARGET, warmRatio.toFixed(2));
    reportAgainstTarget(
      `editor ${what} longest frame gap in the page`,
      stall,
      STALL_TARGET_MS,
      `${stall.toFixed(0)} ms (runs: ${page.map((figure) => figure.stall.toFixed(0)).join(', ')})`,
      ' ms',
    );
  };
  console.log(`executable: ${veltoExecutable()}`);
  console.log(`project: 200 image assets, ${documentMb.toFixed(1)} MB of document text; ${ROUNDS} warm rounds after the first`);
  console.log(`longest frame gap of the idle page over one second: ${idleStall.toFixed(0)} ms (baseline)`);
  report('open (openRecentProject)', pageOpen, cliOpen);
  report('save (saveProjectFile)', pageSave, cliSave);
  report('save (saveProjectFile), every asset changed', pageSaveChanged, cliSaveChanged);
} finally {
  await display.stop();
  rmSync(work, { recursive: true, force: true });
}
