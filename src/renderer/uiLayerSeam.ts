// The screen-space UI layer (anchored entities under a UICanvas) is laid out and
// drawn by the UI subsystem, which is not part of the renderer yet. Until it
// arrives no entity has a UI rectangle, so every sprite and text draws in the
// world; the renderer already routes everything through this seam.
import type { SceneData, Vector2 } from '../shared/types';

export interface UIRect {
  x: number;
  y: number;
  width: number;
  height: number;
}

/** Screen rectangles of anchored UI entities, by entity id. */
export function resolveUIRects(_scene: SceneData, _viewport: Vector2): Map<string, UIRect> {
  return new Map();
}

/** What a UI element reports to the runtime (pointer and focus interaction). */
export type UIEventType = 'click' | 'pointerenter' | 'pointerexit' | 'focus' | 'blur';
export type UIEventHandler = (entityId: string, event: UIEventType) => void;
