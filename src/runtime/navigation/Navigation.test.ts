import { describe, expect, it } from 'vitest';
import { createTransform, vec } from '../../engine/components/factories';
import { createTilemap, createTilemapLayer } from '../../engine/components/tilemap';
import type { TilemapComponent } from '../../shared/types';
import { RuntimeEntity } from '../core/RuntimeEntity';
import { entity, scene } from '../testing/runtimeFixtures';
import { createNavigationApi } from './Navigation';

/**
 * A 4 x 3 map of 32-pixel cells at (100, 50): a wall layer (collision) with column 1 painted in
 * rows 0 and 1, and a decoration layer (no collision) painted everywhere.
 */
function map() {
  const tilemap: TilemapComponent = createTilemap(4, 3, vec(32, 32));
  const walls = { ...createTilemapLayer('Walls', 12), collision: true };
  walls.tiles[1] = 0;
  walls.tiles[5] = 0;
  const decoration = createTilemapLayer('Decoration', 12).tiles.fill(3);
  tilemap.layers = [walls, { ...createTilemapLayer('Decoration', 12), tiles: decoration }];
  const ground = entity('Ground', [tilemap]);
  ground.components[0] = createTransform(vec(100, 50));
  const plain = entity('Plain');
  const live = scene('Level', [ground, plain]);
  const hooks = { onStructureChanged: () => {} };
  return { tilemap, walls, ground: new RuntimeEntity(live, ground.id, hooks), plain: new RuntimeEntity(live, plain.id, hooks) };
}

describe('Navigation', () => {
  const navigation = createNavigationApi();

  it('converts between world points and cells of the map', () => {
    const { ground } = map();
    expect(navigation.worldToCell(ground, { x: 100, y: 50 })).toEqual({ x: 0, y: 0 });
    expect(navigation.worldToCell(ground, { x: 99, y: 50 })).toEqual({ x: -1, y: 0 });
    expect(navigation.worldToCell(ground, { x: 165, y: 115 })).toEqual({ x: 2, y: 2 });
    expect(navigation.cellToWorld(ground, { x: 2, y: 1 })).toMatchObject({ x: 180, y: 98 });
  });

  it('finds a path of cell centres around the painted wall cells', () => {
    const { ground } = map();
    const path = navigation.findPath(ground, { x: 110, y: 60 }, { x: 170, y: 60 });
    expect(path.map(({ x, y }) => [x, y])).toEqual([
      [116, 66],
      [116, 98],
      [116, 130],
      [148, 130],
      [180, 130],
      [180, 98],
      [180, 66],
    ]);
  });

  it('counts only the listed layers as walls when a list is given, and nothing outside the map as walkable', () => {
    const { ground, tilemap } = map();
    expect(navigation.isWalkable(ground, { x: 140, y: 60 })).toBe(false);
    expect(navigation.isWalkable(ground, { x: 140, y: 60 }, { collisionLayerIds: [tilemap.layers[1].id] })).toBe(false);
    expect(navigation.isWalkable(ground, { x: 110, y: 60 }, { collisionLayerIds: [tilemap.layers[1].id] })).toBe(false);
    expect(navigation.isWalkable(ground, { x: 110, y: 60 })).toBe(true);
    expect(navigation.isWalkable(ground, { x: 90, y: 60 })).toBe(false);
    tilemap.layers[0].enabled = false;
    expect(navigation.isWalkable(ground, { x: 140, y: 60 })).toBe(true);
  });

  it('says which entity lacks an enabled Tilemap', () => {
    const { ground, plain, tilemap } = map();
    expect(() => navigation.worldToCell(plain, { x: 0, y: 0 })).toThrow('Plain does not have an enabled Tilemap component');
    tilemap.enabled = false;
    expect(() => navigation.findPath(ground, { x: 0, y: 0 }, { x: 1, y: 1 })).toThrow('Ground does not have an enabled Tilemap component');
  });
});
