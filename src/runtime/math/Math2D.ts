// Scalar helpers of the scripting API.

export function clamp(value: number, min: number, max: number): number {
  return Math.min(max, Math.max(min, value));
}

export function lerp(a: number, b: number, t: number): number {
  return a + (b - a) * t;
}

export function inverseLerp(a: number, b: number, value: number): number {
  return a === b ? 0 : (value - a) / (b - a);
}

export function moveTowards(current: number, target: number, maxDelta: number): number {
  if (Math.abs(target - current) <= maxDelta) return target;
  return current + Math.sign(target - current) * maxDelta;
}

export function repeat(value: number, length: number): number {
  return length === 0 ? 0 : value - Math.floor(value / length) * length;
}

export function pingPong(value: number, length: number): number {
  return length - Math.abs(repeat(value, 2 * length) - length);
}

export function degToRad(degrees: number): number {
  return (degrees * Math.PI) / 180;
}

export function radToDeg(radians: number): number {
  return (radians * 180) / Math.PI;
}

export function approximately(a: number, b: number, epsilon = 0.000001): boolean {
  return Math.abs(a - b) <= epsilon * Math.max(1, Math.abs(a), Math.abs(b));
}

export const Math2D = Object.freeze({
  clamp,
  lerp,
  inverseLerp,
  moveTowards,
  repeat,
  pingPong,
  degToRad,
  radToDeg,
  approximately,
});
