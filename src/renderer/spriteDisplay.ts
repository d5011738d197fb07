// A world sprite: its Pixi sprite and the values last written to it. The patch
// runs `applySpriteDisplay` for every sprite every frame, so it compares before
// it writes, allocates nothing and leaves the render object to `syncSpriteObject`.
import { ColorMatrixFilter, Sprite, type Texture } from 'pixi.js';
import type { AssetData, SpriteRendererComponent, Vector2 } from '../shared/types';
import type { WorldTransform } from '../shared/utils/transforms';
import { hitFlashAmount, hitFlashMatrix } from './colorFilters';
import { snapWorldCoordinate } from './pixelSnapping';
import { DEG_TO_RAD, type RenderObject } from './renderObject';
import { spriteRenderSize } from './spriteGeometry';

export interface SpriteDisplay {
  sprite: Sprite;
  object: RenderObject;
  assetId: string | null;
  sortingLayer: number;
  x: number;
  y: number;
  rotation: number;
  scaleX: number;
  scaleY: number;
  anchorX: number;
  anchorY: number;
  alpha: number;
  zIndex: number;
  roundPixels: boolean;
  tint: string;
  hitFlash: unknown;
  flash: ColorMatrixFilter | null;
  flashAmount: number;
  /** The texture's untrimmed size, read once per texture. */
  origWidth: number;
  origHeight: number;
}

/** How the sprite's asset affects drawing: its record, nearest filtering, and the camera for snapping. */
export interface SpritePlacement {
  asset: AssetData | undefined;
  nearest: boolean;
  zoom: number;
  resolution: number;
}

export function createSpriteDisplay(entityId: string, component: SpriteRendererComponent, texture: Texture): SpriteDisplay {
  const sprite = new Sprite({ texture, label: entityId });
  return {
    sprite,
    object: { entityId, kind: 'sprite', origin: 'center', assetId: component.assetId, position: { x: 0, y: 0 }, width: 0, height: 0, rotation: 0, sortingLayer: component.sortingLayer },
    assetId: component.assetId,
    sortingLayer: component.sortingLayer,
    x: NaN,
    y: NaN,
    rotation: NaN,
    scaleX: NaN,
    scaleY: NaN,
    anchorX: NaN,
    anchorY: NaN,
    alpha: NaN,
    zIndex: NaN,
    roundPixels: false,
    tint: '',
    hitFlash: 0,
    flash: null,
    flashAmount: 0,
    origWidth: texture.orig.width,
    origHeight: texture.orig.height,
  };
}

/** Swaps the texture and keeps the drawn size: the scale is measured against the texture's size. */
export function setSpriteTexture(display: SpriteDisplay, texture: Texture, assetId: string | null): void {
  const widthRatio = display.origWidth / Math.max(1e-9, texture.orig.width);
  const heightRatio = display.origHeight / Math.max(1e-9, texture.orig.height);
  display.sprite.texture = texture;
  display.assetId = assetId;
  display.origWidth = texture.orig.width;
  display.origHeight = texture.orig.height;
  if (Number.isFinite(display.scaleX) && Number.isFinite(display.scaleY)) {
    display.scaleX *= widthRatio;
    display.scaleY *= heightRatio;
    display.sprite.scale.set(display.scaleX, display.scaleY);
  }
}

function applyHitFlash(display: SpriteDisplay, amount: number): void {
  if (amount === display.flashAmount) return;
  display.flashAmount = amount;
  if (amount <= 0) {
    display.sprite.filters = null;
    display.flash?.destroy();
    display.flash = null;
    return;
  }
  if (!display.flash) {
    display.flash = new ColorMatrixFilter();
    display.sprite.filters = [display.flash];
  }
  display.flash.matrix = hitFlashMatrix(amount);
}

export function applySpriteDisplay(
  display: SpriteDisplay,
  component: SpriteRendererComponent,
  world: WorldTransform,
  position: Vector2,
  placement: SpritePlacement,
): void {
  const { sprite } = display;
  const { asset, nearest } = placement;
  if (display.roundPixels !== nearest) {
    sprite.roundPixels = nearest;
    display.roundPixels = nearest;
  }
  const pivot = asset?.type === 'sprite-frame' && asset.spriteFrame ? asset.spriteFrame.pivot : component.anchor;
  if (display.anchorX !== pivot.x || display.anchorY !== pivot.y) {
    sprite.anchor.set(pivot.x, pivot.y);
    display.anchorX = pivot.x;
    display.anchorY = pivot.y;
  }
  const x = nearest ? snapWorldCoordinate(position.x, placement.zoom, placement.resolution) : position.x;
  const y = nearest ? snapWorldCoordinate(position.y, placement.zoom, placement.resolution) : position.y;
  if (display.x !== x || display.y !== y) {
    sprite.position.set(x, y);
    display.x = x;
    display.y = y;
  }
  const rotation = world.rotation * DEG_TO_RAD;
  if (display.rotation !== rotation) {
    sprite.rotation = rotation;
    display.rotation = rotation;
  }
  const size = component.autoFit ? spriteRenderSize(component, asset) : null;
  const width = size ? size.width : component.size.x;
  const height = size ? size.height : component.size.y;
  // A flip mirrors an axis, and a negative world scale mirrors it again.
  const mirrorX = (component.flipX ? -1 : 1) * (world.scale.x < 0 ? -1 : 1);
  const mirrorY = (component.flipY ? -1 : 1) * (world.scale.y < 0 ? -1 : 1);
  const scaleX = ((width * Math.abs(world.scale.x)) / Math.max(1e-9, display.origWidth)) * mirrorX;
  const scaleY = ((height * Math.abs(world.scale.y)) / Math.max(1e-9, display.origHeight)) * mirrorY;
  if (display.scaleX !== scaleX || display.scaleY !== scaleY) {
    sprite.scale.set(scaleX, scaleY);
    display.scaleX = scaleX;
    display.scaleY = scaleY;
  }
  if (display.alpha !== component.alpha) {
    sprite.alpha = component.alpha;
    display.alpha = component.alpha;
  }
  if (display.tint !== component.tint) {
    sprite.tint = component.tint;
    display.tint = component.tint;
  }
  if (display.zIndex !== component.sortingLayer) {
    sprite.zIndex = component.sortingLayer;
    display.zIndex = component.sortingLayer;
  }
  if (display.hitFlash !== component.hitFlash) {
    display.hitFlash = component.hitFlash;
    applyHitFlash(display, hitFlashAmount(component.hitFlash));
  }
}

/**
 * The record's place, turn and asset from the values last written to the sprite. The per-frame
 * patch leaves the record alone (one object less to touch per sprite and frame); whoever reads the
 * render objects brings them up to date first.
 */
export function syncSpriteObject(display: SpriteDisplay): void {
  const object = display.object;
  object.position.x = display.x;
  object.position.y = display.y;
  object.rotation = display.rotation;
  object.assetId = display.assetId;
}

/** Size, anchor, scale and bounds of the record, refreshed after a full build. */
export function refreshSpriteObject(display: SpriteDisplay): RenderObject {
  const { sprite, object } = display;
  syncSpriteObject(display);
  const width = Math.abs(display.scaleX * display.origWidth);
  const height = Math.abs(display.scaleY * display.origHeight);
  object.anchor = { x: display.anchorX, y: display.anchorY };
  object.width = width;
  object.height = height;
  object.scale = { x: sprite.scale.x, y: sprite.scale.y };
  // The whole sprite rectangle; the editor's picking narrows it to opaque pixels.
  object.localBounds = { left: -display.anchorX * width, top: -display.anchorY * height, right: (1 - display.anchorX) * width, bottom: (1 - display.anchorY) * height };
  return object;
}
