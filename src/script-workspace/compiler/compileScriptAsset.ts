// Compiles a script asset's TypeScript source, one file at a time, into a
// CommonJS module with a source map, its syntax diagnostics and the inspector
// properties it declares. Types are not checked here (the script editor does
// that); this only needs the single-file transpiler and the syntax tree.
import type * as TS from 'typescript';
import type { ScriptSourceMap } from '../../shared/types/scripting';
import { errorMessage } from '../../shared/utils/errors';
import { scriptAddress } from '../../shared/utils/scriptAddress';
import { loadTypeScript, type TypeScriptApi } from './loadTypeScript';
import { collectScriptProperties, scanScriptProperties, type ScriptPropertyMetadata } from './scriptProperties';
import { isStatelessModule } from './statelessModule';

export type { ScriptSourceMap };

/** The fields of an asset the compiler reads and writes. */
export interface CompilableAsset {
  type: string;
  name: string;
  sourceText?: string;
  compiledSource?: string;
  statelessModule?: boolean;
  diagnostics?: string[];
  scriptProperties?: ScriptPropertyMetadata[];
  sourceMap?: ScriptSourceMap;
}

export interface ScriptCompileOutput {
  /** Absent when there is any diagnostic. */
  compiledSource?: string;
  /** With `compiledSource`: whether one evaluation of the module may serve every instance. */
  statelessModule?: boolean;
  diagnostics: string[];
  scriptProperties: ScriptPropertyMetadata[];
  sourceMap: ScriptSourceMap;
}

export const COMPILE_FAILED_MESSAGE = 'TypeScript compilation failed';

/** The options every game script is transpiled with. */
export function compilerOptions(ts: TypeScriptApi): TS.CompilerOptions {
  return {
    module: ts.ModuleKind.CommonJS,
    target: ts.ScriptTarget.ES2022,
    experimentalDecorators: true,
    // Fields are assigned in the constructor, so a subclass's initialisers run
    // as plain assignments (the runtime assigns inspector values after them).
    useDefineForClassFields: false,
    sourceMap: true,
    inlineSources: true,
  };
}

/** The transpiler decides TypeScript or JavaScript by extension; scripts are always TypeScript. */
function transpileFileName(name: string): string {
  return /\.(ts|tsx|mts|cts)$/i.test(name) ? name : `${name || 'script'}.ts`;
}

/** Removes the emitted map reference (the runtime appends its own) and trailing white space. */
export function stripSourceMappingUrl(text: string): string {
  return text
    .split('\n')
    .filter((line) => !line.startsWith('//# sourceMappingURL='))
    .join('\n')
    .trimEnd();
}

function readSourceMap(mapText: string | undefined, name: string, sourceText: string): ScriptSourceMap {
  const parsed = (mapText ? JSON.parse(mapText) : {}) as Partial<ScriptSourceMap>;
  return {
    ...parsed,
    version: parsed.version ?? 3,
    file: parsed.file ?? '',
    names: parsed.names ?? [],
    mappings: parsed.mappings ?? '',
    sources: [scriptAddress(name)],
    sourcesContent: [sourceText],
  };
}

/**
 * Transpiles one script with an already loaded compiler. The property scan runs
 * as a transformer over the tree the transpiler parsed, so the source is parsed
 * once; it still runs when the source has syntax errors.
 */
export function compileScriptSource(ts: TypeScriptApi, name: string, sourceText: string): ScriptCompileOutput {
  let scriptProperties: ScriptPropertyMetadata[] | null = null;
  const scan: TS.TransformerFactory<TS.SourceFile> = () => (sourceFile) => {
    scriptProperties = collectScriptProperties(ts, sourceFile);
    return sourceFile;
  };
  const fileName = transpileFileName(name);
  const output = ts.transpileModule(sourceText, {
    fileName,
    reportDiagnostics: true,
    compilerOptions: compilerOptions(ts),
    transformers: { before: [scan] },
  });
  const diagnostics = (output.diagnostics ?? []).map((diagnostic) =>
    ts.flattenDiagnosticMessageText(diagnostic.messageText, '\n'),
  );
  const result: ScriptCompileOutput = {
    diagnostics,
    scriptProperties: scriptProperties ?? scanScriptProperties(ts, fileName, sourceText),
    sourceMap: readSourceMap(output.sourceMapText, name, sourceText),
  };
  if (diagnostics.length === 0) {
    result.compiledSource = stripSourceMappingUrl(output.outputText);
    result.statelessModule = isStatelessModule(ts, result.compiledSource);
  }
  return result;
}

/**
 * Returns the asset with `compiledSource`, `diagnostics`, `scriptProperties`
 * and `sourceMap` refreshed. Assets that are not scripts, or have no source,
 * come back unchanged. Never throws: any failure becomes a diagnostic.
 */
export async function compileScriptAsset<T extends CompilableAsset>(asset: T): Promise<T> {
  if (asset.type !== 'script' || typeof asset.sourceText !== 'string') return asset;
  const { compiledSource: _previous, statelessModule: _previousJudgement, ...rest } = asset;
  try {
    const ts = await loadTypeScript();
    const output = compileScriptSource(ts, asset.name, asset.sourceText);
    return { ...rest, ...output } as T;
  } catch (error) {
    return { ...rest, diagnostics: [errorMessage(error, COMPILE_FAILED_MESSAGE)] } as T;
  }
}
