import { describe, expect, it } from 'vitest';
import type { EntityData, SceneData, TransformComponent } from '../types';
import {
  findSceneEntity,
  getTransform,
  resolveWorldTransform,
  resolveWorldTransforms,
  worldDragToLocalPosition,
  worldToLocalPosition,
} from './transforms';

function transform(x: number, y: number, rotation = 0, sx = 1, sy = 1): TransformComponent {
  return { type: 'Transform', enabled: true, position: { x, y }, rotation, scale: { x: sx, y: sy } };
}

function node(id: string, parentId: string | null, local: TransformComponent | null, children: string[] = []): EntityData {
  return { id, name: id, enabled: true, parentId, children, components: local ? [local] : [] };
}

function sceneOf(entities: EntityData[]): SceneData {
  return { schemaVersion: 1, id: 'scene', name: 'S', entities, rootEntityIds: entities.filter((e) => !e.parentId).map((e) => e.id) };
}

const chain = () =>
  sceneOf([
    node('root', null, transform(100, 50, 90, 2, 2), ['child']),
    node('child', 'root', transform(10, 0, 30, 1, 3), ['grand']),
    node('grand', 'child', transform(0, 4)),
  ]);

describe('world transforms', () => {
  it('composes position, rotation and scale down the parent chain', () => {
    const scene = chain();
    const child = resolveWorldTransform(scene.entities[1], scene)!;
    expect(child.position.x).toBeCloseTo(100, 9);
    expect(child.position.y).toBeCloseTo(70, 9);
    expect(child.rotation).toBe(120);
    expect(child.scale).toEqual({ x: 2, y: 6 });
    const grand = resolveWorldTransform(scene.entities[2], scene)!;
    // (0, 4) scaled by (2, 6) to (0, 24), rotated 120 degrees: (-24 sin 120, 24 cos 120).
    expect(grand.position.x).toBeCloseTo(100 - 24 * Math.sin((120 * Math.PI) / 180), 9);
    expect(grand.position.y).toBeCloseTo(70 + 24 * Math.cos((120 * Math.PI) / 180), 9);
  });

  it.each([
    { title: 'a missing parent record', entities: [node('orphan', 'ghost', transform(5, 6))], expected: { x: 5, y: 6 } },
    {
      title: 'a parent without Transform',
      entities: [node('bare', null, null, ['orphan']), node('orphan', 'bare', transform(5, 6))],
      expected: { x: 5, y: 6 },
    },
    {
      // A damaged document: the loop is cut where it closes, using that entity's local transform.
      title: 'a parent cycle',
      entities: [node('a', 'orphan', transform(1, 1), ['orphan']), node('orphan', 'a', transform(5, 6), ['a'])],
      expected: { x: 11, y: 13 },
    },
  ])('stays finite and falls back to local values for $title', ({ entities, expected }) => {
    const scene = sceneOf(entities);
    const orphan = scene.entities.find((candidate) => candidate.id === 'orphan')!;
    expect(resolveWorldTransform(orphan, scene)?.position).toEqual(expected);
  });

  it('resolves every entity with a Transform once, matching the single resolver', () => {
    const scene = chain();
    const all = resolveWorldTransforms(scene);
    expect([...all.keys()]).toEqual(['root', 'child', 'grand']);
    for (const entity of scene.entities) expect(all.get(entity.id)).toEqual(resolveWorldTransform(entity, scene));
  });

  it('has no world transform for an entity without Transform', () => {
    const scene = sceneOf([node('bare', null, null)]);
    expect(resolveWorldTransform(scene.entities[0], scene)).toBeUndefined();
    expect(getTransform(scene.entities[0])).toBeUndefined();
  });
});

describe('world to local', () => {
  it('inverts the composition, so a world position round-trips', () => {
    const scene = chain();
    const grand = scene.entities[2];
    const target = { x: -30, y: 12 };
    getTransform(grand)!.position = worldToLocalPosition(grand, scene, target);
    const placed = resolveWorldTransform(grand, scene)!.position;
    expect(placed.x).toBeCloseTo(target.x, 9);
    expect(placed.y).toBeCloseTo(target.y, 9);
  });

  it('treats a zero parent scale as one and a root as world space', () => {
    const scene = sceneOf([node('p', null, transform(10, 0, 0, 0, 2), ['c']), node('c', 'p', transform(0, 0))]);
    expect(worldToLocalPosition(scene.entities[1], scene, { x: 15, y: 8 })).toEqual({ x: 5, y: 4 });
    expect(worldToLocalPosition(scene.entities[0], scene, { x: 15, y: 8 })).toEqual({ x: 15, y: 8 });
    expect(worldDragToLocalPosition(scene.entities[1], scene, { x: 10, y: 4 }, { x: 5, y: 4 })).toEqual({ x: 5, y: 4 });
  });
});

describe('findSceneEntity', () => {
  it('finds entities after the list is edited in place: removal, insertion and replacement', () => {
    const scene = sceneOf([node('a', null, null), node('b', null, null), node('c', null, null)]);
    expect(findSceneEntity(scene, 'c')?.id).toBe('c');
    scene.entities.splice(0, 1);
    expect(findSceneEntity(scene, 'c')?.id).toBe('c');
    expect(findSceneEntity(scene, 'a')).toBeUndefined();
    scene.entities.unshift(node('z', null, null));
    expect(findSceneEntity(scene, 'b')?.id).toBe('b');
    scene.entities[1] = node('y', null, null);
    expect(findSceneEntity(scene, 'y')?.id).toBe('y');
    expect(findSceneEntity(scene, 'b')).toBeUndefined();
    const other = sceneOf([node('b', null, null)]);
    expect(findSceneEntity(other, 'b')).toBe(other.entities[0]);
    expect(findSceneEntity(scene, 'z')).toBe(scene.entities[0]);
  });

  it('gives the first of duplicated ids, as a scan in list order would', () => {
    const first = node('d', null, null);
    const scene = sceneOf([node('x', null, null), first, node('d', null, null)]);
    expect(findSceneEntity(scene, 'd')).toBe(first);
  });
});
