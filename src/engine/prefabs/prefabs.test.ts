import { describe, expect, it } from 'vitest';
import type { EntityData, SceneData, TransformComponent } from '../../shared/types';
import { createTransform } from '../components';
import { validateSceneData } from '../core';
import { createPrefab, instantiatePrefab } from './prefabs';

function entity(id: string, parentId: string | null, children: string[] = [], x = 0): EntityData {
  return { id, name: id, enabled: true, parentId, children, tags: [], layer: 'Default', components: [createTransform({ x, y: 0 })] };
}

/** Scene order puts the child before its parent: leaf, tree(root) -> leaf, and an unrelated entity. */
function scene(): SceneData {
  return {
    schemaVersion: 1,
    id: 'scene_1',
    name: 'Scene',
    entities: [entity('leaf', 'mid', [], 5), entity('other', null), entity('mid', 'top', ['leaf'], 3), entity('top', null, ['mid'], 10)],
    rootEntityIds: ['other', 'top'],
  };
}

const positionOf = (data: SceneData, id: string) =>
  (data.entities.find((e) => e.id === id)?.components.find((c) => c.type === 'Transform') as TransformComponent).position;

describe('createPrefab', () => {
  it('keeps the scene order, the ids and the fields of the collected tree', () => {
    const prefab = createPrefab(scene(), 'top');
    expect(prefab.id).toMatch(/^prefab_/);
    expect(prefab).toMatchObject({ schemaVersion: 1, name: 'top', rootEntityId: 'top' });
    expect(prefab.entities.map((e) => e.id)).toEqual(['leaf', 'mid', 'top']);
  });

  it('a prefab of a child entity has a parentless root and uses the given name', () => {
    const source = scene();
    const prefab = createPrefab(source, 'mid', 'Clipboard');
    expect(prefab.name).toBe('Clipboard');
    expect(prefab.entities.find((e) => e.id === 'mid')?.parentId).toBeNull();
    expect(source.entities.find((e) => e.id === 'mid')?.parentId).toBe('top');
  });

  it('throws for an entity of the tree that the scene does not hold', () => {
    const broken = scene();
    broken.entities[2].children = ['leaf', 'ghost'];
    expect(() => createPrefab(broken, 'top')).toThrow('Entity ghost was not found');
    expect(() => createPrefab(scene(), 'nope')).toThrow('Entity nope was not found');
  });
});

describe('instantiatePrefab', () => {
  it('twice gives two top-level trees with disjoint new ids linked to the prefab', () => {
    const target = scene();
    const prefab = createPrefab(target, 'top');
    const first = instantiatePrefab(target, prefab);
    const second = instantiatePrefab(target, prefab);
    expect(target.rootEntityIds.slice(-2)).toEqual([first, second]);
    const added = target.entities.slice(4);
    expect(added).toHaveLength(6);
    expect(new Set(added.map((e) => e.id)).size).toBe(6);
    expect(added.some((e) => ['leaf', 'mid', 'top'].includes(e.id))).toBe(false);
    expect(added.map((e) => e.prefab)).toEqual(
      ['leaf', 'mid', 'top', 'leaf', 'mid', 'top'].map((sourceEntityId) => ({ prefabId: prefab.id, sourceEntityId })),
    );
    expect(() => validateSceneData(target)).not.toThrow();
  });

  it('rebuilds the tree by id even when a child stands before its parent', () => {
    const target = scene();
    const rootId = instantiatePrefab(target, createPrefab(target, 'top'));
    const root = target.entities.find((e) => e.id === rootId) as EntityData;
    const mid = target.entities.find((e) => e.id === root.children[0]) as EntityData;
    expect(mid.parentId).toBe(rootId);
    expect(target.entities.find((e) => e.id === mid.children[0])?.parentId).toBe(mid.id);
  });

  it('with a position moves only the root; without one keeps the stored position', () => {
    const target = scene();
    const prefab = createPrefab(target, 'top');
    const kept = instantiatePrefab(target, prefab);
    expect(positionOf(target, kept)).toEqual({ x: 10, y: 0 });
    const moved = instantiatePrefab(target, prefab, { x: 0, y: 80 });
    expect(positionOf(target, moved)).toEqual({ x: 0, y: 80 });
    const movedChild = target.entities.find((e) => e.id === moved)?.children[0] as string;
    expect(positionOf(target, movedChild)).toEqual({ x: 3, y: 0 });
    expect(prefab.entities.find((e) => e.id === 'top')?.components[0]).toMatchObject({ position: { x: 10, y: 0 } });
  });

  it('drops children that are not part of the prefab', () => {
    const target = scene();
    const prefab = createPrefab(target, 'top');
    prefab.entities = prefab.entities.filter((e) => e.id !== 'leaf');
    const rootId = instantiatePrefab(target, prefab);
    const mid = target.entities.find((e) => e.parentId === rootId) as EntityData;
    expect(mid.children).toEqual([]);
    expect(() => validateSceneData(target)).not.toThrow();
  });
});
