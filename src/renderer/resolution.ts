// Output pixel density of the drawing surface.

/** Android devices are fill-rate bound and draw at density 1; elsewhere the ratio is capped at 2. */
export function rendererResolutionForTarget(devicePixelRatio: number, target: string | undefined): number {
  if (target === 'android') return 1;
  const ratio = Number.isFinite(devicePixelRatio) && devicePixelRatio > 0 ? devicePixelRatio : 1;
  return Math.min(ratio, 2);
}

/** The resolution `initialize` uses: the requested one, else the device's capped at 2, clamped to 0.5..2. */
export function initialRendererResolution(requested: number | undefined, devicePixelRatio: number): number {
  const fallback = Math.min(Number.isFinite(devicePixelRatio) && devicePixelRatio > 0 ? devicePixelRatio : 1, 2);
  const value = typeof requested === 'number' && Number.isFinite(requested) ? requested : fallback;
  return Math.min(2, Math.max(0.5, value));
}
