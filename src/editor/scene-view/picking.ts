// Which entity lies under a point of the scene view: the frontmost primary
// object that contains the point and is not see-through there.
import type { SceneData, TilemapComponent, Vector2 } from '../../shared/types';
import type { RenderObject } from '../../renderer/renderObject';
import type { UIRect } from '../../renderer/uiLayerSeam';
import { entitiesInDrawOrder } from '../../renderer/drawOrder';
import { boundsContain, objectLocalBounds, primaryObjects, worldToObjectFrame } from './renderObjectGeometry';

/** Reads a sprite's texture alpha (0..255) at a point of its frame, or null when its pixels cannot be read. */
export type SpriteAlphaSampler = (object: RenderObject, u: number, v: number) => number | null;

export interface PickInput {
  scene: SceneData;
  objects: Iterable<RenderObject>;
  /** Resolved screen rectangles of UI entities with their draw order, frontmost last. */
  uiRects?: ReadonlyArray<{ entityId: string; rect: UIRect }>;
  screenPoint?: Vector2;
  worldPoint: Vector2;
  /** Sprite visibility (alpha) by entity, read from the scene. */
  spriteAlpha?: (entityId: string) => number;
  sampleAlpha?: SpriteAlphaSampler;
}

const VISIBLE_ALPHA = 0.001;
const OPAQUE_PIXEL = 8;

function uiHit(input: PickInput): string | null {
  if (!input.uiRects || !input.screenPoint) return null;
  const p = input.screenPoint;
  for (let index = input.uiRects.length - 1; index >= 0; index -= 1) {
    const { entityId, rect } = input.uiRects[index];
    if (p.x >= rect.x && p.x <= rect.x + rect.width && p.y >= rect.y && p.y <= rect.y + rect.height) return entityId;
  }
  return null;
}

function tilemapHasCellAt(tilemap: TilemapComponent, object: RenderObject, local: Vector2): boolean {
  const scaleX = object.scale?.x || 1;
  const scaleY = object.scale?.y || 1;
  const column = Math.floor(local.x / scaleX / tilemap.tileSize.x);
  const row = Math.floor(local.y / scaleY / tilemap.tileSize.y);
  if (column < 0 || row < 0 || column >= tilemap.columns || row >= tilemap.rows) return false;
  const index = row * tilemap.columns + column;
  return tilemap.layers.some((layer) => layer.enabled && layer.opacity > 0 && (layer.tiles[index] ?? -1) >= 0);
}

function spriteOpaqueAt(object: RenderObject, local: Vector2, sample: SpriteAlphaSampler | undefined): boolean {
  if (!sample || !object.assetId) return true;
  const bounds = objectLocalBounds(object);
  const width = bounds.right - bounds.left || 1;
  const height = bounds.bottom - bounds.top || 1;
  let u = (local.x - bounds.left) / width;
  let v = (local.y - bounds.top) / height;
  // A flipped or negatively scaled sprite shows its texture mirrored.
  if ((object.scale?.x ?? 1) < 0) u = 1 - u;
  if ((object.scale?.y ?? 1) < 0) v = 1 - v;
  const alpha = sample(object, u, v);
  return alpha === null || alpha > OPAQUE_PIXEL;
}

export function pickEntity(input: PickInput): string | null {
  const fromUI = uiHit(input);
  if (fromUI) return fromUI;
  const primary = primaryObjects(input.objects);
  const byId = new Map(input.scene.entities.map((entity) => [entity.id, entity]));
  const order = entitiesInDrawOrder(input.scene);
  for (let index = order.length - 1; index >= 0; index -= 1) {
    const entity = order[index];
    const object = primary.get(entity.id);
    if (!object) continue;
    const local = worldToObjectFrame(object, input.worldPoint);
    if (!boundsContain(objectLocalBounds(object), local)) continue;
    if (object.kind === 'tilemap') {
      const tilemap = byId.get(entity.id)?.components.find((component) => component.type === 'Tilemap') as TilemapComponent | undefined;
      if (!tilemap || !tilemapHasCellAt(tilemap, object, local)) continue;
    }
    if (object.kind === 'sprite') {
      if ((input.spriteAlpha?.(entity.id) ?? 1) <= VISIBLE_ALPHA) continue;
      if (!spriteOpaqueAt(object, local, input.sampleAlpha)) continue;
    }
    return entity.id;
  }
  return null;
}
