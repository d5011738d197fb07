// A world sprite: its Pixi sprite, the texture it shows and what was last
// written to it. The display record is made by the full rebuild, among the Pixi
// objects; whoever applies a sprite every frame keeps a `SpriteWrites` record
// for it and writes a property only when its value changed, so a steady frame
// compares numbers in records made together instead of visiting each display.
import { ColorMatrixFilter, Sprite, type Texture } from 'pixi.js';
import type { AssetData, SpriteRendererComponent, Vector2 } from '../shared/types';
import type { WorldTransform } from '../shared/utils/transforms';
import { hitFlashAmount, hitFlashMatrix } from './colorFilters';
import { snapWorldCoordinate } from './pixelSnapping';
import { DEG_TO_RAD, type RenderObject } from './renderObject';
import { mirrorSign, spriteRenderSizeInto, type RenderSize } from './spriteGeometry';
import { ALPHA, ANCHOR_X, ANCHOR_Y, HEIGHT, NO_VALUES, ROTATION, WIDTH, X, Y, type SpriteValueBlocks } from './spriteValues';

export interface SpriteDisplay {
  sprite: Sprite;
  object: RenderObject;
  /** The asset whose texture is shown; null shows white. */
  assetId: string | null;
  sortingLayer: number;
  /** The drawn size, signed by the mirroring; a new texture keeps it. */
  drawnWidth: number;
  drawnHeight: number;
  flash: ColorMatrixFilter | null;
  flashAmount: number;
  /** The texture's untrimmed size, read once per texture. */
  origWidth: number;
  origHeight: number;
}

/**
 * What applying a sprite last wrote, and the asset it was placed for (its record and whether it
 * filters "nearest", looked up when the asset or the asset list changes, not every frame).
 */
export interface SpriteWrites {
  display: SpriteDisplay;
  /** The display's sprite, so a frame that only moves it never reads the display record. */
  sprite: Sprite;
  /** The asset id the placement was resolved for; undefined until it is. */
  placedAssetId: string | null | undefined;
  assets: readonly AssetData[] | null;
  asset: AssetData | undefined;
  nearest: boolean;
  sortingLayer: number;
  /** The numbers last written (anchor, position, rotation, drawn size, alpha) at `at` in `values`. */
  values: Float64Array;
  at: number;
  tint: string;
  hitFlash: unknown;
}

/** Stands for "nothing applied yet", unequal to any value a component holds. */
const NOT_APPLIED: unique symbol = Symbol('not applied');

export function createSpriteDisplay(entityId: string, component: SpriteRendererComponent, texture: Texture): SpriteDisplay {
  const sprite = new Sprite({ texture, label: entityId });
  // The layer never changes without a rebuild, so the z-index is written once. Set after
  // construction, as everywhere else, so these sprites share one hidden class with other sprites
  // (a z-index other than 0 adds a property, and the order properties are added in decides the
  // shape that Pixi's shared setters see).
  sprite.zIndex = component.sortingLayer;
  return {
    sprite,
    object: { entityId, kind: 'sprite', origin: 'center', assetId: component.assetId, position: { x: 0, y: 0 }, width: 0, height: 0, rotation: 0, sortingLayer: component.sortingLayer },
    assetId: component.assetId,
    sortingLayer: component.sortingLayer,
    drawnWidth: NaN,
    drawnHeight: NaN,
    flash: null,
    flashAmount: 0,
    origWidth: texture.orig.width,
    origHeight: texture.orig.height,
  };
}

/** A record that has written nothing yet: the first apply writes every value (Pixi skips equal ones). */
export function createSpriteWrites(display: SpriteDisplay, blocks: SpriteValueBlocks): SpriteWrites {
  const writes: SpriteWrites = {
    display,
    sprite: display.sprite,
    placedAssetId: undefined,
    assets: null,
    asset: undefined,
    nearest: false,
    sortingLayer: display.sortingLayer,
    values: NO_VALUES,
    at: 0,
    tint: '',
    hitFlash: NOT_APPLIED,
  };
  blocks.place(writes);
  return writes;
}

/** Swaps the texture and keeps the drawn size: the scale is measured against the texture's size. */
export function setSpriteTexture(display: SpriteDisplay, texture: Texture, assetId: string | null): void {
  display.sprite.texture = texture;
  display.assetId = assetId;
  display.origWidth = texture.orig.width;
  display.origHeight = texture.orig.height;
  if (Number.isFinite(display.drawnWidth) && Number.isFinite(display.drawnHeight)) writeSpriteScale(display);
}

/** Records the asset the sprite is placed for: its pivot, auto-fit size and pixel rounding follow it. */
export function placeSpriteAsset(writes: SpriteWrites, assetId: string | null, assets: readonly AssetData[], asset: AssetData | undefined, nearest: boolean): void {
  writes.placedAssetId = assetId;
  writes.assets = assets;
  writes.asset = asset;
  writes.nearest = nearest;
  if (writes.sprite.roundPixels !== nearest) writes.sprite.roundPixels = nearest;
}

function writeSpriteScale(display: SpriteDisplay): void {
  display.sprite.scale.set(display.drawnWidth / Math.max(1e-9, display.origWidth), display.drawnHeight / Math.max(1e-9, display.origHeight));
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

const renderSize: RenderSize = { width: 0, height: 0 };

/**
 * Writes the component and world transform to the sprite placed by `placeSpriteAsset`: anchor,
 * position (snapped for "nearest" assets), rotation, drawn size with mirroring, alpha, tint and hit
 * flash, each only when it differs from what this record last wrote.
 */
export function applySpriteDisplay(writes: SpriteWrites, component: SpriteRendererComponent, world: WorldTransform, position: Vector2, zoom: number, resolution: number): void {
  const { sprite, asset, values, at } = writes;
  const pivot = asset?.type === 'sprite-frame' && asset.spriteFrame ? asset.spriteFrame.pivot : component.anchor;
  const anchorX = pivot.x;
  const anchorY = pivot.y;
  if (values[at + ANCHOR_X] !== anchorX || values[at + ANCHOR_Y] !== anchorY) {
    sprite.anchor.set(anchorX, anchorY);
    values[at + ANCHOR_X] = anchorX;
    values[at + ANCHOR_Y] = anchorY;
  }
  const x = writes.nearest ? snapWorldCoordinate(position.x, zoom, resolution) : position.x;
  const y = writes.nearest ? snapWorldCoordinate(position.y, zoom, resolution) : position.y;
  if (values[at + X] !== x || values[at + Y] !== y) {
    sprite.position.set(x, y);
    values[at + X] = x;
    values[at + Y] = y;
  }
  const rotation = world.rotation * DEG_TO_RAD;
  if (values[at + ROTATION] !== rotation) {
    sprite.rotation = rotation;
    values[at + ROTATION] = rotation;
  }
  let width = component.size.x;
  let height = component.size.y;
  if (component.autoFit) {
    spriteRenderSizeInto(renderSize, component, asset);
    width = renderSize.width;
    height = renderSize.height;
  }
  const scale = world.scale;
  const drawnWidth = width * Math.abs(scale.x) * mirrorSign(component.flipX, scale.x);
  const drawnHeight = height * Math.abs(scale.y) * mirrorSign(component.flipY, scale.y);
  if (values[at + WIDTH] !== drawnWidth || values[at + HEIGHT] !== drawnHeight) {
    const display = writes.display;
    display.drawnWidth = drawnWidth;
    display.drawnHeight = drawnHeight;
    writeSpriteScale(display);
    values[at + WIDTH] = drawnWidth;
    values[at + HEIGHT] = drawnHeight;
  }
  const alpha = component.alpha;
  if (values[at + ALPHA] !== alpha) {
    sprite.alpha = alpha;
    values[at + ALPHA] = alpha;
  }
  const tint = component.tint;
  if (writes.tint !== tint) {
    sprite.tint = tint;
    writes.tint = tint;
  }
  const hitFlash = component.hitFlash;
  if (writes.hitFlash !== hitFlash) {
    writes.hitFlash = hitFlash;
    applyHitFlash(writes.display, hitFlashAmount(hitFlash));
  }
}

/**
 * The record's place, turn and asset from what the sprite shows. The per-frame patch leaves the
 * record alone (one object less to touch per sprite and frame); whoever reads the render objects
 * brings them up to date first.
 */
export function syncSpriteObject(display: SpriteDisplay): void {
  const { object, sprite } = display;
  object.position.x = sprite.position.x;
  object.position.y = sprite.position.y;
  object.rotation = sprite.rotation;
  object.assetId = display.assetId;
}

/** Size, anchor, scale and bounds of the record, refreshed after a full build. */
export function refreshSpriteObject(display: SpriteDisplay): RenderObject {
  const { sprite, object } = display;
  syncSpriteObject(display);
  const width = Math.abs(sprite.scale.x * display.origWidth);
  const height = Math.abs(sprite.scale.y * display.origHeight);
  const anchorX = sprite.anchor.x;
  const anchorY = sprite.anchor.y;
  object.anchor = { x: anchorX, y: anchorY };
  object.width = width;
  object.height = height;
  object.scale = { x: sprite.scale.x, y: sprite.scale.y };
  // The whole sprite rectangle; the editor's picking narrows it to opaque pixels.
  object.localBounds = { left: -anchorX * width, top: -anchorY * height, right: (1 - anchorX) * width, bottom: (1 - anchorY) * height };
  return object;
}
