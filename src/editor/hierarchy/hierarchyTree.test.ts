import { describe, expect, it } from 'vitest';
import { Scene } from '../../engine/core/Scene';
import { contextMenuPosition, hierarchyRows, subtreeIds } from './hierarchyTree';

function tree() {
  const scene = Scene.create('Level');
  const world = scene.createEntity('World');
  const player = scene.createEntity('Player', world.id);
  const sword = scene.createEntity('Sword', player.id);
  const camera = scene.createEntity('Main Camera');
  const enemy = scene.createEntity('Enemy', world.id);
  return { data: scene.serialize(), world, player, sword, camera, enemy };
}

describe('hierarchy rows', () => {
  const { data, world, player, sword, camera, enemy } = tree();
  const names = (rows: ReturnType<typeof hierarchyRows>) => rows.map((row) => `${'  '.repeat(row.depth)}${row.entity.name}`);

  it('lists the tree in root and children order, every row expanded', () => {
    expect(names(hierarchyRows(data, '', new Set()))).toEqual(['World', '  Player', '    Sword', '  Enemy', 'Main Camera']);
  });

  it.each([
    { query: 'sWoRd', shown: ['World', '  Player', '    Sword'] },
    { query: '  enemy ', shown: ['World', '  Enemy'] },
    { query: 'zzz', shown: [] },
  ])('searching "$query" shows the matches and their ancestors only', ({ query, shown }) => {
    expect(names(hierarchyRows(data, query, new Set()))).toEqual(shown);
  });

  it('hides the children of a collapsed row', () => {
    const rows = hierarchyRows(data, '', new Set([player.id]));
    expect(names(rows)).toEqual(['World', '  Player', '  Enemy', 'Main Camera']);
    expect(rows[1]).toMatchObject({ hasChildren: true, expanded: false });
  });

  it('collects a subtree depth first', () => {
    expect(subtreeIds(data, world.id)).toEqual([world.id, player.id, sword.id, enemy.id]);
    expect(subtreeIds(data, camera.id)).toEqual([camera.id]);
  });

  it.each([
    { pointer: { x: 100, y: 100 }, height: 300, at: { x: 100, y: 100 } },
    { pointer: { x: 990, y: 700 }, height: 300, at: { x: 795, y: 468 } },
    { pointer: { x: 990, y: 700 }, height: 150, at: { x: 795, y: 618 } },
  ])('keeps a context menu at $pointer inside the window', ({ pointer, height, at }) => {
    expect(contextMenuPosition(pointer, { width: 1000, height: 768 }, height)).toEqual(at);
  });
});
