// The script workspace on the editor's built page: the first open of a script (code editor and
// language service loaded on demand) and later opens, how soon a type error reaches the problems
// list after a keystroke in a project of 50 scripts × 100 lines, and what the page's first load
// costs (its initial JavaScript must not carry the code editor or the compiler).
import { existsSync, readdirSync, readFileSync, statSync } from 'node:fs';
import path from 'node:path';
import type { Page } from 'playwright-core';
import { launchChromium, startStaticServer } from '../../e2e/support/web';
import { createEmptyProject } from '../../src/engine/project/templates';
import { withScriptSource } from '../../src/script-workspace/scriptAssets';
import type { AssetData } from '../../src/shared/types';

const repo = path.resolve(path.dirname(new URL(import.meta.url).pathname), '..', '..');
const dist = path.join(repo, 'dist');
const SCRIPTS = 50;
const LINES = 100;
const ROUNDS = 5;

function line(label: string, ok: boolean, text: string): void {
  console.log(ok ? `${label}: ${text}` : `FAIL ${label}: ${text}`);
}

const median = (values: number[]) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

function scriptSource(index: number): string {
  const lines = ['import { Script, Vector2 } from "@engine/runtime";', index > 0 ? `import Behaviour${index - 1} from "./Behaviour${index - 1}";` : '', '', `export default class Behaviour${index} extends Script {`];
  while (lines.length < LINES - 2) {
    const n = lines.length;
    lines.push(`    step${n}(delta: number): number { return Vector2.distance({ x: delta, y: ${n} }, this.transform.position); }`);
  }
  lines.push(index > 0 ? `    peer: Behaviour${index - 1} | null = null;` : '    peer: null = null;', '}');
  return `${lines.join('\n')}\n`;
}

function benchProject(): string {
  const project = createEmptyProject();
  const scripts: AssetData[] = Array.from({ length: SCRIPTS }, (_, index) =>
    withScriptSource({ id: `asset_bench_${index}`, name: `Behaviour${index}.ts`, type: 'script', mimeType: 'text/typescript', src: '', size: 0 }, scriptSource(index)),
  );
  project.name = 'Script Bench';
  project.assets.push(...scripts);
  return JSON.stringify(project);
}

/** The editor's initial JavaScript: the entry, the editor's boot module and their static imports. */
function initialBundle(): { files: string[]; bytes: number; allBytes: number; clean: boolean } {
  const html = readFileSync(path.join(dist, 'index.html'), 'utf8');
  const files = [...html.matchAll(/(?:src|href)="\.\/(assets\/[^"]+\.js)"/g)].map((match) => match[1]);
  // The entry chooses the page's role and loads the editor's boot module for the editor.
  const entry = readFileSync(path.join(dist, files[0]), 'utf8');
  for (const match of entry.matchAll(/"\.\/(bootEditor-[^"]+\.js)"/g)) files.push(`assets/${match[1]}`);
  // Follow the static imports (not the dynamic ones, which load on first use).
  for (let index = 0; index < files.length; index += 1) {
    const text = readFileSync(path.join(dist, files[index]), 'utf8');
    for (const match of text.matchAll(/import\s*(?:[\w$*{}\s,]*from\s*)?["']\.\/([^"']+\.js)["']/g)) {
      const file = `assets/${match[1]}`;
      if (!files.includes(file)) files.push(file);
    }
  }
  const all = readdirJs(path.join(dist, 'assets'));
  const bytes = files.reduce((sum, file) => sum + statSync(path.join(dist, file)).size, 0);
  const allBytes = all.reduce((sum, file) => sum + statSync(file).size, 0);
  // Texts only the compiler and the code editor carry.
  const markers = ["Cannot find name '{0}'.", 'monaco-editor', 'editor.worker'];
  const clean = files.every((file) => {
    const text = readFileSync(path.join(dist, file), 'utf8');
    return markers.every((marker) => !text.includes(marker));
  });
  return { files, bytes, allBytes, clean };
}

function readdirJs(dir: string): string[] {
  return readdirSync(dir).filter((file) => file.endsWith('.js')).map((file) => path.join(dir, file));
}

// Presses Enter in the page and waits there for the editor to take the focus, so the figure is
// the page's own time and not the automation's round trips. (A text, not a function: the
// bench runs through a transpiler that decorates named functions.)
const OPEN_IN_PAGE = (file: string) => `new Promise((resolve, reject) => {
  const start = performance.now();
  const input = document.querySelector('input[placeholder="Search scripts by name"]');
  input.dispatchEvent(new KeyboardEvent('keydown', { key: 'Enter', bubbles: true }));
  function ready() {
    const tab = document.querySelector('[role="tab"][aria-selected="true"] .velto-script-tab-name');
    const focused = document.activeElement;
    return tab && tab.textContent === ${JSON.stringify(file)} && focused instanceof HTMLTextAreaElement && focused.closest('.velto-code-editor') !== null;
  }
  function poll() {
    if (ready()) resolve(performance.now() - start);
    else if (performance.now() - start > 30000) reject(new Error('the script did not open'));
    else setTimeout(poll, 1);
  }
  poll();
})`;

// The baseline: Ctrl+P to the quick open field taking the focus, timed the same way.
const DIALOG_IN_PAGE = `new Promise((resolve) => {
  const start = performance.now();
  window.dispatchEvent(new KeyboardEvent('keydown', { key: 'p', ctrlKey: true, bubbles: true }));
  function poll() {
    const focused = document.activeElement;
    if (focused instanceof HTMLInputElement && focused.placeholder === 'Search scripts by name') resolve(performance.now() - start);
    else setTimeout(poll, 1);
  }
  poll();
})`;

async function openByQuickOpen(page: Page, name: string): Promise<{ dialogMs: number; openMs: number }> {
  const dialogMs = (await page.evaluate(DIALOG_IN_PAGE)) as number;
  await page.getByPlaceholder('Search scripts by name').fill(name);
  const openMs = (await page.evaluate(OPEN_IN_PAGE(`${name}.ts`))) as number;
  return { dialogMs, openMs };
}

async function diagnosticsLatency(page: Page): Promise<{ errorMs: number[]; echoMs: number[] }> {
  const errorMs: number[] = [];
  const echoMs: number[] = [];
  await page.locator('.velto-code-editor[data-pane="primary"] .view-lines').click();
  await page.keyboard.press('Control+End');
  await page.keyboard.press('Enter');
  await page.keyboard.type('export const probe: number = 1', { delay: 0 });
  await page.getByText('No TypeScript problems in open scripts.').waitFor({ timeout: 60000 });
  for (let round = 0; round < ROUNDS + 1; round += 1) {
    // One keystroke turns the number into an identifier that does not exist, the next fixes it.
    const t0 = await page.evaluate(() => performance.now());
    await page.keyboard.type('x');
    await page.waitForFunction(() => document.querySelector('.velto-code-editor .view-lines')?.textContent?.includes('1x'), null, { timeout: 10000 });
    const echoed = await page.evaluate(() => performance.now());
    await page.locator('.velto-problems').getByText('Numeric literals', { exact: false }).or(page.locator('.velto-problem')).first().waitFor({ timeout: 10000 });
    const shown = await page.evaluate(() => performance.now());
    if (round > 0) {
      errorMs.push(shown - t0);
      echoMs.push(echoed - t0);
    }
    await page.keyboard.press('Backspace');
    await page.getByText('No TypeScript problems in open scripts.').waitFor({ timeout: 10000 });
  }
  return { errorMs, echoMs };
}

export async function runScriptWorkspaceBench(): Promise<void> {
  if (!existsSync(path.join(dist, 'index.html'))) throw new Error('dist/index.html is missing: build the page first (npm run build)');
  const bundle = initialBundle();
  console.log('Script workspace (dist), headless Chromium');
  line(
    'initial editor JavaScript without the code editor and the compiler',
    bundle.clean,
    `${(bundle.bytes / 1024).toFixed(0)} KB in ${bundle.files.length} file(s) of ${(bundle.allBytes / 1048576).toFixed(1)} MB JavaScript in the build (${((bundle.bytes / bundle.allBytes) * 100).toFixed(1)}%); ${bundle.clean ? 'no' : 'FOUND'} code editor or compiler code in it`,
  );
  const server = await startStaticServer(dist);
  const browser = await launchChromium();
  try {
    const page = await browser.newPage({ viewport: { width: 1440, height: 900 } });
    await page.goto(`${server.url}index.html`);
    await page.evaluate((project) => {
      localStorage.clear();
      localStorage.setItem('velto.phase-one.project', project);
    }, benchProject());
    await page.reload();
    await page.locator('button[title="Local workspace"]').click();
    await page.waitForSelector('[data-testid="editor-shell"]', { timeout: 30000 });
    const first = await openByQuickOpen(page, 'Behaviour49');
    const later: number[] = [];
    const dialogs: number[] = [first.dialogMs];
    for (let round = 0; round < ROUNDS; round += 1) {
      await page.getByRole('button', { name: 'Scene', exact: true }).click();
      await page.locator('[data-testid="script-workspace"]').waitFor({ state: 'detached' });
      // A user looks at the scene before opening the next script: let the scene view settle.
      await page.waitForTimeout(1000);
      const next = await openByQuickOpen(page, `Behaviour${round}`);
      later.push(next.openMs);
      dialogs.push(next.dialogMs);
    }
    const dialogMedian = median(dialogs);
    line('first open of the script workspace (Enter in quick open → editor focused)', first.openMs <= 1500, `${first.openMs.toFixed(0)} ms (target at most 1500 ms); quick open dialog shown in ${dialogMedian.toFixed(0)} ms, ratio ${(first.openMs / dialogMedian).toFixed(1)}`);
    line('later opens', median(later) <= 100, `warm median ${median(later).toFixed(0)} ms over ${ROUNDS} (target at most 100 ms); ratio to the dialog ${(median(later) / dialogMedian).toFixed(1)}`);
    const { errorMs, echoMs } = await diagnosticsLatency(page);
    line(
      `type error in the problems list after a keystroke (${SCRIPTS} scripts × ${LINES} lines)`,
      median(errorMs) <= 300,
      `first ${errorMs[0].toFixed(0)} ms, median ${median(errorMs).toFixed(0)} ms, worst ${Math.max(...errorMs).toFixed(0)} ms (target at most 300 ms); the keystroke's echo ${median(echoMs).toFixed(0)} ms, ratio ${(median(errorMs) / Math.max(1, median(echoMs))).toFixed(1)}`,
    );
    await page.close();
  } finally {
    await browser.close();
    await server.close();
  }
}
