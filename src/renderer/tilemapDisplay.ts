// A tilemap's display: one container per enabled layer, with a sprite per
// painted cell cut from the tileset, or flat placeholder cells without one.
import { Container, Graphics, Rectangle, Sprite, Texture } from 'pixi.js';
import type { AssetData, TilemapComponent } from '../shared/types';
import type { WorldTransform } from '../shared/utils/transforms';
import { tilemapTilesetFrames } from '../engine/assets/tilemapTileset';
import { tilemapPaintedBounds } from '../engine/tilemap/visibleTiles';
import { DEG_TO_RAD, type RenderObject } from './renderObject';
import { layerTilesetAssetId, placeholderTileColor, tilemapContentSignature } from './tilemapDrawing';

export interface TilemapDisplay {
  container: Container;
  object: RenderObject;
  sortingLayer: number;
  signature: string;
}

export interface TilesetSource {
  /** The loaded texture of an image asset, or undefined. */
  texture(asset: AssetData): Texture | undefined;
  /** A cached sub-texture of a tileset texture. */
  tile(base: Texture, asset: AssetData, index: number, frame: Rectangle): Texture;
}

/** Tile textures shared by every tilemap drawn with the same tileset frame. */
export class TileTextureCache {
  private readonly textures = new Map<string, Texture>();

  get(base: Texture, asset: AssetData, index: number, frame: Rectangle): Texture {
    const key = `${asset.id}:${base.source.uid}:${index}:${frame.x},${frame.y},${frame.width},${frame.height}`;
    let texture = this.textures.get(key);
    if (!texture) {
      texture = new Texture({ source: base.source, frame: new Rectangle(base.frame.x + frame.x, base.frame.y + frame.y, frame.width, frame.height) });
      this.textures.set(key, texture);
    }
    return texture;
  }

  destroy(): void {
    for (const texture of this.textures.values()) texture.destroy(false);
    this.textures.clear();
  }
}

function layerContainer(entityId: string, tilemap: TilemapComponent, layerIndex: number, assets: readonly AssetData[], tilesets: TilesetSource): Container {
  const layer = tilemap.layers[layerIndex];
  const container = new Container({ label: `${entityId}:tilemap:${layer.id}`, alpha: layer.opacity });
  const columns = Math.max(1, Math.floor(tilemap.columns));
  const rows = Math.max(1, Math.floor(tilemap.rows));
  const { x: tileWidth, y: tileHeight } = tilemap.tileSize;
  const tilesetId = layerTilesetAssetId(tilemap, layer);
  const tileset = tilesetId ? assets.find((asset) => asset.id === tilesetId && asset.type === 'image') : undefined;
  const base = tileset ? tilesets.texture(tileset) : undefined;
  const frames = tileset && base ? tilemapTilesetFrames(tileset, assets, tilemap.tileSize, tilemap.tilesetColumns) : [];
  const placeholders = base ? null : new Graphics();
  for (let row = 0; row < rows; row += 1) {
    for (let column = 0; column < columns; column += 1) {
      const tile = layer.tiles[row * columns + column];
      if (typeof tile !== 'number' || tile < 0) continue;
      if (placeholders) {
        placeholders.rect(column * tileWidth, row * tileHeight, tileWidth - 1, tileHeight - 1).fill(placeholderTileColor(tile));
        continue;
      }
      const frame = frames[tile];
      // An index without a frame in the tileset is not drawn.
      if (!frame || !base || !tileset) continue;
      const sprite = new Sprite(tilesets.tile(base, tileset, tile, new Rectangle(frame.x, frame.y, frame.width, frame.height)));
      sprite.roundPixels = true;
      sprite.position.set(column * tileWidth, row * tileHeight);
      sprite.setSize(tileWidth, tileHeight);
      container.addChild(sprite);
    }
  }
  if (placeholders) container.addChild(placeholders);
  return container;
}

export function createTilemapDisplay(entityId: string, tilemap: TilemapComponent, world: WorldTransform, assets: readonly AssetData[], tilesets: TilesetSource): TilemapDisplay {
  const container = new Container({ label: `${entityId}:tilemap`, zIndex: tilemap.sortingLayer });
  tilemap.layers.forEach((layer, index) => {
    if (layer.enabled) container.addChild(layerContainer(entityId, tilemap, index, assets, tilesets));
  });
  const columns = Math.max(1, Math.floor(tilemap.columns));
  const rows = Math.max(1, Math.floor(tilemap.rows));
  const display: TilemapDisplay = {
    container,
    sortingLayer: tilemap.sortingLayer,
    signature: tilemapContentSignature(tilemap),
    object: {
      entityId, kind: 'tilemap', origin: 'top-left', assetId: tilemap.tilesetAssetId, position: { x: 0, y: 0 },
      width: columns * tilemap.tileSize.x, height: rows * tilemap.tileSize.y, rotation: 0, sortingLayer: tilemap.sortingLayer,
      localBounds: tilemapPaintedBounds(tilemap),
    },
  };
  placeTilemapDisplay(display, world);
  return display;
}

/** Tilemaps are always drawn at their world transform (no camera-child or parallax placement). */
export function placeTilemapDisplay(display: TilemapDisplay, world: WorldTransform): void {
  const { container, object } = display;
  container.position.set(world.position.x, world.position.y);
  container.rotation = world.rotation * DEG_TO_RAD;
  container.scale.set(world.scale.x, world.scale.y);
  object.position = { x: world.position.x, y: world.position.y };
  object.rotation = container.rotation;
  object.scale = { x: world.scale.x, y: world.scale.y };
}
