import { describe, expect, it } from 'vitest';
import { dynamicBox, play, positionOf, staticBox } from '../testing/physicsFixtures';
import { project, scene, startHeadless } from '../testing/runtimeFixtures';

describe('bodies in a running game', () => {
  it('a box falls under gravity and comes to rest on the ground', async () => {
    // Ground top at y = 200; the 32 px box rests with its centre 16 px above it.
    const game = await startHeadless(
      project([scene('Main', [dynamicBox('Crate', { x: 0, y: 0 }), staticBox('Ground', { x: 0, y: 225 }, { x: 400, y: 50 })])]),
    );
    play(game, 10);
    const early = positionOf(game, 'Crate');
    expect(early.y).toBeGreaterThan(1);
    play(game, 170);
    const rest = positionOf(game, 'Crate');
    expect(rest.y).toBeGreaterThan(183);
    expect(rest.y).toBeLessThan(184.5);
    expect(rest.x).toBeCloseTo(0, 3);
    play(game, 30);
    expect(Math.abs(positionOf(game, 'Crate').y - rest.y)).toBeLessThan(0.05);
    expect(game.runtime.getScene().entities.find((candidate) => candidate.name === 'Ground')).toBeDefined();
    expect(positionOf(game, 'Ground')).toEqual({ x: 0, y: 225 });
    game.runtime.stop();
  });

  it('falls 1000 px/s² before air friction: about 0.28 px per step per step', async () => {
    const game = await startHeadless(project([scene('Main', [dynamicBox('Crate', { x: 0, y: 0 })])]));
    play(game, 1);
    const first = positionOf(game, 'Crate').y;
    play(game, 1);
    const second = positionOf(game, 'Crate').y;
    // 0.001 px/ms² over a 1000/60 ms step adds 0.2778 px per step; the air keeps 99% of the rest.
    expect(first).toBeCloseTo(0.2778, 2);
    expect(second - first).toBeCloseTo(0.2778 * (1 + 0.99), 2);
    game.runtime.stop();
  });

  it('a stack of boxes settles without sinking into each other or the ground', async () => {
    const crates = [0, 1, 2, 3, 4].map((level) => dynamicBox(`Crate ${level}`, { x: 0, y: 160 - level * 34 }));
    const game = await startHeadless(project([scene('Main', [...crates, staticBox('Ground', { x: 0, y: 225 }, { x: 400, y: 50 })])]));
    play(game, 300);
    const heights = crates.map((crate) => positionOf(game, crate.name).y);
    expect(heights[0]).toBeGreaterThan(183);
    expect(heights[0]).toBeLessThan(184.5);
    for (let level = 1; level < heights.length; level += 1) {
      const gap = heights[level - 1] - heights[level];
      expect(gap).toBeGreaterThan(31);
      expect(gap).toBeLessThan(32.5);
    }
    for (const crate of crates) expect(Math.abs(positionOf(game, crate.name).x)).toBeLessThan(1);
    game.runtime.stop();
  });
});
