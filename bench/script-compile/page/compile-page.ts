// Runs in headless Chromium: the first compile of a script in a page that has not loaded the
// compiler yet (the compiler chunk is fetched, evaluated and then used), as the editor meets it
// on the first compile after start, then the same compile again with the compiler loaded.
import { compileScriptAsset, type CompilableAsset } from '../../../src/script-workspace/compiler/compileScriptAsset';

async function timedCompile(asset: CompilableAsset): Promise<number> {
  const started = performance.now();
  const compiled = await compileScriptAsset(asset);
  const elapsed = performance.now() - started;
  if (compiled.diagnostics?.length) throw new Error(`the script did not compile: ${compiled.diagnostics.join('\n')}`);
  return elapsed;
}

async function run(sourceText: string): Promise<{ firstMs: number; warmMs: number[] }> {
  const asset: CompilableAsset = { type: 'script', name: 'Mover.ts', sourceText };
  const firstMs = await timedCompile(asset);
  const warmMs: number[] = [];
  for (let i = 0; i < 15; i += 1) warmMs.push(await timedCompile({ ...asset, sourceText: `${sourceText}\n// ${i}` }));
  return { firstMs, warmMs };
}

(window as unknown as { runCompileBenchmark: typeof run }).runCompileBenchmark = run;
