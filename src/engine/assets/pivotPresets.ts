import type { Vector2 } from '../../shared/types/components';

export const PIVOT_PRESET_NAMES = [
  'center',
  'top',
  'bottom',
  'left',
  'right',
  'top-left',
  'top-right',
  'bottom-left',
  'bottom-right',
] as const;

export type PivotPresetName = (typeof PIVOT_PRESET_NAMES)[number];

const PIVOT_PRESETS: ReadonlyMap<string, Readonly<Vector2>> = new Map<PivotPresetName, Readonly<Vector2>>([
  ['center', { x: 0.5, y: 0.5 }],
  ['top', { x: 0.5, y: 0 }],
  ['bottom', { x: 0.5, y: 1 }],
  ['left', { x: 0, y: 0.5 }],
  ['right', { x: 1, y: 0.5 }],
  ['top-left', { x: 0, y: 0 }],
  ['top-right', { x: 1, y: 0 }],
  ['bottom-left', { x: 0, y: 1 }],
  ['bottom-right', { x: 1, y: 1 }],
]);

/** The pivot of a named preset as a fresh record; unknown names give the centre. */
export function pivotPreset(name: string): Vector2 {
  const pivot = PIVOT_PRESETS.get(name) ?? { x: 0.5, y: 0.5 };
  return { x: pivot.x, y: pivot.y };
}
