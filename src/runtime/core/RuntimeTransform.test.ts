import { describe, expect, it } from 'vitest';
import { createBoxCollider2D } from '../../engine/components/colliders';
import { getTransform } from '../../shared/utils/transforms';
import { attach, entity, scene } from '../testing/runtimeFixtures';
import { SceneStructure } from '../scene/SceneStructure';
import { RuntimeEntity } from './RuntimeEntity';

function rig() {
  const parent = entity('Parent');
  const child = entity('Child');
  attach(parent, child);
  Object.assign(getTransform(parent)!, { position: { x: 100, y: 0 }, rotation: 90, scale: { x: 2, y: 2 } });
  getTransform(child)!.position = { x: 10, y: 0 };
  const live = scene('Main', [parent, child]);
  let changes = 0;
  const view = (id: string) => new RuntimeEntity(live, id, { onStructureChanged: () => (changes += 1) });
  return { live, parent, child, view, changes: () => changes };
}

describe('RuntimeTransform', () => {
  it('writes through a bound world position into the local record', () => {
    const { child, view } = rig();
    const transform = view(child.id).transform;
    expect(transform.position.x).toBeCloseTo(100, 9);
    expect(transform.position.y).toBeCloseTo(20, 9);
    transform.position.x += 5;
    const local = getTransform(child)!.position;
    expect(local.x).toBeCloseTo(10, 9);
    expect(local.y).toBeCloseTo(-2.5, 9);
    expect({ ...view(child.id).transform.position }).toEqual({ x: expect.closeTo(105, 9), y: expect.closeTo(20, 9) });
  });

  it('stores world rotation and scale relative to the parent', () => {
    const { child, view } = rig();
    const transform = view(child.id).transform;
    transform.rotation = 100;
    expect(getTransform(child)!.rotation).toBe(10);
    transform.scale = { x: 4, y: 1 };
    expect(getTransform(child)!.scale).toEqual({ x: 2, y: 0.5 });
    transform.rotate(5);
    expect(transform.localRotation).toBe(15);
  });

  it('round-trips points between local and world space', () => {
    const { child, view } = rig();
    const transform = view(child.id).transform;
    const worldPoint = transform.localToWorld({ x: 3, y: -4 });
    const back = transform.worldToLocal(worldPoint);
    expect(back.x).toBeCloseTo(3, 9);
    expect(back.y).toBeCloseTo(-4, 9);
  });

  it('points +x at the target with lookAt and translates in world or local space', () => {
    const { parent, view } = rig();
    const transform = view(parent.id).transform;
    transform.lookAt({ x: 100, y: 50 });
    expect(transform.rotation).toBeCloseTo(90, 9);
    transform.translate({ x: 1, y: 1 });
    expect(transform.position.toJSON()).toEqual({ x: 101, y: 1 });
    transform.translate({ x: 1, y: 0 }, true);
    expect(transform.localPosition.toJSON()).toEqual({ x: 102, y: 1 });
  });

  it('fails with clear messages for a missing entity or Transform', () => {
    const { live, child, view } = rig();
    const transform = view(child.id).transform;
    live.entities[1].components = [];
    expect(() => transform.position).toThrow('Child has no Transform component');
    live.entities.pop();
    expect(() => transform.rotation).toThrow(`Runtime entity ${child.id} no longer exists`);
  });

  it('gives the parent transform, or null for a root', () => {
    const { parent, child, view } = rig();
    expect(view(child.id).transform.parent?.localRotation).toBe(90);
    expect(view(parent.id).transform.parent).toBeNull();
  });

  // Moving an entity that takes part in physics needs a rebuild; moving one that does not, none.
  it.each([
    { title: 'the collider is on the parent', colliderOn: 'parent' as const, expected: 1 },
    { title: 'the collider is on the child', colliderOn: 'child' as const, expected: 1 },
    { title: 'nobody has a collider', colliderOn: 'none' as const, expected: 0 },
  ])('marks a structure change for a write through the parent transform when $title', ({ colliderOn, expected }) => {
    const { parent, child, view, changes } = rig();
    if (colliderOn === 'parent') parent.components.push(createBoxCollider2D());
    if (colliderOn === 'child') child.components.push(createBoxCollider2D());
    view(child.id).transform.parent!.position = { x: 7, y: 8 };
    expect(getTransform(parent)!.position).toEqual({ x: 7, y: 8 });
    expect(changes()).toBe(expected);
  });

  // A view remembers that its entity has neither children nor colliders while the structure holds;
  // each step edits the scene and says whether the next position write needs a rebuild.
  it('notices a collider or a child that arrives after a write found none', () => {
    const loner = entity('Loner');
    const other = entity('Other', [createBoxCollider2D()]);
    const live = scene('Main', [loner, other]);
    const structure = new SceneStructure(live);
    let changes = 0;
    const view = new RuntimeEntity(live, loner.id, {
      onStructureChanged: () => (changes += 1),
      structureRevision: () => structure.revision,
    });
    const steps: Array<[string, () => void, boolean]> = [
      ['nothing', () => {}, false],
      ['a collider added and reported', () => (loner.components.push(createBoxCollider2D()), structure.changed()), true],
      ['the collider disabled in its record', () => (loner.components[1].enabled = false), false],
      ['the collider enabled again', () => (loner.components[1].enabled = true), true],
      ['the collider removed and found at a refresh', () => (loner.components.pop(), structure.refresh()), false],
      ['a child with a collider attached in the records', () => (loner.children.push(other.id), (other.parentId = loner.id)), true],
    ];
    for (const [label, step, rebuilds] of steps) {
      step();
      const before = changes;
      view.transform.position.x += 1;
      expect([label, changes - before]).toEqual([label, rebuilds ? 1 : 0]);
    }
  });
});
