// A standalone game's logical viewport: its build options' width and height.
import type { BuildOptions, Vector2 } from '../shared/types';

function dimension(value: unknown, fallback: number): number {
  return typeof value === 'number' && Number.isFinite(value) && value > 0 ? value : fallback;
}

/** The packaged build configuration may be any JSON value; anything but an object sets nothing. */
export function readBuildOptions(value: unknown): Partial<BuildOptions> {
  return value !== null && typeof value === 'object' && !Array.isArray(value) ? (value as Partial<BuildOptions>) : {};
}

/** The build options' width and height, 1280 by 720 where they give none. */
export function standaloneLogicalSize(options: Partial<BuildOptions>): Vector2 {
  return { x: dimension(options.width, 1280), y: dimension(options.height, 720) };
}
