// The scene view's free camera: the world point at the centre of the view and
// the zoom in screen pixels per world pixel. Kept by the view, never stored in
// the project.
import type { Vector2 } from '../../shared/types';
import { MAX_CAMERA_ZOOM, MIN_CAMERA_ZOOM, type CameraView } from '../../renderer/gameplayCamera';

/** The same record the renderer places its world with. */
export type EditorCamera = CameraView;

export interface ViewSize {
  width: number;
  height: number;
}

export const WHEEL_ZOOM_IN = 1.1;
export const WHEEL_ZOOM_OUT = 0.9;

export function startCamera(): EditorCamera {
  return { position: { x: 0, y: 80 }, zoom: 0.85 };
}

export function clampZoom(zoom: number): number {
  if (!Number.isFinite(zoom)) return startCamera().zoom;
  return Math.min(MAX_CAMERA_ZOOM, Math.max(MIN_CAMERA_ZOOM, zoom));
}

export function screenToWorld(camera: EditorCamera, view: ViewSize, point: Vector2): Vector2 {
  return {
    x: (point.x - view.width / 2) / camera.zoom + camera.position.x,
    y: (point.y - view.height / 2) / camera.zoom + camera.position.y,
  };
}

export function worldToScreen(camera: EditorCamera, view: ViewSize, point: Vector2): Vector2 {
  return {
    x: (point.x - camera.position.x) * camera.zoom + view.width / 2,
    y: (point.y - camera.position.y) * camera.zoom + view.height / 2,
  };
}

/** Dragging the view by a screen delta moves the camera the other way. */
export function panBy(camera: EditorCamera, screenDelta: Vector2): EditorCamera {
  return {
    position: { x: camera.position.x - screenDelta.x / camera.zoom, y: camera.position.y - screenDelta.y / camera.zoom },
    zoom: camera.zoom,
  };
}

/** Zooms by `factor` keeping the world point under `screenPoint` where it is. */
export function zoomAt(camera: EditorCamera, view: ViewSize, screenPoint: Vector2, factor: number): EditorCamera {
  const anchor = screenToWorld(camera, view, screenPoint);
  const zoom = clampZoom(camera.zoom * factor);
  return {
    zoom,
    position: {
      x: anchor.x - (screenPoint.x - view.width / 2) / zoom,
      y: anchor.y - (screenPoint.y - view.height / 2) / zoom,
    },
  };
}

/** A wheel step towards the user (negative delta) zooms in. */
export function wheelFactor(deltaY: number): number {
  return deltaY < 0 ? WHEEL_ZOOM_IN : WHEEL_ZOOM_OUT;
}

export function zoomPercent(camera: EditorCamera): number {
  return Math.round(camera.zoom * 100);
}

/** Both directions of the mapping for one camera and view, read when called (the camera may move). */
export function editorViewMapping(camera: EditorCamera, view: ViewSize): { toWorld(point: Vector2): Vector2; toScreen(point: Vector2): Vector2 } {
  return { toWorld: (point) => screenToWorld(camera, view, point), toScreen: (point) => worldToScreen(camera, view, point) };
}
