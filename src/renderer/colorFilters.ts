// The colour matrices of the ambient pass and the hit flash, as 4 × 5 row-major
// matrices (the layout of Pixi's ColorMatrixFilter).
import { colorChannels, parseHexColor } from './color';

export type ColorMatrix = [
  number, number, number, number, number,
  number, number, number, number, number,
  number, number, number, number, number,
  number, number, number, number, number,
];

function clamp01(value: unknown): number {
  return typeof value === 'number' && Number.isFinite(value) ? Math.min(1, Math.max(0, value)) : 0;
}

/** The scene's ambient strength, 0 when absent. */
export function ambientIntensity(value: unknown): number {
  return clamp01(value);
}

export function shouldApplyAmbientFilter(intensity: number): boolean {
  return Number.isFinite(intensity) && clamp01(intensity) > 0;
}

/** Multiplies each channel by 1 − t + c·t, so t = 1 tints fully to the ambient colour and t = 0 changes nothing. */
export function ambientColorMatrix(ambientColor: unknown, intensity: number): ColorMatrix {
  const t = clamp01(intensity);
  const { r, g, b } = colorChannels(parseHexColor(ambientColor, 0x000000));
  const factor = (channel: number) => 1 - t + (channel / 255) * t;
  return [
    factor(r), 0, 0, 0, 0,
    0, factor(g), 0, 0, 0,
    0, 0, factor(b), 0, 0,
    0, 0, 0, 1, 0,
  ];
}

/** The flash strength: clamp(hitFlash, 0, 1), non-numbers 0. */
export function hitFlashAmount(value: unknown): number {
  return clamp01(value);
}

/** White with unchanged alpha, mixed with the identity by the flash amount. */
export function hitFlashMatrix(amount: number): ColorMatrix {
  const i = clamp01(amount);
  const keep = 1 - i;
  return [
    keep, 0, 0, 0, i,
    0, keep, 0, 0, i,
    0, 0, keep, 0, i,
    0, 0, 0, 1, 0,
  ];
}
