import { describe, expect, it } from 'vitest';
import { groupSpriteFramesByNamingPattern } from './spriteFrameGroups';

const framesNamed = (...names: string[]) => names.map((name) => ({ id: `id:${name}`, name }));

describe('groupSpriteFramesByNamingPattern', () => {
  it.each<[string, string[], Array<[string, string[]]>]>([
    ['run_1, run_2, run_10 group as Run in numeric order', ['run_10', 'run_1', 'run_2'], [['Run', ['run_1', 'run_2', 'run_10']]]],
    ['a frame alone forms no group', ['idle', 'run_1', 'run_2'], [['Run', ['run_1', 'run_2']]]],
    ['a single numbered frame forms no group', ['idle_1', 'run_1', 'run_2'], [['Run', ['run_1', 'run_2']]]],
    ['the name is the last word of the prefix', ['player_walk_0.png', 'player_walk_1.png'], [['Walk', ['player_walk_0.png', 'player_walk_1.png']]]],
    ['stems compare without case; order ignores case', ['Walk_2', 'walk_1'], [['Walk', ['walk_1', 'Walk_2']]]],
    ['groups are sorted by name', ['zombie_1', 'zombie_2', 'archer_1', 'archer_2'], [['Archer', ['archer_1', 'archer_2']], ['Zombie', ['zombie_1', 'zombie_2']]]],
    ['the group name comes from the first frame in input order', ['hero_Run_2', 'hero_run_1'], [['Run', ['hero_run_1', 'hero_Run_2']]]],
    ['a number alone has an empty stem and is ignored', ['1', '2', '_3'], []],
    ['names without a trailing number are ignored', ['walk_a', 'walk_b'], []],
    ['a number after a final dot is the frame number, not an extension', ['walk.1', 'walk.2', 'walk.10'], [['Walk', ['walk.1', 'walk.2', 'walk.10']]]],
    ['a final extension is removed before matching', ['coin_1.png', 'coin_2.PNG'], [['Coin', ['coin_1.png', 'coin_2.PNG']]]],
    ['a lower-case word gets its first letter capitalised', ['enemy-fly-01', 'enemy-fly-02'], [['Fly', ['enemy-fly-01', 'enemy-fly-02']]]],
    ['different stems sharing a last word make two groups', ['hero_walk_1', 'hero_walk_2', 'foe_walk_1', 'foe_walk_2'], [['Walk', ['hero_walk_1', 'hero_walk_2']], ['Walk', ['foe_walk_1', 'foe_walk_2']]]],
  ])('%s', (_label, names, expected) => {
    const groups = groupSpriteFramesByNamingPattern(framesNamed(...names));
    expect(groups).toEqual(expected.map(([name, members]) => ({ name, frameIds: members.map((member) => `id:${member}`) })));
  });

  it('joins names with any separator, or none, before the number into one group', () => {
    const groups = groupSpriteFramesByNamingPattern(framesNamed('jump-1', 'jump 2', 'jump.3.png', 'jump4', 'jump__ 5'));
    expect(groups).toHaveLength(1);
    expect(groups[0].name).toBe('Jump');
    expect(groups[0].frameIds.slice().sort()).toEqual(['id:jump 2', 'id:jump-1', 'id:jump.3.png', 'id:jump4', 'id:jump__ 5']);
  });
});
