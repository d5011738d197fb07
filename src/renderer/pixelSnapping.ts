// Rounding positions to whole output pixels so pixel art does not shimmer.

export function snapScreenCoordinate(value: number, resolution: number): number {
  if (!Number.isFinite(value) || !Number.isFinite(resolution) || resolution <= 0) return value;
  return Math.round(value * resolution) / resolution;
}

/** A world coordinate lands on an output pixel when multiplied by zoom × resolution. */
export function snapWorldCoordinate(value: number, zoom: number, resolution: number): number {
  return snapScreenCoordinate(value, Math.abs(zoom * resolution));
}
