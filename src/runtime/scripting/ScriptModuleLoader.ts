import type { AssetData, ProjectData } from '../../shared/types';
import { errorMessage } from '../../shared/utils/errors';
import type { RuntimeConsole } from './RuntimeConsole';
import { ScriptModuleError } from './ScriptModuleError';
import { scriptAddress } from '../../shared/utils/scriptAddress';
import { ENGINE_MODULE_SPECIFIER, SCRIPT_MODULE_PARAMETERS } from '../../shared/utils/scriptModule';
import { engineAppliesSourceMaps, registerEvaluatedScript } from './ScriptSourceLocation';

export interface ScriptModuleContext {
  engineModule: object;
  input: unknown;
  sceneManager: unknown;
  instantiate: unknown;
  destroy: unknown;
  console: RuntimeConsole;
}

interface ModuleRecord {
  exports: Record<string, unknown>;
}

export function normalizeScriptPath(path: string): string {
  const segments: string[] = [];
  for (const segment of path.replace(/\\/g, '/').split('/')) {
    if (segment === '' || segment === '.') continue;
    if (segment === '..') segments.pop();
    else segments.push(segment);
  }
  return segments.join('/');
}

export function scriptDirectory(name: string): string {
  const normalized = normalizeScriptPath(name);
  const slash = normalized.lastIndexOf('/');
  return slash < 0 ? '' : normalized.slice(0, slash);
}

function base64Utf8(text: string): string {
  const bytes = new TextEncoder().encode(text);
  let binary = '';
  for (let i = 0; i < bytes.length; i += 0x8000) {
    binary += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
  }
  return btoa(binary);
}

function compileFailureMessage(asset: AssetData): string {
  const diagnostics = asset.diagnostics ?? [];
  return diagnostics.length > 0 ? diagnostics.join('\n') : `Script ${asset.name} has not compiled`;
}

export function moduleBody(asset: AssetData, compiledSource: string, engineMapsStacks = false): string {
  const lines = [compiledSource];
  // An engine that maps stacks itself gets no map, so that its stack positions stay the generated
  // ones that script locations are mapped from.
  if (asset.sourceMap && !engineMapsStacks) {
    lines.push(`//# sourceMappingURL=data:application/json;base64,${base64Utf8(JSON.stringify(asset.sourceMap))}`);
  }
  lines.push(`//# sourceURL=${scriptAddress(asset.name)}`);
  return lines.join('\n');
}

// Evaluates compiled script modules (CommonJS) for one script instance. Each instance has its
// own loader, so module-level state is never shared between two scripts (the script host reuses
// the class of a module that the compiler found to have no state).
export class ScriptModuleLoader {
  readonly #project: ProjectData;
  readonly #context: ScriptModuleContext;
  readonly #cache = new Map<string, ModuleRecord>();

  constructor(project: ProjectData, context: ScriptModuleContext) {
    this.#project = project;
    this.#context = context;
  }

  loadDefault(asset: AssetData): unknown {
    const exports = this.load(asset);
    if (!('default' in exports) || exports.default === undefined) {
      throw new ScriptModuleError(`Script ${asset.name} does not export a default class`, asset);
    }
    return exports.default;
  }

  load(asset: AssetData): Record<string, unknown> {
    const cached = this.#cache.get(asset.id);
    // A module still evaluating hands out its partial exports: that is how circular imports work.
    if (cached) return cached.exports;
    if (typeof asset.compiledSource !== 'string') {
      throw new ScriptModuleError(compileFailureMessage(asset), asset);
    }
    const record: ModuleRecord = { exports: {} };
    this.#cache.set(asset.id, record);
    try {
      this.#evaluate(asset, asset.compiledSource, record);
    } catch (error) {
      this.#cache.delete(asset.id);
      if (error instanceof ScriptModuleError) throw error;
      const stack = error instanceof Error ? error.stack : undefined;
      throw new ScriptModuleError(errorMessage(error, `Script ${asset.name} failed to evaluate`), asset, { cause: error, stack });
    }
    return record.exports;
  }

  #evaluate(asset: AssetData, compiledSource: string, record: ModuleRecord): void {
    registerEvaluatedScript(asset);
    const body = moduleBody(asset, compiledSource, engineAppliesSourceMaps());
    const evaluate = new Function(...SCRIPT_MODULE_PARAMETERS, body) as (...args: unknown[]) => void;
    const context = this.#context;
    const moduleObject = {
      get exports() {
        return record.exports;
      },
      set exports(value: Record<string, unknown>) {
        record.exports = value;
      },
      id: asset.id,
      filename: asset.name,
    };
    const require = (specifier: string): unknown => this.#require(asset, specifier);
    evaluate.call(
      record.exports,
      moduleObject,
      record.exports,
      require,
      asset.name,
      scriptDirectory(asset.name),
      (context.engineModule as { Script?: unknown }).Script,
      context.input,
      context.sceneManager,
      context.instantiate,
      context.destroy,
      context.console,
    );
  }

  #require(importer: AssetData, specifier: string): unknown {
    if (specifier === ENGINE_MODULE_SPECIFIER) return this.#context.engineModule;
    if (!specifier.startsWith('.')) {
      throw new ScriptModuleError(
        `Unsupported script import "${specifier}". Use @engine/runtime or a relative script path.`,
        importer,
      );
    }
    const target = this.#resolve(importer, specifier);
    if (!target) throw new ScriptModuleError(`Cannot resolve "${specifier}" from ${importer.name}`, importer);
    return this.load(target);
  }

  #resolve(importer: AssetData, specifier: string): AssetData | undefined {
    const directory = scriptDirectory(importer.name);
    const path = normalizeScriptPath(directory === '' ? specifier : `${directory}/${specifier}`).toLowerCase();
    const candidates = new Set([path, `${path}.ts`, `${path}.tsx`, `${path}/index.ts`]);
    return this.#project.assets.find(
      (asset) => asset.type === 'script' && candidates.has(normalizeScriptPath(asset.name).toLowerCase()),
    );
  }
}
