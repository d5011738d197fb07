import { describe, expect, it } from 'vitest';
import type { Vector2Like } from '../math/Vector2';
import type { CollisionEvent } from '../../shared/types';
import { inertInput, inertPhysics, type PhysicsContactCallbacks, type RuntimeSystemFactories } from '../runtimeSystems';
import { entity, project, scene, scriptComponent, startHeadless } from '../testing/runtimeFixtures';

interface Frame {
  axes?: Record<string, number>;
  jump?: boolean;
  // Contact events the physics world reports in this frame's step (after the scripts' update).
  contacts?: Array<{ phase: 'enter' | 'exit'; layer: string }>;
}

// Plays the frames with scripted input and contacts and returns the velocities set in each frame.
async function play(scriptId: string, frames: Frame[], properties: Record<string, unknown> = {}) {
  const hero = entity('Hero', [scriptComponent(scriptId, properties)]);
  let current: Frame = {};
  const velocities: Vector2Like[][] = [];
  const systems: Partial<RuntimeSystemFactories> = {
    createInput: () => ({
      ...inertInput(),
      getAxis: (negative, positive) => (current.axes?.[positive ?? ''] ?? 0) - (current.axes?.[negative] ?? 0),
      isJustPressed: (action) => action === 'Jump' && current.jump === true,
    }),
    createPhysics: (callbacks: PhysicsContactCallbacks) => ({
      ...inertPhysics(),
      rebuild: () => {},
      step: () => {
        for (const contact of current.contacts ?? []) {
          const event = {
            entityId: hero.id,
            otherEntityId: 'floor',
            isTrigger: false,
            otherEntity: { id: 'floor', layer: contact.layer },
            otherCollider: { id: 'floor-box' },
          } as unknown as CollisionEvent;
          if (contact.phase === 'enter') callbacks.onCollisionEnter(event);
          else callbacks.onCollisionExit?.(event);
        }
        current = { ...current, contacts: [] };
      },
      setVelocity: (_id, velocity) => velocities.at(-1)?.push({ ...velocity }),
      // Falling at 3 px per step unless a jump is under way.
      getVelocity: () => ({ x: 0, y: 3 }),
      teleport: () => false,
      destroy: () => {},
    }),
  };
  // The scripted events reach the controller as they are; real contacts are played elsewhere.
  const game = await startHeadless(project([scene('Main', [hero])]), { systems, contactEvent: (raw) => raw });
  for (const frame of frames) {
    current = frame;
    velocities.push([]);
    game.frames.frame();
  }
  game.runtime.stop();
  return velocities;
}

const right = { MoveRight: 1 };

describe('platformer controller', () => {
  it.each([
    { title: 'runs on the axis and keeps the vertical velocity', frames: [{ axes: right }], expected: [[{ x: 5, y: 3 }]] },
    {
      title: 'does not jump without ground contact',
      frames: [{ axes: right, jump: true }],
      expected: [[{ x: 5, y: 3 }]],
    },
    {
      title: 'jumps once while on the ground, then needs a new contact',
      frames: [{ contacts: [{ phase: 'enter' as const, layer: 'Ground' }] }, { axes: right, jump: true }, { jump: true }],
      expected: [[{ x: 0, y: 3 }], [{ x: 5, y: 3 }, { x: 5, y: -11 }], [{ x: 0, y: 3 }]],
    },
    {
      title: 'counts only contacts on the Ground layer',
      frames: [{ contacts: [{ phase: 'enter' as const, layer: 'Wall' }] }, { jump: true }],
      expected: [[{ x: 0, y: 3 }], [{ x: 0, y: 3 }]],
    },
    {
      title: 'loses the ground when the last contact ends, never counting below zero',
      frames: [
        { contacts: [{ phase: 'exit' as const, layer: 'Ground' }, { phase: 'enter' as const, layer: 'Ground' }, { phase: 'exit' as const, layer: 'Ground' }] },
        { jump: true },
      ],
      expected: [[{ x: 0, y: 3 }], [{ x: 0, y: 3 }]],
    },
  ])('$title', async ({ frames, expected }) => {
    expect(await play('builtin:platformer-controller', frames)).toEqual(expected);
  });

  it('takes stored properties over its field defaults', async () => {
    const frames = [{ contacts: [{ phase: 'enter' as const, layer: 'Ground' }] }, { axes: right, jump: true }];
    const velocities = await play('builtin:platformer-controller', frames, { moveSpeed: 2, jumpVelocity: 7 });
    expect(velocities[1]).toEqual([{ x: 2, y: 3 }, { x: 2, y: -7 }]);
  });
});

describe('top-down controller', () => {
  it.each<{ title: string; axes: Record<string, number>; expected: Vector2Like }>([
    { title: 'one axis at full speed', axes: { MoveLeft: 1 }, expected: { x: -5, y: 0 } },
    { title: 'a diagonal at the same speed', axes: { MoveRight: 1, MoveDown: 1 }, expected: { x: 5 / Math.SQRT2, y: 5 / Math.SQRT2 } },
    { title: 'no input as standing still', axes: {}, expected: { x: 0, y: 0 } },
  ])('moves with $title', async ({ axes, expected }) => {
    const [set] = await play('builtin:top-down-controller', [{ axes }]);
    expect(set).toHaveLength(1);
    expect(set[0].x).toBeCloseTo(expected.x, 9);
    expect(set[0].y).toBeCloseTo(expected.y, 9);
  });
});
