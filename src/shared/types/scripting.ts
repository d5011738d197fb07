// Records shared between the script compiler, the inspector and the script host.
import type { Vector2 } from './components';

export const SCRIPT_PROPERTY_KINDS = [
  'number',
  'string',
  'boolean',
  'vector2',
  'color',
  'enum',
  'entity',
  'prefab',
  'texture',
  'audio',
  'asset',
] as const;

export type ScriptPropertyKind = (typeof SCRIPT_PROPERTY_KINDS)[number];

/** A stored or declared script property value: numbers, texts (also entity, prefab and asset ids), booleans, vectors or null. */
export type ScriptPropertyValue = number | string | boolean | Vector2 | null;

/** One editable property that a script declares, as the compiler reads it from the source. */
export interface ScriptPropertyMetadata {
  name: string;
  label: string;
  type: ScriptPropertyKind;
  defaultValue: ScriptPropertyValue;
  min?: number;
  max?: number;
  step?: number;
  options?: string[];
}

/** The options a script passes to the `property` decorator. */
export interface PropertyOptions {
  type?: ScriptPropertyKind;
  label?: string;
  min?: number;
  max?: number;
  step?: number;
  options?: string[];
}

/** Standard version-3 source map of a compiled script. */
export interface ScriptSourceMap {
  version: number;
  file: string;
  sources: string[];
  sourcesContent?: string[];
  names: string[];
  mappings: string;
}

/** Where an error raised by a game script came from (line and column are 1-based; 1 and 1 when unknown). */
export interface ScriptSourceLocation {
  assetId: string;
  file: string;
  line: number;
  column: number;
  method?: string;
  stack?: string;
}
