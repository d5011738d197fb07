// Tile storage rules: auto-tiling, collision rectangles, painted bounds and the editor's cell operations.
export * from './autotile';
export * from './tilemapShape';
export * from './collisionRectangles';
export * from './visibleTiles';
export * from './cellOperations';
// Grid resizing and the tileset frame lookup belong to the component factories and the asset
// modules; they are offered here too because every tile tool needs them.
export { resizeTilemap } from '../components/tilemap';
export { tilemapTilesetFrames } from '../assets/tilemapTileset';
