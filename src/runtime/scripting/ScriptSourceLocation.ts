import type { AssetData, ScriptSourceLocation } from '../../shared/types';
import { SCRIPT_ADDRESS_PREFIX, scriptAddressName } from '../../shared/utils/scriptAddress';
import { originalPosition, type SourceMapLike } from './sourceMaps';

// Locations of script log lines and errors: the script asset, and line and column in its
// TypeScript source (1 and 1 when unknown).
export type { ScriptSourceLocation };

const ADDRESS_PATTERN = /velto:\/\/scripts\/([^\s)]+):(\d+):(\d+)/;

export interface StackPosition {
  address: string;
  line: number;
  column: number;
}

export function firstScriptPosition(stack: string | undefined): StackPosition | undefined {
  if (!stack) return undefined;
  const match = ADDRESS_PATTERN.exec(stack);
  if (!match) return undefined;
  return { address: match[1], line: Number(match[2]), column: Number(match[3]) };
}

// The engine numbers lines of a function made from a body text from the start of the function
// text it builds around that body, a few lines before the body's first line. The offset is measured
// once instead of assumed, so the mapping stays right on any engine.
let bodyLineOffset: number | undefined;

export function functionBodyLineOffset(): number {
  if (bodyLineOffset === undefined) {
    bodyLineOffset = 0;
    try {
      new Function('a', 'b', `throw new Error('probe');\n//# sourceURL=${SCRIPT_ADDRESS_PREFIX}__line_probe__`)();
    } catch (error) {
      const position = firstScriptPosition(error instanceof Error ? error.stack : undefined);
      if (position) bodyLineOffset = Math.max(0, position.line - 1);
    }
  }
  return bodyLineOffset;
}

// Some engines (Node with source-map support on) rewrite stack positions through a map named by
// a sourceMappingURL comment, and do it without allowing for the lines of the function text that
// wraps an evaluated body, so the positions come out wrong and would then be mapped a second time
// here. A probe whose map sends every line far away tells whether this engine does that; it is
// asked afresh for each evaluation, since such support can be switched on while the program runs.
const PROBE_ORIGINAL_LINE = 10000;
const PROBE_MAP_BASE64 = btoa(
  JSON.stringify({
    version: 3,
    sources: ['__map_probe__'],
    names: [],
    // Line 1 to original line 10000 (0-based 9999), then the same for the next lines.
    mappings: ['AA+wTA', 'AAAA', 'AAAA', 'AAAA', 'AAAA', 'AAAA', 'AAAA', 'AAAA'].join(';'),
  }),
);

export function engineAppliesSourceMaps(): boolean {
  try {
    new Function(
      'a',
      'b',
      `throw new Error('probe');\n//# sourceMappingURL=data:application/json;base64,${PROBE_MAP_BASE64}\n//# sourceURL=${SCRIPT_ADDRESS_PREFIX}__map_probe__`,
    )();
  } catch (error) {
    const stack = error instanceof Error ? error.stack : undefined;
    const match = stack ? /:(\d+):\d+/.exec(stack.split('\n').find((line) => line.includes('__map_probe__')) ?? '') : null;
    return match !== null && Number(match[1]) >= PROBE_ORIGINAL_LINE;
  }
  return false;
}

// Evaluated scripts by their escaped address name, so that a frame inside an imported module is
// mapped through that module's map and reported as that module's location.
interface EvaluatedScript {
  assetId: string;
  file: string;
  map: SourceMapLike | undefined;
}

const evaluatedScripts = new Map<string, EvaluatedScript>();

export function registerEvaluatedScript(asset: AssetData): void {
  evaluatedScripts.set(scriptAddressName(asset.name), { assetId: asset.id, file: asset.name, map: assetSourceMap(asset) });
}

function mapPosition(position: StackPosition, map: SourceMapLike | undefined): { line: number; column: number } {
  const generated = { line: position.line - functionBodyLineOffset(), column: position.column };
  if (generated.line < 1) return { line: 1, column: 1 };
  return (map && originalPosition(map, generated)) ?? generated;
}

function assetSourceMap(asset: AssetData | undefined): SourceMapLike | undefined {
  const map = asset?.sourceMap as SourceMapLike | undefined;
  return map && typeof map.mappings === 'string' ? map : undefined;
}

export function locationFromStack(
  asset: AssetData | undefined,
  stack: string | undefined,
  method?: string,
): ScriptSourceLocation {
  const position = firstScriptPosition(stack);
  const own = asset ? { assetId: asset.id, file: asset.name, map: assetSourceMap(asset) } : { assetId: '', file: '', map: undefined };
  // The line belongs to the script the stack names, which for an error raised inside an imported
  // module is that module, not the attributed one.
  const named = position ? evaluatedScripts.get(position.address) : undefined;
  const source = named && position && position.address !== scriptAddressName(own.file) ? named : own;
  const { line, column } = position ? mapPosition(position, source.map) : { line: 1, column: 1 };
  const location: ScriptSourceLocation = { assetId: source.assetId, file: source.file, line, column };
  if (method !== undefined) location.method = method;
  if (stack !== undefined) location.stack = stack;
  return location;
}

export function assetStartLocation(asset: AssetData): ScriptSourceLocation {
  return { assetId: asset.id, file: asset.name, line: 1, column: 1 };
}
