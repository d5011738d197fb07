// Where camera children and parallax layers are drawn during play.
import type { Vector2 } from '../shared/types';

export interface ScreenSize {
  width: number;
  height: number;
}

/**
 * A descendant of the primary camera keeps its offset from the camera and its
 * distance from the nearest screen edge when the screen differs from the
 * viewport the camera was authored for.
 */
export function anchorCameraChildPosition(
  worldPosition: Vector2,
  cameraEntityPosition: Vector2,
  drawnCameraPosition: Vector2,
  authoredViewport: Vector2,
  screen: ScreenSize,
  zoom: number,
): Vector2 {
  const z = Number.isFinite(zoom) && zoom !== 0 ? Math.abs(zoom) : 1;
  const sx = worldPosition.x - cameraEntityPosition.x;
  const sy = worldPosition.y - cameraEntityPosition.y;
  return {
    x: drawnCameraPosition.x + sx + (Math.sign(sx) * (screen.width - authoredViewport.x)) / (2 * z),
    y: drawnCameraPosition.y + sy + (Math.sign(sy) * (screen.height - authoredViewport.y)) / (2 * z),
  };
}

/** Parallax: 0 sticks to the screen, 1 moves with the world. */
export function parallaxPosition(worldPosition: Vector2, cameraPosition: Vector2, scrollFactor: Vector2): Vector2 {
  return {
    x: worldPosition.x + cameraPosition.x * (1 - scrollFactor.x),
    y: worldPosition.y + cameraPosition.y * (1 - scrollFactor.y),
  };
}
