import { describe, expect, it } from 'vitest';
import type { EntityData, SceneData, ScriptComponent } from '../../shared/types';
import { createBoxCollider2D, createScript, createSpriteRenderer, createTransform } from '../components';
import { Scene } from './Scene';
import { validateSceneData } from './sceneValidation';

function entity(id: string, parentId: string | null, children: string[] = [], components = [createTransform()]): EntityData {
  return { id, name: id, enabled: true, parentId, children, tags: [], layer: 'Default', components };
}

function sceneOf(entities: EntityData[], rootEntityIds: string[]): SceneData {
  return { schemaVersion: 1, id: 'scene_1', name: 'Scene', entities, rootEntityIds };
}

/** root -> a -> (a1, a2); b top-level. */
function sample(): SceneData {
  return sceneOf(
    [entity('root', null, ['a']), entity('a', 'root', ['a1', 'a2']), entity('a1', 'a'), entity('a2', 'a'), entity('b', null)],
    ['root', 'b'],
  );
}

describe('scene validation', () => {
  it.each<[string, SceneData, string]>([
    ['duplicate ids', sceneOf([entity('x', null), entity('x', null)], []), 'Scene contains duplicate entity IDs'],
    ['no Transform', sceneOf([entity('x', null, [], [])], []), 'Entity x is missing Transform'],
    ['missing parent', sceneOf([entity('x', 'ghost')], []), 'Entity x references a missing parent'],
    ['missing child', sceneOf([entity('x', null, ['ghost'])], []), 'Entity x references a missing child'],
    [
      'a child listed by two parents',
      sceneOf([entity('p', null, ['c']), entity('q', null, ['c']), entity('c', 'p')], []),
      'Entity c has an inconsistent parent relationship',
    ],
    ['a parent cycle', sceneOf([entity('x', 'y'), entity('y', 'x')], []), 'Entity x contains a parent cycle'],
    ['an entity that is its own parent', sceneOf([entity('x', 'x')], []), 'Entity x contains a parent cycle'],
    ['a cycle after entities known to end at a root', sceneOf([entity('r', null), entity('a', 'r'), entity('b', 'c'), entity('c', 'b')], []), 'Entity b contains a parent cycle'],
    ['a root that has a parent', sceneOf([entity('p', null, ['c']), entity('c', 'p')], ['c']), 'Scene contains an invalid root entity c'],
    ['an unknown root', sceneOf([entity('p', null)], ['p', 'ghost']), 'Scene contains an invalid root entity ghost'],
  ])('rejects %s', (_label, scene, message) => {
    expect(() => validateSceneData(scene)).toThrow(message);
    expect(() => new Scene(scene)).toThrow(message);
  });

  it('reports the first failure in entity order', () => {
    const scene = sceneOf([entity('x', 'ghost', [], []), entity('y', 'ghost')], []);
    expect(() => validateSceneData(scene)).toThrow('Entity x is missing Transform');
  });

  it('accepts a top-level entity that is missing from the roots', () => {
    expect(() => validateSceneData(sceneOf([entity('x', null)], []))).not.toThrow();
  });
});

describe('Scene', () => {
  it('getEntity hands out a copy', () => {
    const scene = new Scene(sample());
    scene.getEntity('root').name = 'changed';
    expect(scene.getEntity('root').name).toBe('root');
  });

  it('Scene.create makes an empty scene with ambient defaults', () => {
    const data = Scene.create().serialize();
    expect(data).toMatchObject({
      schemaVersion: 1,
      name: 'Untitled Scene',
      entities: [],
      rootEntityIds: [],
      settings: { ambientColor: '#000000', ambientIntensity: 0 },
    });
    expect(data.id).toMatch(/^scene_/);
  });

  it('createEntity adds a Transform first, links the parent and returns a copy', () => {
    const scene = new Scene(sample());
    const sprite = createSpriteRenderer();
    const created = scene.createEntity('New', 'b', [sprite]);
    expect(created.id).toMatch(/^entity_/);
    expect(created).toMatchObject({ name: 'New', enabled: true, parentId: 'b', children: [], tags: [], layer: 'Default' });
    expect(created.components.map((component) => component.type)).toEqual(['Transform', 'SpriteRenderer']);
    expect(scene.getEntity('b').children).toEqual([created.id]);
    created.name = 'mutated';
    expect(scene.getEntity(created.id).name).toBe('New');
    const top = scene.createEntity('Top');
    expect(scene.serialize().rootEntityIds).toEqual(['root', 'b', top.id]);
  });

  it('updateEntity hands enabled down to every descendant', () => {
    const scene = new Scene(sample());
    scene.updateEntity('a2', { enabled: false });
    scene.updateEntity('root', { enabled: false, name: 'Root' });
    expect(['root', 'a', 'a1', 'a2', 'b'].map((id) => scene.getEntity(id).enabled)).toEqual([false, false, false, false, true]);
    scene.updateEntity('root', { enabled: true });
    expect(['root', 'a', 'a1', 'a2'].map((id) => scene.getEntity(id).enabled)).toEqual([true, true, true, true]);
    expect(scene.getEntity('root').name).toBe('Root');
  });

  it('two box colliders are kept apart by id; removing by type without id removes both', () => {
    const scene = new Scene(sample());
    const first = createBoxCollider2D();
    const second = createBoxCollider2D();
    scene.updateComponent('b', first);
    scene.updateComponent('b', second);
    scene.updateComponent('b', { ...first, isTrigger: true });
    const colliders = scene.getEntity('b').components.filter((component) => component.type === 'BoxCollider2D');
    expect(colliders.map((collider) => [collider.id, collider.isTrigger])).toEqual([
      [first.id, true],
      [second.id, false],
    ]);
    scene.removeComponent('b', 'BoxCollider2D', second.id);
    expect(scene.getEntity('b').components.filter((component) => component.type === 'BoxCollider2D')).toHaveLength(1);
    scene.updateComponent('b', second);
    scene.removeComponent('b', 'BoxCollider2D');
    expect(scene.getEntity('b').components.map((component) => component.type)).toEqual(['Transform']);
  });

  it('updateComponent replaces the first component of a single-instance type', () => {
    const scene = new Scene(sample());
    scene.updateComponent('b', createSpriteRenderer(null));
    scene.updateComponent('b', { ...createSpriteRenderer('asset_1') });
    const sprites = scene.getEntity('b').components.filter((component) => component.type === 'SpriteRenderer');
    expect(sprites).toHaveLength(1);
    expect(sprites[0]).toMatchObject({ assetId: 'asset_1' });
  });

  it('refuses to remove the Transform', () => {
    const scene = new Scene(sample());
    expect(() => scene.removeComponent('b', 'Transform')).toThrow('Transform is required and cannot be removed');
  });

  it('moveScriptComponent swaps neighbouring scripts only', () => {
    const scene = new Scene(sample());
    const [s1, s2] = [createScript('asset_1'), createScript('asset_2')];
    scene.updateComponent('b', s1);
    scene.updateComponent('b', createSpriteRenderer());
    scene.updateComponent('b', s2);
    const order = () =>
      scene.getEntity('b').components.map((component) => (component.type === 'Script' ? (component as ScriptComponent).scriptAssetId : component.type));
    scene.moveScriptComponent('b', s2.id, -1);
    expect(order()).toEqual(['Transform', 'asset_2', 'SpriteRenderer', 'asset_1']);
    scene.moveScriptComponent('b', s2.id, -1);
    scene.moveScriptComponent('b', 'script_missing', 1);
    expect(order()).toEqual(['Transform', 'asset_2', 'SpriteRenderer', 'asset_1']);
    scene.moveScriptComponent('b', s2.id, 1);
    expect(order()).toEqual(['Transform', 'asset_1', 'SpriteRenderer', 'asset_2']);
  });

  it('reparent moves to the end of the new parent and refuses cycles', () => {
    const scene = new Scene(sample());
    scene.reparent('a1', 'b');
    expect(scene.getEntity('a').children).toEqual(['a2']);
    expect(scene.getEntity('b').children).toEqual(['a1']);
    expect(scene.getEntity('a1').parentId).toBe('b');
    scene.reparent('a', null);
    expect(scene.serialize().rootEntityIds).toEqual(['root', 'b', 'a']);
    for (const [child, parent] of [['root', 'root'], ['a', 'a2']]) {
      expect(() => scene.reparent(child, parent)).toThrow('An entity cannot be parented to itself or its descendants');
    }
    expect(() => new Scene(scene.serialize())).not.toThrow();
  });

  it('duplicate copies the subtree with new ids, " Copy" names and its own children', () => {
    const scene = new Scene(sample());
    const top = scene.duplicate('a');
    const data = scene.serialize();
    expect(top.name).toBe('a Copy');
    expect(top.parentId).toBe('root');
    expect(scene.getEntity('root').children).toEqual(['a', top.id]);
    expect(top.children).toHaveLength(2);
    expect(top.children.map((id) => scene.getEntity(id).name)).toEqual(['a1 Copy', 'a2 Copy']);
    expect(top.children.every((id) => scene.getEntity(id).parentId === top.id)).toBe(true);
    expect(scene.getEntity('a').children).toEqual(['a1', 'a2']);
    expect(data.entities).toHaveLength(8);
    expect(() => new Scene(data)).not.toThrow();
  });

  it('delete removes the subtree and the link from its parent', () => {
    const scene = new Scene(sample());
    scene.delete('a');
    const data = scene.serialize();
    expect(data.entities.map((e) => e.id)).toEqual(['root', 'b']);
    expect(scene.getEntity('root').children).toEqual([]);
    scene.delete('b');
    expect(scene.serialize().rootEntityIds).toEqual(['root']);
  });

  it.each<[string, (scene: Scene) => unknown]>([
    ['updateEntity', (s) => s.updateEntity('ghost', { name: 'x' })],
    ['updateComponent', (s) => s.updateComponent('ghost', createSpriteRenderer())],
    ['removeComponent', (s) => s.removeComponent('ghost', 'SpriteRenderer')],
    ['moveScriptComponent', (s) => s.moveScriptComponent('ghost', 'script_1', 1)],
    ['reparent', (s) => s.reparent('ghost', null)],
    ['reparent to a missing parent', (s) => s.reparent('a', 'ghost')],
    ['duplicate', (s) => s.duplicate('ghost')],
    ['delete', (s) => s.delete('ghost')],
    ['createEntity under a missing parent', (s) => s.createEntity('x', 'ghost')],
  ])('%s with an unknown id throws "Entity <id> was not found"', (_label, operation) => {
    expect(() => operation(new Scene(sample()))).toThrow('Entity ghost was not found');
  });
});

describe('Scene copies lazily', () => {
  it('never changes the data it was given, and serialize shares only the untouched entities', () => {
    const data = sample();
    const before = JSON.parse(JSON.stringify(data)) as SceneData;
    const scene = new Scene(data);
    scene.updateEntity('a1', { name: 'Renamed' });
    scene.reparent('a2', 'b');
    scene.updateComponent('b', createBoxCollider2D());
    scene.duplicate('root');
    scene.delete('a');
    expect(data).toEqual(before);

    const fresh = new Scene(data);
    fresh.updateEntity('a1', { name: 'Renamed' });
    const out = fresh.serialize();
    const changed = out.entities.find((e) => e.id === 'a1');
    expect(changed?.name).toBe('Renamed');
    expect(changed).not.toBe(data.entities[2]);
    expect(out.entities.filter((e) => e.id !== 'a1').every((e, i) => e === data.entities.filter((d) => d.id !== 'a1')[i])).toBe(true);
    expect(out.entities).not.toBe(data.entities);
  });

  it('records handed out by serialize do not change with later edits', () => {
    const scene = new Scene(sample());
    scene.updateEntity('b', { name: 'First' });
    const first = scene.serialize();
    scene.updateEntity('b', { name: 'Second' });
    scene.reparent('a1', 'b');
    expect(first.entities.find((e) => e.id === 'b')).toMatchObject({ name: 'First', children: [] });
    expect(first.entities.find((e) => e.id === 'a')?.children).toEqual(['a1', 'a2']);
    const second = scene.serialize();
    expect(second.entities.find((e) => e.id === 'b')).toMatchObject({ name: 'Second', children: ['a1'] });
  });

  it('reparenting under the old parent after a copy keeps both changes', () => {
    const scene = new Scene(sample());
    scene.reparent('a1', 'root');
    scene.reparent('a2', 'root');
    const data = scene.serialize();
    expect(data.entities.find((e) => e.id === 'root')?.children).toEqual(['a', 'a1', 'a2']);
    expect(data.entities.find((e) => e.id === 'a')?.children).toEqual([]);
    expect(() => new Scene(data)).not.toThrow();
  });
});
