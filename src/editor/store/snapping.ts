// Where a moved or newly placed entity lands: on the grid with snapping on
// (halves go up), else at one decimal place.
import type { Vector2 } from '../../shared/types';

export function snapCoordinate(value: number, snapEnabled: boolean, gridSize: number): number {
  // `+ 0` turns a rounded -0 into 0, so a stored position never reads "-0".
  if (snapEnabled && gridSize > 0) return Math.floor(value / gridSize + 0.5) * gridSize + 0;
  return Math.round(value * 10) / 10 + 0;
}

export function snapPoint(point: Vector2, snapEnabled: boolean, gridSize: number): Vector2 {
  return { x: snapCoordinate(point.x, snapEnabled, gridSize), y: snapCoordinate(point.y, snapEnabled, gridSize) };
}
