// The camera that shows a running game: it follows its target smoothly, stays
// inside its bounds and is reset onto the target when a new scene starts.
import type { Camera2DComponent, EntityData, SceneData, Vector2 } from '../shared/types';
import type { WorldTransformLookup } from './frameTransforms';
import { enabledComponent } from './sceneQueries';

export interface CameraView {
  position: Vector2;
  zoom: number;
}

export interface PrimaryCamera {
  entity: EntityData;
  camera: Camera2DComponent;
}

export const MIN_CAMERA_ZOOM = 0.15;
export const MAX_CAMERA_ZOOM = 4;

/** The first enabled entity whose Camera2D is enabled and primary. */
export function findPrimaryCamera(scene: SceneData): PrimaryCamera | null {
  for (const entity of scene.entities) {
    if (!entity.enabled) continue;
    const camera = enabledComponent(entity, 'Camera2D');
    if (camera && camera.primary) return { entity, camera };
  }
  return null;
}

export function cameraZoom(camera: Camera2DComponent): number {
  const zoom = typeof camera.zoom === 'number' && Number.isFinite(camera.zoom) ? camera.zoom : 1;
  return Math.min(MAX_CAMERA_ZOOM, Math.max(MIN_CAMERA_ZOOM, zoom));
}

/** Share of the remaining distance covered in one frame: frame-rate independent exponential smoothing. */
export function cameraFollowFraction(smoothing: number, deltaSeconds: number): number {
  const rate = Math.max(0, Number.isFinite(smoothing) ? smoothing : 0);
  const dt = Math.max(0, Number.isFinite(deltaSeconds) ? deltaSeconds : 0);
  return 1 - Math.exp(-rate * dt);
}

interface CameraTarget {
  point: Vector2;
  following: boolean;
}

/** The followed entity's world position, or the camera's own; null when the named target has no transform. */
function cameraTarget(primary: PrimaryCamera, transforms: WorldTransformLookup): CameraTarget | null {
  const { camera, entity } = primary;
  const targetId = camera.followTargetId;
  const source = targetId ? transforms.get(targetId) : transforms.get(entity.id);
  if (!source) return null;
  let { x, y } = source.position;
  if (camera.bounds?.enabled) {
    x = Math.min(camera.bounds.max.x, Math.max(camera.bounds.min.x, x));
    y = Math.min(camera.bounds.max.y, Math.max(camera.bounds.min.y, y));
  }
  return { point: { x, y }, following: Boolean(targetId) };
}

/** The camera placed straight onto its target; (0, 0) at zoom 1 without a primary camera. */
export function resetGameplayCamera(scene: SceneData, transforms: WorldTransformLookup): CameraView {
  const primary = findPrimaryCamera(scene);
  if (!primary) return { position: { x: 0, y: 0 }, zoom: 1 };
  const target = cameraTarget(primary, transforms);
  return { position: target ? { ...target.point } : { x: 0, y: 0 }, zoom: cameraZoom(primary.camera) };
}

/** One frame of the gameplay camera; without a primary camera (or a target to read) it stays. */
export function stepGameplayCamera(
  view: CameraView,
  scene: SceneData,
  transforms: WorldTransformLookup,
  deltaSeconds: number,
): CameraView {
  const primary = findPrimaryCamera(scene);
  if (!primary) return view;
  const target = cameraTarget(primary, transforms);
  if (!target) return view;
  const fraction = target.following ? cameraFollowFraction(primary.camera.followSmoothing, deltaSeconds) : 1;
  return {
    position: {
      x: view.position.x + (target.point.x - view.position.x) * fraction,
      y: view.position.y + (target.point.y - view.position.y) * fraction,
    },
    zoom: cameraZoom(primary.camera),
  };
}
