import { describe, expect, it } from 'vitest';
import { entity, scene } from '../testing/runtimeFixtures';
import { SceneQuery } from './SceneQuery';

class Enemy {}
class Boss extends Enemy {}

function world() {
  const entities = [
    entity('Player', [], { tags: ['hero'], layer: 'Player' }),
    entity('Grunt', [{ type: 'Rigidbody2D', enabled: true } as never], { tags: ['foe'], layer: 'Enemy' }),
    entity('Sleeper', [], { tags: ['foe'], enabled: false }),
    entity('Player', [], { tags: ['clone'] }),
  ];
  const live = scene('Main', entities);
  // Script instances per entity, as the script host reports them.
  const scripts = new Map<string, object[]>([
    [entities[1].id, [new Enemy()]],
    [entities[2].id, [new Boss()]],
  ]);
  const query = new SceneQuery(live, (id) => id, (id) => scripts.get(id) ?? []);
  return { entities, query };
}

const onlyEnemy = { includes: (layer: string) => layer === 'Enemy' };

describe('SceneQuery', () => {
  it.each([
    { title: 'first by exact name', run: (q: SceneQuery<string>) => q.findByName('Player'), expected: 0 },
    { title: 'nothing for a name that differs in case', run: (q: SceneQuery<string>) => q.findByName('player'), expected: null },
    { title: 'first by tag, disabled entities included', run: (q: SceneQuery<string>) => q.findByTag('foe'), expected: 1 },
    { title: 'by tag on a masked layer', run: (q: SceneQuery<string>) => q.findByTag('hero', { layerMask: onlyEnemy }), expected: null },
    { title: 'the Default layer for an entity without one', run: (q: SceneQuery<string>) => q.findByTag('foe', { layerMask: { includes: (l: string) => l === 'Default' } }), expected: 2 },
    { title: 'by component type', run: (q: SceneQuery<string>) => q.findWithComponent('Rigidbody2D'), expected: 1 },
    { title: 'by script class through subclasses', run: (q: SceneQuery<string>) => q.findWithComponent(Boss), expected: 2 },
  ])('finds $title', ({ run, expected }) => {
    const { entities, query } = world();
    expect(run(query)).toBe(expected === null ? null : entities[expected].id);
  });

  it('lists all matches in scene order and finds by id', () => {
    const { entities, query } = world();
    expect(query.findAllByTag('foe')).toEqual([entities[1].id, entities[2].id]);
    expect(query.findAllWithComponent(Enemy)).toEqual([entities[1].id, entities[2].id]);
    expect(query.findAllWithComponent(Enemy, { layerMask: onlyEnemy })).toEqual([entities[1].id]);
    expect(query.findById(entities[3].id)).toBe(entities[3].id);
    expect(query.findById('entity_none')).toBeNull();
  });

  it('matches a script class by name across separately evaluated modules', () => {
    const { entities, query } = world();
    const SameName = { Enemy: class {} }.Enemy;
    expect(query.findWithComponent(SameName)).toBe(entities[1].id);
  });
});
