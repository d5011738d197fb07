import { describe, expect, it } from 'vitest';
import type { EntityData, SceneData } from '../../shared/types';
import { entity, scene } from '../testing/runtimeFixtures';
import { EntityLookup } from './EntityLookup';

// Each case changes the scene after a first lookup of "B" and says which record a lookup finds then.
const cases: Array<[string, (live: SceneData, b: EntityData) => EntityData | undefined]> = [
  ['an earlier entity removed in place', (live, b) => (live.entities.splice(0, 1), b)],
  ['the list replaced by a copy', (live) => ((live.entities = live.entities.map((record) => ({ ...record }))), live.entities[1])],
  ['the record replaced at its place', (live) => ((live.entities[1] = { ...live.entities[1] }), live.entities[1])],
  ['another entity put at its place', (live) => ((live.entities[1] = entity('Other')), undefined)],
  ['the entity removed', (live) => ((live.entities = live.entities.filter((record) => record.name !== 'B')), undefined)],
  ['its id changed in place', (live, b) => ((b.id = 'renamed'), undefined)],
];

describe('EntityLookup', () => {
  it.each(cases)('finds what a fresh lookup finds after %s', (_label, change) => {
    const live = scene('Main', [entity('A'), entity('B'), entity('C')]);
    const b = live.entities[1];
    const lookup = new EntityLookup(live, b.id);
    expect(lookup.find()).toBe(b);
    const expected = change(live, b);
    expect(lookup.find()).toBe(expected);
    expect(lookup.find()).toBe(expected);
  });
});
