import type { Camera2DComponent, ProjectData, Vector2 } from '../types';

// The fixed logical viewport of a game: what the preview window and the game's input and UI
// layout treat as the screen, whatever size the surface is shown at.

function positiveOr(value: unknown, fallback: number): number {
  return typeof value === 'number' && Number.isFinite(value) && value > 0 ? value : fallback;
}

export function findPrimaryCamera(project: ProjectData): Camera2DComponent | undefined {
  const scene = project.scenes.find((candidate) => candidate.id === project.activeSceneId);
  if (!scene) return undefined;
  for (const entity of scene.entities) {
    if (!entity.enabled) continue;
    for (const component of entity.components) {
      if (component.type !== 'Camera2D') continue;
      const camera = component as Camera2DComponent;
      if (camera.enabled && camera.primary) return camera;
    }
  }
  return undefined;
}

export function runtimeViewport(project: ProjectData): Vector2 {
  const camera = findPrimaryCamera(project);
  const width = project.settings.width;
  const height = project.settings.height;
  return {
    x: positiveOr(camera?.viewport?.x, width),
    y: positiveOr(camera?.viewport?.y, height),
  };
}

// A point measured on the displayed surface, scaled into logical viewport pixels. Sizes below one
// pixel count as one so that a collapsed surface cannot divide by zero.
export function scalePointerToViewport(point: Vector2, displayed: Vector2, logical: Vector2): Vector2 {
  return {
    x: (point.x * Math.max(1, logical.x)) / Math.max(1, displayed.x),
    y: (point.y * Math.max(1, logical.y)) / Math.max(1, displayed.y),
  };
}
