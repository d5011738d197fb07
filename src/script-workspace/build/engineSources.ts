// Build-time reading of the runtime's public types with the TypeScript compiler: the declaration
// files the script editor's language service loads, and the program the API reference is made
// from. Runs in Node (the Vite build and the tests), never in the page.
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import ts from 'typescript';

export const REPOSITORY_ROOT = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', '..', '..');
export const SOURCE_ROOT = path.join(REPOSITORY_ROOT, 'src');

/** The module a script imports as "@engine/runtime", and the other public declaration roots. */
export const ENGINE_RUNTIME_ENTRY = 'src/script-workspace/declarations/engineRuntime.ts';
export const SHARED_TYPES_ENTRY = 'src/shared/types/index.ts';
export const PATHFINDING_ENTRY = 'src/engine/navigation/GridPathfinding.ts';

const OPTIONS: ts.CompilerOptions = {
  target: ts.ScriptTarget.ES2022,
  module: ts.ModuleKind.ESNext,
  moduleResolution: ts.ModuleResolutionKind.Bundler,
  strict: true,
  declaration: true,
  emitDeclarationOnly: true,
  skipLibCheck: true,
  types: [],
  lib: ['lib.es2022.d.ts', 'lib.dom.d.ts'],
  rootDir: SOURCE_ROOT,
  outDir: '/engine-declarations',
  experimentalDecorators: true,
};

let program: ts.Program | null = null;

export function engineProgram(): ts.Program {
  program ??= ts.createProgram(
    [ENGINE_RUNTIME_ENTRY, SHARED_TYPES_ENTRY, PATHFINDING_ENTRY].map((file) => path.join(REPOSITORY_ROOT, file)),
    OPTIONS,
  );
  return program;
}

/** The repository-relative path of a source file ("src/runtime/core/RuntimeEntity.ts"). */
export function repositoryPath(fileName: string): string {
  return path.relative(REPOSITORY_ROOT, fileName).split(path.sep).join('/');
}

const INDEX = 'export * from "../script-workspace/declarations/engineRuntime";\n';

// Names scripts may use without importing them (the script host puts them in scope).
const GLOBALS = `declare const Input: typeof import("@engine/runtime").Input;
declare const SceneManager: typeof import("@engine/runtime").SceneManager;
declare const instantiate: typeof import("@engine/runtime").instantiate;
declare const destroy: typeof import("@engine/runtime").destroy;
`;

/**
 * The declaration files by their path under "file:///engine/" ("runtime/core/RuntimeEntity.d.ts"),
 * with "runtime/index.d.ts" standing for "@engine/runtime" and the script globals.
 */
export function engineDeclarationFiles(): Record<string, string> {
  const files: Record<string, string> = {};
  const result = engineProgram().emit(undefined, (fileName, text) => {
    files[path.posix.relative('/engine-declarations', fileName.split(path.sep).join('/'))] = text;
  }, undefined, true);
  if (result.emitSkipped) throw new Error('The engine declarations could not be emitted');
  files['runtime/index.d.ts'] = INDEX;
  files['runtime/scripting/globals.d.ts'] = GLOBALS;
  return files;
}
