import type { AssetData, ScriptSourceLocation } from '../../shared/types';
import { originalPosition, type SourceMapLike } from './sourceMaps';

// Locations of script log lines and errors: the script asset, and line and column in its
// TypeScript source (1 and 1 when unknown).
export type { ScriptSourceLocation };

export const SCRIPT_ADDRESS_PREFIX = 'velto://scripts/';

export function scriptAddress(assetName: string): string {
  return `${SCRIPT_ADDRESS_PREFIX}${encodeURI(assetName)}`;
}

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

// Source maps of evaluated scripts by their escaped address name, so that a frame inside an
// imported module maps through that module's map.
const sourceMapsByAddress = new Map<string, SourceMapLike>();

export function registerScriptSourceMap(assetName: string, map: SourceMapLike | undefined): void {
  const key = encodeURI(assetName);
  if (map && typeof map.mappings === 'string') sourceMapsByAddress.set(key, map);
  else sourceMapsByAddress.delete(key);
}

function mapPosition(position: StackPosition, fallback: SourceMapLike | undefined): { line: number; column: number } {
  const generated = { line: position.line - functionBodyLineOffset(), column: position.column };
  if (generated.line < 1) return { line: 1, column: 1 };
  const map = sourceMapsByAddress.get(position.address) ?? fallback;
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
  const { line, column } = position ? mapPosition(position, assetSourceMap(asset)) : { line: 1, column: 1 };
  const location: ScriptSourceLocation = { assetId: asset?.id ?? '', file: asset?.name ?? '', line, column };
  if (method !== undefined) location.method = method;
  if (stack !== undefined) location.stack = stack;
  return location;
}

export function assetStartLocation(asset: AssetData): ScriptSourceLocation {
  return { assetId: asset.id, file: asset.name, line: 1, column: 1 };
}
