// Triangulation of a simple polygon by ear clipping, for polygon colliders: the engine takes
// convex pieces only, and triangles always are.
import type { Vector2 } from '../shared/types';

const EAR_EPSILON = 0.0001;

function signedArea(points: readonly Vector2[]): number {
  let area = 0;
  for (let i = 0; i < points.length; i += 1) {
    const a = points[i];
    const b = points[(i + 1) % points.length];
    area += a.x * b.y - b.x * a.y;
  }
  return area / 2;
}

function cross(o: Vector2, a: Vector2, b: Vector2): number {
  return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Inside or on the edges of the triangle (a, b, c), for either winding.
function inTriangle(point: Vector2, a: Vector2, b: Vector2, c: Vector2): boolean {
  const d1 = cross(a, b, point);
  const d2 = cross(b, c, point);
  const d3 = cross(c, a, point);
  const negative = d1 < 0 || d2 < 0 || d3 < 0;
  const positive = d1 > 0 || d2 > 0 || d3 > 0;
  return !(negative && positive);
}

/**
 * Triangles of the polygon, each as three points. A polygon in which no ear is found becomes one
 * piece; when clipping stalls after some triangles, only those are kept (a self-intersecting
 * outline may lose the part that could not be clipped).
 */
export function triangulatePolygon(input: readonly Vector2[]): Vector2[][] {
  if (input.length < 3) return [];
  const points = signedArea(input) < 0 ? [...input].reverse() : [...input];
  const remaining = points.map((_, index) => index);
  const triangles: Vector2[][] = [];
  let budget = points.length * points.length;
  while (remaining.length > 3 && budget > 0) {
    budget -= 1;
    let clipped = false;
    for (let k = 0; k < remaining.length; k += 1) {
      const p = points[remaining[(k - 1 + remaining.length) % remaining.length]];
      const i = points[remaining[k]];
      const q = points[remaining[(k + 1) % remaining.length]];
      if (cross(p, i, q) <= EAR_EPSILON) continue;
      let blocked = false;
      for (const other of remaining) {
        const candidate = points[other];
        if (candidate === p || candidate === i || candidate === q) continue;
        if (inTriangle(candidate, p, i, q)) {
          blocked = true;
          break;
        }
      }
      if (blocked) continue;
      triangles.push([p, i, q]);
      remaining.splice(k, 1);
      clipped = true;
      break;
    }
    if (!clipped) break;
  }
  if (remaining.length === 3) triangles.push(remaining.map((index) => points[index]));
  if (triangles.length === 0) return [points];
  return triangles;
}
