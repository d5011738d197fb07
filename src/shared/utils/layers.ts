import type { ProjectSettings } from '../types';

/** The collision-matrix lookup: row a column b, else row b column a, else true (a missing pair collides). */
export function layersCanCollide(settings: Pick<ProjectSettings, 'collisionMatrix'>, a: string, b: string): boolean {
  const matrix = settings.collisionMatrix;
  if (!matrix) return true;
  const forward = Object.prototype.hasOwnProperty.call(matrix, a) ? matrix[a] : undefined;
  if (forward && Object.prototype.hasOwnProperty.call(forward, b)) return forward[b];
  const backward = Object.prototype.hasOwnProperty.call(matrix, b) ? matrix[b] : undefined;
  if (backward && Object.prototype.hasOwnProperty.call(backward, a)) return backward[a];
  return true;
}
