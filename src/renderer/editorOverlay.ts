// The seam through which the editor draws on top of (and behind) the scene: grid,
// selection outlines, transform gizmos, collider outlines and component guides.
// The renderer owns the two world-space containers and tells the overlay when
// the drawing below it changed; the overlay owns everything it puts into them,
// so editor state (selection, active tool, guide switches) never reaches the
// renderer.
import type { Container } from 'pixi.js';
import type { SceneData } from '../shared/types';
import type { CameraView } from './gameplayCamera';
import type { RenderObject } from './renderObject';

export interface ScreenSize {
  width: number;
  height: number;
}

/** The containers an overlay draws into; both take the world's camera transform. */
export interface EditorOverlayLayers {
  /** Behind the scene's objects, inside the world (the grid); darkened by the ambient pass like the scene. */
  readonly grid: Container;
  /** Above the scene and the UI layer; never darkened. */
  readonly overlay: Container;
}

/** What the scene looks like now, for one overlay draw. */
export interface EditorOverlayFrame {
  readonly scene: SceneData;
  /** Screen pixels per world pixel is `camera.zoom`: sizes given in screen pixels are divided by it. */
  readonly camera: Readonly<CameraView>;
  readonly screen: Readonly<ScreenSize>;
  /** The drawn things of the scene by `sceneRenderObjectKey`, as picking and gizmos measure them. */
  readonly renderObjects: ReadonlyMap<string, RenderObject>;
}

export interface EditorOverlay {
  /** Given the layers once, when the overlay is set on a renderer. */
  attach(layers: EditorOverlayLayers): void;
  /**
   * Called after each finished rebuild, accepted editor patch, camera change and resize while the
   * renderer is in editor mode, and when the editor asks (`redrawOverlay`). Never called during play.
   */
  draw(frame: EditorOverlayFrame): void;
  /** Called when the overlay is replaced or the renderer is destroyed: release what was drawn. */
  detach(): void;
}
