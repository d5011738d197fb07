// A standalone game's logical viewport: its build options' width and height.
import type { BuildOptions, Vector2 } from '../shared/types';

function dimension(value: unknown, fallback: number): number {
  return typeof value === 'number' && Number.isFinite(value) && value > 0 ? value : fallback;
}

/** The build options' width and height, 1280 by 720 where they give none. */
export function standaloneLogicalSize(options: Partial<BuildOptions>): Vector2 {
  return { x: dimension(options.width, 1280), y: dimension(options.height, 720) };
}
