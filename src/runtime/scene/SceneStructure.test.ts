import { describe, expect, it } from 'vitest';
import { createBoxCollider2D } from '../../engine/components/colliders';
import type { SceneData } from '../../shared/types';
import { entity, scene, scriptComponent } from '../testing/runtimeFixtures';
import { SceneStructure } from './SceneStructure';

function rig() {
  const live = scene('Main', [entity('A'), entity('B', [createBoxCollider2D()]), entity('C')]);
  return { live, structure: new SceneStructure(live) };
}

// Edits of the live scene made without a report, and whether they change its structure.
const edits: Array<[string, (live: SceneData) => void, boolean]> = [
  ['nothing', () => {}, false],
  ['an entity disabled', (live) => (live.entities[0].enabled = false), false],
  ['a component disabled', (live) => (live.entities[1].components[1].enabled = false), false],
  ['an entity appended', (live) => live.entities.push(entity('D')), true],
  ['an entity removed', (live) => live.entities.pop(), true],
  ['an entity record replaced at its place', (live) => (live.entities[1] = { ...live.entities[1] }), true],
  ['the entity list replaced by a copy', (live) => (live.entities = [...live.entities]), true],
  ['a component appended', (live) => live.entities[0].components.push(scriptComponent(null)), true],
  ['the last component removed', (live) => live.entities[2].components.pop(), true],
  ['a component record replaced at its place', (live) => (live.entities[2].components[0] = { ...live.entities[2].components[0] }), true],
  ['a component list replaced by a copy', (live) => (live.entities[0].components = [...live.entities[0].components]), true],
];

describe('SceneStructure', () => {
  it.each(edits)('finds %s at the next refresh', (_label, edit, changes) => {
    const { live, structure } = rig();
    const before = structure.revision;
    edit(live);
    expect(structure.revision).toBe(before);
    structure.refresh();
    expect(structure.revision !== before).toBe(changes);
    const after = structure.revision;
    structure.refresh();
    expect(structure.revision).toBe(after);
  });

  it('moves on a report, and once exposed finds edits at every look', () => {
    const { live, structure } = rig();
    const before = structure.revision;
    structure.changed();
    expect(structure.revision).toBe(before + 1);
    structure.expose();
    live.entities.push(entity('D'));
    expect(structure.revision).toBe(before + 2);
  });

  it('lists the entities with a component type in scene order until the structure changes', () => {
    const { live, structure } = rig();
    const names = () => structure.entitiesWith('BoxCollider2D').map((record) => record.name);
    expect(names()).toEqual(['B']);
    expect(structure.entitiesWith('BoxCollider2D')).toBe(structure.entitiesWith('BoxCollider2D'));
    live.entities[0].components.push(createBoxCollider2D());
    expect(names()).toEqual(['B']);
    structure.refresh();
    expect(names()).toEqual(['A', 'B']);
    expect(structure.entitiesWith('Animator')).toEqual([]);
  });
});
