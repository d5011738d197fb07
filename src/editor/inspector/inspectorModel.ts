// The inspector's rules that are not drawing: the Order field over sorting
// layers, the font list, script property values, and point list edits.
import type { AssetData, EngineComponent, EntityData, ScriptPropertyMetadata, ScriptPropertyValue, Vector2 } from '../../shared/types';
import { projectFontFamily, projectFontLabel } from '../../engine/assets/fonts';
import type { ChoiceOption } from './fields';

/** Components with a numeric `sortingLayer`, which the "Order" field shows and sets together. */
export function sortedComponents(entity: EntityData): Array<EngineComponent & { sortingLayer: number }> {
  return entity.components.filter((component): component is EngineComponent & { sortingLayer: number } => typeof (component as { sortingLayer?: unknown }).sortingLayer === 'number');
}

export function entityOrder(entity: EntityData): number | null {
  const sorted = sortedComponents(entity);
  return sorted.length === 0 ? null : Math.max(...sorted.map((component) => component.sortingLayer));
}

const q = (family: string) => `"${family}"`;

export const FONT_PRESET_GROUPS: ReadonlyArray<{ group: string; fonts: ReadonlyArray<[string, string]> }> = [
  {
    group: 'UI & System',
    fonts: [
      ['System UI', 'system-ui, sans-serif'],
      ['Apple System', '-apple-system, BlinkMacSystemFont, sans-serif'],
      ['Segoe UI', `${q('Segoe UI')}, sans-serif`],
      ['Avenir Next', `${q('Avenir Next')}, Avenir, sans-serif`],
    ],
  },
  {
    group: 'Sans Serif',
    fonts: [
      ['Arial', 'Arial, sans-serif'],
      ['Helvetica', 'Helvetica, Arial, sans-serif'],
      ['Verdana', 'Verdana, sans-serif'],
      ['Trebuchet MS', `${q('Trebuchet MS')}, sans-serif`],
      ['Tahoma', 'Tahoma, sans-serif'],
      ['Gill Sans', `${q('Gill Sans')}, sans-serif`],
      ['Futura', 'Futura, sans-serif'],
      ['Century Gothic', `${q('Century Gothic')}, sans-serif`],
      ['Impact', 'Impact, sans-serif'],
      ['Sans Serif (generic)', 'sans-serif'],
    ],
  },
  {
    group: 'Serif',
    fonts: [
      ['Georgia', 'Georgia, serif'],
      ['Times New Roman', `${q('Times New Roman')}, serif`],
      ['Palatino', `Palatino, ${q('Palatino Linotype')}, serif`],
      ['Baskerville', 'Baskerville, serif'],
      ['Didot', 'Didot, serif'],
      ['Hoefler Text', `${q('Hoefler Text')}, serif`],
      ['Serif (generic)', 'serif'],
    ],
  },
  {
    group: 'Monospace',
    fonts: [
      ['SF Mono', `${q('SFMono-Regular')}, ${q('SF Mono')}, monospace`],
      ['Courier New', `${q('Courier New')}, monospace`],
      ['Menlo', 'Menlo, monospace'],
      ['Monaco', 'Monaco, monospace'],
      ['Consolas', 'Consolas, monospace'],
      ['Monospace (generic)', 'monospace'],
    ],
  },
];

/** The font choice: an unknown current family first as is, then the project's fonts, then the presets. */
export function fontOptions(current: string, assets: readonly AssetData[]): Array<ChoiceOption<string> & { fontAssetId: string | null }> {
  const projectFonts = assets.filter((asset) => asset.type === 'font').map((asset) => ({ value: projectFontFamily(asset), label: projectFontLabel(asset), group: 'Project Fonts', fontAssetId: asset.id }));
  const presets = FONT_PRESET_GROUPS.flatMap(({ group, fonts }) => fonts.map(([label, value]) => ({ value, label, group, fontAssetId: null })));
  const known = [...projectFonts, ...presets].some((option) => option.value === current);
  return [...(known ? [] : [{ value: current, label: current, fontAssetId: null }]), ...projectFonts, ...presets];
}

/** The value an editor shows: the stored one, else the declared default. */
export function shownPropertyValue(meta: ScriptPropertyMetadata, stored: Record<string, ScriptPropertyValue>): ScriptPropertyValue {
  return Object.prototype.hasOwnProperty.call(stored, meta.name) ? stored[meta.name] : meta.defaultValue;
}

export function vectorValue(value: ScriptPropertyValue): Vector2 {
  return value !== null && typeof value === 'object' && typeof value.x === 'number' && typeof value.y === 'number' ? value : { x: 0, y: 0 };
}

/** The declared defaults of a script asset, as a fresh property map. */
export function scriptDefaults(asset: AssetData | undefined): Record<string, ScriptPropertyValue> {
  const result: Record<string, ScriptPropertyValue> = {};
  for (const meta of asset?.scriptProperties ?? []) result[meta.name] = typeof meta.defaultValue === 'object' && meta.defaultValue !== null ? { ...meta.defaultValue } : meta.defaultValue;
  return result;
}

/** Inserts after point `index` the midpoint between it and the next (the last pairing with the first). */
export function insertMidpoint(points: readonly Vector2[], index: number): Vector2[] {
  const a = points[index];
  const b = points[(index + 1) % points.length];
  if (!a || !b) return [...points];
  return [...points.slice(0, index + 1), { x: (a.x + b.x) / 2, y: (a.y + b.y) / 2 }, ...points.slice(index + 1)];
}

/** Appends the last point moved by `step` (or `step` itself without points). */
export function appendPoint(points: readonly Vector2[], step: Vector2): Vector2[] {
  const last = points[points.length - 1];
  return [...points, last ? { x: last.x + step.x, y: last.y + step.y } : { ...step }];
}
