// The renderer's record of one drawn world thing, used for patching and picking.
import type { Light2DComponent, Vector2 } from '../shared/types';
import type { WorldRenderKind } from './renderObjectKeys';

export interface RenderObject {
  entityId: string;
  kind: WorldRenderKind;
  origin: 'center' | 'top-left';
  anchor?: Vector2;
  assetId?: string | null;
  position: Vector2;
  width: number;
  height: number;
  /** Radians. */
  rotation: number;
  sortingLayer: number;
  scale?: Vector2;
  localBounds?: { left: number; top: number; right: number; bottom: number };
  textStyleSignature?: string;
  falloffBucket?: number;
  lightShape?: Light2DComponent['shape'];
  lightSource?: Vector2;
}

export const DEG_TO_RAD = Math.PI / 180;
