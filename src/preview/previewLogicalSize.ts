// The preview page's logical size: the primary camera's viewport of the scene
// that plays first, else the project's size. Unlike the window size, nothing is
// clamped, and entities and components count only when `enabled` is true.
import type { Camera2DComponent, ProjectData, Vector2 } from '../shared/types';

function positive(value: unknown): number | null {
  return typeof value === 'number' && Number.isFinite(value) && value > 0 ? value : null;
}

function primaryCameraViewport(project: ProjectData): Vector2 | null {
  const scenes = Array.isArray(project.scenes) ? project.scenes : [];
  const scene = (typeof project.activeSceneId === 'string' && scenes.find((s) => s.id === project.activeSceneId)) || scenes[0];
  if (!scene || !Array.isArray(scene.entities)) return null;
  for (const entity of scene.entities) {
    if (entity.enabled !== true || !Array.isArray(entity.components)) continue;
    for (const component of entity.components) {
      if (component.enabled !== true || component.type !== 'Camera2D') continue;
      const camera = component as Camera2DComponent;
      if (camera.primary === true) return camera.viewport ?? null;
    }
  }
  return null;
}

export function previewLogicalSize(project: ProjectData): Vector2 {
  const viewport = primaryCameraViewport(project);
  return {
    x: positive(viewport?.x) ?? positive(project.settings?.width) ?? 1280,
    y: positive(viewport?.y) ?? positive(project.settings?.height) ?? 720,
  };
}
