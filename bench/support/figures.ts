// Shared by the benchmarks: medians and percentiles of samples, and the one way
// a figure is printed against its target. A missed target prints a line that
// starts with "FAIL" and the run goes on, so CI shows every figure.

export function median(values: readonly number[]): number {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
}

export function percentile(values: readonly number[], fraction: number): number {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor(sorted.length * fraction))];
}

export const ms = (value: number, digits = 2): string => `${value.toFixed(digits)} ms`;

/**
 * Prints `label: shown (target at most N)` and, when the value is above the target, a FAIL line
 * naming the figure; answers whether the target was met.
 */
export function reportAgainstTarget(label: string, value: number, target: number, shown: string, unit = ''): boolean {
  const met = value <= target;
  console.log(`${label}: ${shown} (target at most ${target}${unit})`);
  if (!met) console.log(`FAIL ${label}: ${value.toFixed(2)}${unit} is above the target of ${target}${unit}`);
  return met;
}
