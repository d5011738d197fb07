// Tilemap collision rectangles, where the physics world looks for them; the merge itself lives
// with the tile storage so the editor's collider outlines use the same rule.
export { mergeTilemapCollisionRectangles } from '../engine/tilemap/collisionRectangles';
