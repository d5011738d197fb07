// Pure parts of tilemap drawing: placeholder colours, the content signature and
// which tileset a layer uses.
import type { TilemapComponent, TilemapLayer } from '../shared/types';

/** The flat colour of tile index k when a layer has no tileset image. */
export function placeholderTileColor(tileIndex: number): number {
  const k = ((Math.floor(tileIndex) % 5) + 5) % 5;
  return 0x42584a + k * 0x71003;
}

export function layerTilesetAssetId(tilemap: TilemapComponent, layer: TilemapLayer): string | null {
  return layer.tilesetAssetId || tilemap.tilesetAssetId || null;
}

/** Changes to any of these need a rebuild of the tilemap's display. */
export function tilemapContentSignature(tilemap: TilemapComponent): string {
  return JSON.stringify([tilemap.columns, tilemap.rows, tilemap.tileSize, tilemap.tilesetAssetId, tilemap.tilesetColumns, tilemap.layers]);
}
