// Tile storage rules: auto-tiling, collision rectangles, painted bounds and the editor's cell operations.
export * from './autotile';
export * from './tilemapShape';
export * from './collisionRectangles';
export * from './visibleTiles';
export * from './cellOperations';
