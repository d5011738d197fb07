// Type-checks script sources against the engine module ("@engine/runtime") under the script
// editor's strict options, the way the code editor's language service sees them.
import path from 'node:path';
import ts from 'typescript';
import { ENGINE_RUNTIME_ENTRY, REPOSITORY_ROOT } from '../build/engineSources';

/** Every syntax and type error of the files (keyed by absolute path), as "<file name>: <message>". */
export function scriptTypeErrors(files: Record<string, string>): string[] {
  const options: ts.CompilerOptions = {
    strict: true,
    target: ts.ScriptTarget.ES2022,
    module: ts.ModuleKind.ESNext,
    moduleResolution: ts.ModuleResolutionKind.Bundler,
    experimentalDecorators: true,
    noUnusedLocals: true,
    noEmit: true,
    skipLibCheck: true,
    types: [],
    lib: ['lib.es2022.d.ts', 'lib.dom.d.ts'],
    baseUrl: REPOSITORY_ROOT,
    ignoreDeprecations: '6.0',
    paths: { '@engine/runtime': [ENGINE_RUNTIME_ENTRY] },
  };
  const host = ts.createCompilerHost(options);
  const read = host.readFile.bind(host);
  const fileExists = host.fileExists.bind(host);
  const getSourceFile = host.getSourceFile.bind(host);
  host.readFile = (name) => files[name] ?? read(name);
  host.fileExists = (name) => name in files || fileExists(name);
  host.getSourceFile = (name, language) => (name in files ? ts.createSourceFile(name, files[name], language) : getSourceFile(name, language));
  const program = ts.createProgram(Object.keys(files), options, host);
  return Object.keys(files).flatMap((name) =>
    [...program.getSyntacticDiagnostics(program.getSourceFile(name)), ...program.getSemanticDiagnostics(program.getSourceFile(name))].map(
      (diagnostic) => `${path.basename(name)}: ${ts.flattenDiagnosticMessageText(diagnostic.messageText, '\n')}`,
    ),
  );
}
