// 2D light gradients. A light texture is a 256 × 256 white image whose alpha
// fades from the light source to the light's edge; textures are shared through
// buckets (falloff in tenths, source in hundredths) so editing a light does not
// make a new texture for every value.
import type { Light2DComponent, Light2DShape, Vector2 } from '../shared/types';

export const LIGHT_TEXTURE_SIZE = 256;
const SOURCE_LIMIT = 0.98;
const EPSILON = 1e-12;

function finiteOr(value: unknown, fallback: number): number {
  return typeof value === 'number' && Number.isFinite(value) ? value : fallback;
}

/** Each axis clamped to ±0.98; for a circle a point past 0.98 from the centre is pulled back to 0.98. */
export function normalizedLightSource(shape: Light2DShape, source: Vector2 | undefined): Vector2 {
  let x = Math.min(SOURCE_LIMIT, Math.max(-SOURCE_LIMIT, finiteOr(source?.x, 0)));
  let y = Math.min(SOURCE_LIMIT, Math.max(-SOURCE_LIMIT, finiteOr(source?.y, 0)));
  if (shape === 'circle') {
    const length = Math.hypot(x, y);
    if (length > SOURCE_LIMIT) {
      x = (x / length) * SOURCE_LIMIT;
      y = (y / length) * SOURCE_LIMIT;
    }
  }
  return { x, y };
}

/** How many times d fits from s to the shape's boundary (unit circle or the box −1..1). */
function boundaryMultiple(shape: Light2DShape, s: Vector2, d: Vector2): number {
  if (shape === 'circle') {
    const sd = s.x * d.x + s.y * d.y;
    const dd = d.x * d.x + d.y * d.y;
    const ss = s.x * s.x + s.y * s.y;
    return (-sd + Math.sqrt(sd * sd + dd * (1 - ss))) / dd;
  }
  let best = Infinity;
  for (const [sv, dv] of [
    [s.x, d.x],
    [s.y, d.y],
  ] as const) {
    if (dv === 0) continue;
    const multiple = dv > 0 ? (1 - sv) / dv : (-1 - sv) / dv;
    best = Math.min(best, multiple);
  }
  return best;
}

/** Alpha of the gradient at a point in −1..1: 1 up to the fully lit part, then a linear fade to the edge. */
export function lightGradientAlpha(shape: Light2DShape, falloff: number, source: Vector2, point: Vector2): number {
  const s = normalizedLightSource(shape, source);
  const d = { x: point.x - s.x, y: point.y - s.y };
  if (d.x * d.x + d.y * d.y <= EPSILON) return 1;
  const c = boundaryMultiple(shape, s, d);
  const l = 1 / Math.max(EPSILON, c);
  const u = Math.min(1, Math.max(0, 1 - finiteOr(falloff, 0)));
  if (l <= u) return 1;
  if (l >= 1) return 0;
  return Math.min(1, Math.max(0, 1 - (l - u) / Math.max(EPSILON, 1 - u)));
}

export function lightFalloffBucket(falloff: unknown): number {
  return Math.round(Math.min(1, Math.max(0, finiteOr(falloff, 0))) * 10) / 10;
}

/** The normalised source rounded to hundredths. */
export function lightSourceBucket(shape: Light2DShape, source: Vector2 | undefined): Vector2 {
  const s = normalizedLightSource(shape, source);
  // Adding 0 turns −0 into 0 so both spell the same cache key.
  return { x: Math.round(s.x * 100) / 100 + 0, y: Math.round(s.y * 100) / 100 + 0 };
}

export function lightTextureKey(shape: Light2DShape, falloffBucket: number, sourceBucket: Vector2): string {
  return `${shape}:${falloffBucket}:${sourceBucket.x}:${sourceBucket.y}`;
}

/** Drawn size: the box's size, or the circle's diameter; never below 0. */
export function lightSize(light: Pick<Light2DComponent, 'shape' | 'radius' | 'size'>): { width: number; height: number } {
  if (light.shape === 'box') {
    return { width: Math.max(0, finiteOr(light.size?.x, 0)), height: Math.max(0, finiteOr(light.size?.y, 0)) };
  }
  const diameter = Math.max(0, 2 * finiteOr(light.radius, 0));
  return { width: diameter, height: diameter };
}

/** The alpha bytes of a light texture, row by row. */
export function lightGradientAlphaBytes(shape: Light2DShape, falloff: number, source: Vector2): Uint8Array {
  const size = LIGHT_TEXTURE_SIZE;
  const bytes = new Uint8Array(size * size);
  for (let j = 0; j < size; j += 1) {
    const py = ((j + 0.5) / size) * 2 - 1;
    for (let i = 0; i < size; i += 1) {
      const px = ((i + 0.5) / size) * 2 - 1;
      bytes[j * size + i] = Math.round(255 * lightGradientAlpha(shape, falloff, source, { x: px, y: py }));
    }
  }
  return bytes;
}

/** A world point as a light source: relative to the centre, rotated back, divided by the half extent (at least 1). */
export function lightSourceFromWorldPoint(
  component: Pick<Light2DComponent, 'shape' | 'radius' | 'size'>,
  center: Vector2,
  rotationDegrees: number,
  worldPoint: Vector2,
): Vector2 {
  const dx = worldPoint.x - center.x;
  const dy = worldPoint.y - center.y;
  const radians = (-finiteOr(rotationDegrees, 0) * Math.PI) / 180;
  const localX = dx * Math.cos(radians) - dy * Math.sin(radians);
  const localY = dx * Math.sin(radians) + dy * Math.cos(radians);
  const halfX = component.shape === 'box' ? Math.max(1, finiteOr(component.size?.x, 0) / 2) : Math.max(1, finiteOr(component.radius, 0));
  const halfY = component.shape === 'box' ? Math.max(1, finiteOr(component.size?.y, 0) / 2) : Math.max(1, finiteOr(component.radius, 0));
  return normalizedLightSource(component.shape, { x: localX / halfX, y: localY / halfY });
}
