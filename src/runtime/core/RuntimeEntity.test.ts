import { describe, expect, it } from 'vitest';
import { createBoxCollider2D } from '../../engine/components/colliders';
import { createSpriteRenderer, createTextRenderer, createTransform } from '../../engine/components/factories';
import type { EntityData, PrefabData, SceneData } from '../../shared/types';
import { getTransform, resolveWorldTransform } from '../../shared/utils/transforms';
import { attach, entity, scene } from '../testing/runtimeFixtures';
import { RuntimeEntity } from './RuntimeEntity';
import type { RuntimeEntityHooks } from './RuntimeEntityHooks';

function world() {
  let structureChanges = 0;
  const destroyed: string[][] = [];
  const hooks: RuntimeEntityHooks = {
    onStructureChanged: () => {
      structureChanges += 1;
    },
    onEntitiesDestroyed: (ids) => destroyed.push(ids),
  };
  const parent = entity('Parent');
  const left = entity('Left');
  const right = entity('Right');
  attach(parent, left);
  attach(parent, right);
  const loner = entity('Loner', [createTextRenderer('hi')]);
  const live = scene('Main', [parent, left, right, loner]);
  const view = (id: string) => new RuntimeEntity(live, id, hooks);
  return { live, hooks, view, parent, left, right, loner, destroyed, changes: () => structureChanges };
}

function names(live: SceneData): string[] {
  return live.entities.map((candidate) => candidate.name);
}

describe('clone', () => {
  it('copies a parent and its children with fresh ids and " Copy" names under the same parent', () => {
    const { live, view, parent } = world();
    const grand = entity('Grand');
    live.entities.push(grand);
    live.rootEntityIds.push(grand.id);
    view(parent.id).setParent(view(grand.id));
    const copy = view(parent.id).clone();
    expect(names(live).slice(-3)).toEqual(['Parent Copy', 'Left Copy', 'Right Copy']);
    expect(copy.parent?.id).toBe(grand.id);
    expect(grand.children).toEqual([parent.id, copy.id]);
    expect(copy.children.map((child) => child.name)).toEqual(['Left Copy', 'Right Copy']);
    const ids = live.entities.map((candidate) => candidate.id);
    expect(new Set(ids).size).toBe(ids.length);
    expect(copy.id).toMatch(/^runtime_entity_[0-9a-f-]{36}$/);
  });

  it('refuses a tree with a dangling child id and leaves the scene as it was', () => {
    const { live, view, parent } = world();
    parent.children.push('entity_ghost');
    const before = JSON.stringify(live);
    expect(() => view(parent.id).clone()).toThrow('Entity entity_ghost was not found');
    expect(JSON.stringify(live)).toBe(before);
  });
});

describe('instantiate', () => {
  const template = (): EntityData => ({ ...entity('Coin'), children: ['entity_child'] });

  it.each([
    { title: 'a plain position', argument: { x: 10, y: 20 } },
    { title: 'options with a position', argument: { position: { x: 10, y: 20 } } },
  ])('places an entity record at the same local position from $title', ({ argument }) => {
    const { live, view, loner } = world();
    const created = view(loner.id).instantiate(template(), argument);
    expect(created.name).toBe('Coin Instance');
    expect(created.children).toEqual([]);
    expect(live.rootEntityIds.at(-1)).toBe(created.id);
    expect(getTransform(live.entities.at(-1)!)?.position).toEqual({ x: 10, y: 20 });
    expect(live.entities).toHaveLength(5);
  });

  it.each([
    { title: 'with a Transform', components: undefined, expected: { x: 3, y: 4 }, rotation: 45 },
    { title: 'without a Transform', components: [createSpriteRenderer(null)], expected: undefined, rotation: undefined },
  ])('places an entity record $title at the given position and rotation, or leaves it unplaced', ({ components, expected, rotation }) => {
    const { live, view, loner } = world();
    const record = template();
    if (components) record.components = components;
    const created = view(loner.id).instantiate(record, { position: { x: 3, y: 4 }, rotation: 45 });
    const placed = getTransform(live.entities.at(-1)!);
    expect(created.name).toBe('Coin Instance');
    expect(placed?.position).toEqual(expected);
    expect(placed?.rotation).toBe(rotation);
  });

  it('instantiates a prefab tree with rotation and parent given in one call', () => {
    const { live, view, loner, parent } = world();
    const root = entity('Root', [], { id: 'p_root', children: ['p_child'] });
    const child = entity('Child', [], { id: 'p_child', parentId: 'p_root' });
    const prefab: PrefabData = { schemaVersion: 1, id: 'prefab_coin', name: 'Coin', rootEntityId: 'p_root', entities: [root, child] };
    const created = view(loner.id).instantiate(prefab, { position: { x: 5, y: 6 }, rotation: 30, parent: view(parent.id) });
    expect(created.parent?.id).toBe(parent.id);
    expect(created.transform.localRotation).toBe(30);
    expect(created.transform.localPosition.toJSON()).toEqual({ x: 5, y: 6 });
    expect(created.children.map((item) => item.name)).toEqual(['Child']);
    expect(live.entities.find((candidate) => candidate.id === created.id)?.prefab).toEqual({ prefabId: 'prefab_coin', sourceEntityId: 'p_root' });
    expect(live.rootEntityIds).not.toContain(created.id);
  });
});

describe('destroy and reparenting', () => {
  it('removes the entity and its descendants and reports their ids', () => {
    const { live, view, parent, left, right, destroyed } = world();
    view(parent.id).destroy();
    expect(names(live)).toEqual(['Loner']);
    expect(destroyed).toEqual([[parent.id, left.id, right.id]]);
    expect(view(left.id).exists).toBe(false);
    expect(() => view(left.id).name).toThrow(`Runtime entity ${left.id} no longer exists`);
  });

  it.each([
    { title: 'removing its Transform', act: (e: RuntimeEntity) => e.removeComponent('Transform') },
    { title: 'removing a sprite renderer', act: (e: RuntimeEntity) => e.removeComponent('SpriteRenderer') },
    { title: 'adding a second Transform', act: (e: RuntimeEntity) => e.addComponent(createTransform()) },
  ])('a destroyed entity says it no longer exists before anything else when $title', ({ act }) => {
    const { view, loner } = world();
    const gone = view(loner.id);
    gone.destroy();
    expect(() => act(gone)).toThrow(`Runtime entity ${loner.id} no longer exists`);
  });

  it('keeps local values when reparenting: (10, 0) under a parent rotated 90 and scaled 2 sits at (0, 20) from it', () => {
    const { live, view, loner } = world();
    const pivot = entity('Pivot');
    getTransform(pivot)!.position = { x: 100, y: 50 };
    getTransform(pivot)!.rotation = 90;
    getTransform(pivot)!.scale = { x: 2, y: 2 };
    live.entities.push(pivot);
    live.rootEntityIds.push(pivot.id);
    getTransform(loner)!.position = { x: 10, y: 0 };
    view(loner.id).setParent(view(pivot.id));
    const placed = resolveWorldTransform(loner, live)!;
    expect(placed.position.x).toBeCloseTo(100, 9);
    expect(placed.position.y).toBeCloseTo(70, 9);
    expect(live.rootEntityIds).not.toContain(loner.id);
    expect(pivot.children).toEqual([loner.id]);
  });

  it.each([
    { title: 'itself', target: (w: ReturnType<typeof world>) => w.parent.id },
    { title: 'its descendant', target: (w: ReturnType<typeof world>) => w.left.id },
  ])('refuses to parent an entity under $title', ({ target }) => {
    const w = world();
    expect(() => w.view(w.parent.id).setParent(w.view(target(w)))).toThrow(
      'An entity cannot be parented to itself or its descendants',
    );
    expect(w.parent.parentId).toBeNull();
  });
});

describe('components, tags and layers', () => {
  it('removes one collider by id, and every component of other types whatever the id', () => {
    const { view, loner } = world();
    const first = createBoxCollider2D();
    const second = createBoxCollider2D();
    const self = view(loner.id);
    self.addComponent(first);
    self.addComponent(second);
    self.addComponent(createSpriteRenderer());
    self.removeComponent('BoxCollider2D', first.id);
    expect(self.getComponents('BoxCollider2D').map((component) => (component as { id: string }).id)).toEqual([second.id]);
    self.removeComponent('SpriteRenderer', 'x');
    expect(self.hasComponent('SpriteRenderer')).toBe(false);
  });

  it.each([
    { title: 'a second sprite renderer', action: (e: RuntimeEntity) => e.addComponent(createSpriteRenderer()), message: 'Loner already has component SpriteRenderer' },
    { title: 'removing the Transform', action: (e: RuntimeEntity) => e.removeComponent('Transform'), message: 'Transform is required and cannot be removed' },
    { title: 'text on an entity without text renderer', action: (e: RuntimeEntity) => e.parent!.setText('x'), message: 'Parent does not have a TextRenderer component' },
  ])('refuses $title', ({ action, message }) => {
    const { view, loner, parent, live } = world();
    view(loner.id).setParent(view(parent.id));
    view(loner.id).addComponent(createSpriteRenderer());
    expect(() => action(view(loner.id))).toThrow(message);
    expect(live.entities).toHaveLength(4);
  });

  it('trims layers and tags and marks the structure changed for layers', () => {
    const { view, loner, changes } = world();
    const self = view(loner.id);
    const before = changes();
    self.layer = '  ';
    expect(self.layer).toBe('Default');
    self.layer = ' Enemy ';
    expect(self.layer).toBe('Enemy');
    expect(changes() - before).toBe(2);
    self.addTag(' boss ');
    self.addTag('boss');
    self.addTag('');
    expect(self.tags).toEqual(['boss']);
    self.tags.push('leak');
    expect(self.hasTag('leak')).toBe(false);
    self.removeTag('boss');
    expect(self.tags).toEqual([]);
  });

  it('falls back to moving the transform when there is no teleport hook', () => {
    const { view, loner } = world();
    view(loner.id).teleport(7, 8);
    expect(getTransform(loner)?.position).toEqual({ x: 7, y: 8 });
  });

  it('sets text through setText', () => {
    const { view, loner } = world();
    view(loner.id).setText('score 3');
    expect((loner.components[1] as { text: string }).text).toBe('score 3');
  });
});
