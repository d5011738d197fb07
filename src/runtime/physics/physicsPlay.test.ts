import { describe, expect, it } from 'vitest';
import {
  createCapsuleCollider2D,
  createCircleCollider2D,
  createCompositeBoxShape,
  createCompositeCollider2D,
  createEdgeCollider2D,
  createPolygonCollider2D,
  createTilemapCollider2D,
} from '../../engine/components/colliders';
import { createRigidbody2D } from '../../engine/components/factories';
import { createTilemap } from '../../engine/components/tilemap';
import type { EngineComponent, TransformComponent } from '../../shared/types';
import { getTransform } from '../../shared/utils/transforms';
import { box, dynamicBox, placed, play, positionOf, staticBox } from '../testing/physicsFixtures';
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

function solidTilemap(): EngineComponent {
  const tilemap = createTilemap(20, 2, { x: 20, y: 20 });
  tilemap.layers[0].collision = true;
  tilemap.layers[0].tiles = tilemap.layers[0].tiles.map(() => 0);
  return tilemap;
}

describe('every kind of collider holds a falling box', () => {
  // Each ground's top face is at y = 200; the 32 px box comes to rest with its centre near 184.
  it.each([
    { kind: 'box', at: { x: 0, y: 225 }, components: [box({ x: 400, y: 50 })] },
    { kind: 'edge', at: { x: 0, y: 201 }, components: [createEdgeCollider2D([{ x: -200, y: 0 }, { x: 200, y: 0 }])] },
    {
      kind: 'polygon',
      at: { x: 0, y: 200 },
      components: [createPolygonCollider2D([{ x: -200, y: 0 }, { x: 200, y: 0 }, { x: 200, y: 50 }, { x: -200, y: 50 }])],
    },
    { kind: 'capsule', at: { x: 0, y: 220 }, components: [createCapsuleCollider2D({ x: 400, y: 40 })] },
    { kind: 'circle', at: { x: 0, y: 300 }, components: [createCircleCollider2D(100)] },
    {
      kind: 'composite',
      at: { x: 0, y: 200 },
      components: [createCompositeCollider2D([{ ...createCompositeBoxShape({ x: 400, y: 50 }), offset: { x: 0, y: 25 } }])],
    },
    { kind: 'tilemap', at: { x: -200, y: 200 }, components: [solidTilemap(), createTilemapCollider2D()] },
  ])('$kind', async ({ at, components }) => {
    const game = await startHeadless(project([scene('Main', [dynamicBox('Crate', { x: 0, y: 100 }), placed('Ground', at, components)])]));
    play(game, 150);
    const rest = positionOf(game, 'Crate');
    expect(rest.y).toBeGreaterThan(183);
    expect(rest.y).toBeLessThan(184.5);
    expect(Math.abs(rest.x)).toBeLessThan(0.5);
    game.runtime.stop();
  });

  it('a concave polygon holds a box in its notch, below its arms', async () => {
    // A U shape 200 wide: the notch floor is at y = 150 between x = -50 and 50; arms rise to 50.
    const u = createPolygonCollider2D([
      { x: -100, y: 50 },
      { x: -100, y: 200 },
      { x: 100, y: 200 },
      { x: 100, y: 50 },
      { x: 50, y: 50 },
      { x: 50, y: 150 },
      { x: -50, y: 150 },
      { x: -50, y: 50 },
    ]);
    const game = await startHeadless(project([scene('Main', [dynamicBox('Crate', { x: 0, y: 0 }), placed('Cup', { x: 0, y: 0 }, [u])])]));
    play(game, 150);
    expect(positionOf(game, 'Crate').y).toBeGreaterThan(133);
    expect(positionOf(game, 'Crate').y).toBeLessThan(134.5);
    game.runtime.stop();
  });

  it('a rotated dynamic body keeps its rotation, and a parented one writes local values back', async () => {
    const turned = placed('Turned', { x: 0, y: 0 }, [{ ...createRigidbody2D('dynamic'), gravityScale: 0 }, box({ x: 40, y: 10 })]);
    (getTransform(turned) as TransformComponent).rotation = 30;
    const parent = placed('Parent', { x: 100, y: 50 }, []);
    (getTransform(parent) as TransformComponent).rotation = 90;
    const child = placed('Child', { x: 10, y: 0 }, [{ ...createRigidbody2D('dynamic'), gravityScale: 0 }, box({ x: 10, y: 10 })], { parentId: parent.id });
    parent.children.push(child.id);
    const game = await startHeadless(project([scene('Main', [turned, parent, child])]));
    play(game, 10);
    const live = (name: string) => getTransform(game.runtime.getScene().entities.find((candidate) => candidate.name === name)!)!;
    expect(live('Turned').rotation).toBeCloseTo(30, 6);
    expect(live('Child').position.x).toBeCloseTo(10, 6);
    expect(live('Child').position.y).toBeCloseTo(0, 6);
    expect(live('Child').rotation).toBeCloseTo(0, 6);
    game.runtime.stop();
  });
});
