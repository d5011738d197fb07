// Compiles 50 generated scripts of 100 lines each through compileScriptAsset
// and compares the total with calling the transpiler directly on the same
// sources with the same settings (no property scan, no map rewriting).
import { performance } from 'node:perf_hooks';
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

function median(values: number[]): number {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
}

async function main(): Promise<void> {
  const ts = await loadTypeScript();
  const assets: CompilableAsset[] = Array.from({ length: SCRIPT_COUNT }, (_, index) => ({
    type: 'script',
    name: `Mover${index}.ts`,
    sourceText: generateScript(index, LINES_PER_SCRIPT),
  }));
  const options = compilerOptions(ts);

  const first = await compileScriptAsset(assets[0]);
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
  console.log(`script-compile: ${SCRIPT_COUNT} scripts x ${LINES_PER_SCRIPT} lines, median of ${ROUNDS - warm} rounds`);
  console.log(`  compileScriptAsset total: ${compilerMs.toFixed(1)} ms`);
  console.log(`  transpileModule total:    ${directMs.toFixed(1)} ms`);
  console.log(`  ratio: ${ratio.toFixed(3)} (target at most ${TARGET_RATIO})`);
  if (ratio > TARGET_RATIO) console.log('  ratio above target');
}

void main().catch((error: unknown) => {
  console.error(error);
  process.exitCode = 1;
});
