// Timing helpers the editor's benchmark pages share (they run in the page, in Chromium).
export interface Timing {
  medianMs: number;
  p95Ms: number;
  firstMs: number;
}

/** Median and 95th percentile of the samples, and the first (cold) one. */
export function summarize(samples: number[]): Timing {
  const sorted = [...samples].sort((a, b) => a - b);
  return { medianMs: sorted[Math.floor(sorted.length / 2)], p95Ms: sorted[Math.floor(sorted.length * 0.95)], firstMs: samples[0] };
}

export const nextFrame = () => new Promise<number>((resolve) => requestAnimationFrame(resolve));
