// Compiles 50 generated scripts of 100 lines each through compileScriptAsset
// and compares the total with calling the transpiler directly on the same
// sources with the same settings (no property scan, no map rewriting). First
// use: the compiler's load and first compile in this process, and in a page of
// headless Chromium built as the editor is (the compiler in its own chunk).
import { mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { performance } from 'node:perf_hooks';
import { build } from 'vite';
import { launchChromium, startStaticServer } from '../../e2e/support/web';
import { median, ms, reportAgainstTarget } from '../support/figures';
import { compileScriptAsset, compilerOptions, type CompilableAsset } from '../../src/script-workspace/compiler/compileScriptAsset';
import { loadTypeScript } from '../../src/script-workspace/compiler/loadTypeScript';

const SCRIPT_COUNT = 50;
const LINES_PER_SCRIPT = 100;
const ROUNDS = 15;
const TARGET_RATIO = 1.3;

/** A plausible game script: decorated properties, lifecycle methods, helpers, exactly `lines` lines. */
function generateScript(index: number, lines: number): string {
  const head = [
    "import { Script, property, Vector2, Input, Debug } from '@engine/runtime';",
    '',
    `export default class Mover${index} extends Script {`,
    `  @property({ min: 0, max: ${100 + index}, step: 0.5 }) speed = ${index + 1};`,
    "  @property({ type: 'entity', label: 'Target' }) target: string | null = null;",
    '  @property() offset = { x: 4, y: -2 };',
    `  @property() title = 'Mover ${index}';`,
    '  private elapsed = 0;',
    '',
    '  start(): void {',
    "    Debug.log(`started ${this.title}`);",
    '  }',
    '',
  ];
  const body: string[] = [];
  let method = 0;
  while (head.length + body.length + 2 < lines) {
    const block = [
      `  step${method}(dt: number): number {`,
      `    const v = new Vector2(this.offset.x * ${method}, this.offset.y + dt);`,
      `    if (Input.isPressed('move-${method % 4}')) this.elapsed += dt * this.speed;`,
      `    return v.x + v.y + this.elapsed;`,
      '  }',
      '',
    ];
    const room = lines - 2 - head.length - body.length;
    body.push(...block.slice(0, Math.min(block.length, room)));
    method += 1;
  }
  // Close any method cut short by the line budget, then the class.
  const open = body.filter((line) => line.endsWith('{')).length - body.filter((line) => line === '  }').length;
  const tail = open > 0 ? ['  }', '}'] : ['', '}'];
  const text = [...head, ...body.slice(0, lines - head.length - tail.length), ...tail];
  return text.join('\n');
}

const here = path.dirname(new URL(import.meta.url).pathname);

/** The first compile in a fresh page (compiler chunk fetched and evaluated) and warm compiles after it. */
async function pageFigures(sourceText: string): Promise<{ firstMs: number; warmMs: number[] }> {
  const outDir = await mkdtemp(path.join(tmpdir(), 'velto-compile-bench-'));
  try {
    await build({ root: path.join(here, 'page'), base: './', logLevel: 'error', build: { outDir, emptyOutDir: true, target: 'chrome102' } });
    const server = await startStaticServer(outDir);
    const browser = await launchChromium();
    try {
      const page = await browser.newPage();
      await page.goto(server.url);
      await page.waitForFunction(() => 'runCompileBenchmark' in window);
      return await page.evaluate(
        (text) => (window as unknown as { runCompileBenchmark(text: string): Promise<{ firstMs: number; warmMs: number[] }> }).runCompileBenchmark(text),
        sourceText,
      );
    } finally {
      await browser.close();
      await server.close();
    }
  } finally {
    await rm(outDir, { recursive: true, force: true });
  }
}

async function main(): Promise<void> {
  const loadBegan = performance.now();
  const ts = await loadTypeScript();
  const loadMs = performance.now() - loadBegan;
  const assets: CompilableAsset[] = Array.from({ length: SCRIPT_COUNT }, (_, index) => ({
    type: 'script',
    name: `Mover${index}.ts`,
    sourceText: generateScript(index, LINES_PER_SCRIPT),
  }));
  const options = compilerOptions(ts);

  const firstBegan = performance.now();
  const first = await compileScriptAsset(assets[0]);
  const firstCompileMs = performance.now() - firstBegan;
  if (first.diagnostics?.length) throw new Error(`generated script does not compile: ${first.diagnostics.join('\n')}`);
  if ((first.scriptProperties?.length ?? 0) !== 4) throw new Error('generated script lost its properties');
  for (const asset of assets) {
    const lineCount = (asset.sourceText ?? '').split('\n').length;
    if (lineCount !== LINES_PER_SCRIPT) throw new Error(`${asset.name} has ${lineCount} lines`);
  }

  const compilerTimes: number[] = [];
  const directTimes: number[] = [];
  for (let round = 0; round < ROUNDS; round += 1) {
    // Alternate the order so neither side always runs on a warmer heap.
    const measureCompiler = async () => {
      const start = performance.now();
      await Promise.all(assets.map((asset) => compileScriptAsset(asset)));
      compilerTimes.push(performance.now() - start);
    };
    const measureDirect = () => {
      const start = performance.now();
      for (const asset of assets) {
        ts.transpileModule(asset.sourceText ?? '', { fileName: asset.name, reportDiagnostics: true, compilerOptions: options });
      }
      directTimes.push(performance.now() - start);
    };
    if (round % 2 === 0) {
      await measureCompiler();
      measureDirect();
    } else {
      measureDirect();
      await measureCompiler();
    }
  }
  // The first rounds warm the JIT; the median of the rest is the figure.
  const warm = 3;
  const compilerMs = median(compilerTimes.slice(warm));
  const directMs = median(directTimes.slice(warm));
  const ratio = compilerMs / directMs;
  const oneWarm = compilerMs / SCRIPT_COUNT;
  const inPage = await pageFigures(assets[0].sourceText ?? '');
  const pageWarm = median(inPage.warmMs);
  console.log(`script-compile: ${SCRIPT_COUNT} scripts x ${LINES_PER_SCRIPT} lines, median of ${ROUNDS - warm} rounds`);
  console.log(`  cold, first in this process: TypeScript load ${ms(loadMs, 1)}, first compile ${ms(firstCompileMs, 1)} (warm: ${ms(oneWarm, 2)} per script)`);
  console.log(
    `  cold, first in a fresh page of headless Chromium: compiler chunk load and first compile ${ms(inPage.firstMs, 1)}; ` +
      `warm compile of the same script ${ms(pageWarm, 2)}; ratio ${(inPage.firstMs / pageWarm).toFixed(0)}`,
  );
  console.log(`  compileScriptAsset total: ${compilerMs.toFixed(1)} ms`);
  console.log(`  transpileModule total:    ${directMs.toFixed(1)} ms`);
  reportAgainstTarget('  ratio to the bare transpiler', ratio, TARGET_RATIO, ratio.toFixed(3));
}

void main().catch((error: unknown) => {
  console.error(error);
  process.exitCode = 1;
});
