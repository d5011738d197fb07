import type { EngineComponent, EntityData, TransformComponent, Vector2 } from '../../shared/types';
import { createBoxCollider2D } from '../../engine/components/colliders';
import { createRigidbody2D } from '../../engine/components/factories';
import { getTransform } from '../../shared/utils/transforms';
import type { HeadlessGame } from './runtimeFixtures';
import { entity } from './runtimeFixtures';

// Entities placed in the world for physics tests: boxes, grounds and whatever colliders a test
// gives, at a world position.

export function placed(name: string, at: Vector2, components: EngineComponent[], options: Partial<EntityData> = {}): EntityData {
  const made = entity(name, components, options);
  const transform = getTransform(made) as TransformComponent;
  transform.position = { x: at.x, y: at.y };
  return made;
}

export function box(size: Vector2, fields: Record<string, unknown> = {}): EngineComponent {
  return { ...createBoxCollider2D(size), ...fields } as EngineComponent;
}

export function dynamicBox(name: string, at: Vector2, size: Vector2 = { x: 32, y: 32 }, options: Partial<EntityData> = {}): EntityData {
  return placed(name, at, [createRigidbody2D('dynamic'), box(size)], options);
}

export function staticBox(name: string, at: Vector2, size: Vector2, options: Partial<EntityData> = {}): EntityData {
  return placed(name, at, [box(size)], options);
}

/** The live world position of a top-level entity of the running scene. */
export function positionOf(game: HeadlessGame, name: string): Vector2 {
  const found = game.runtime.getScene().entities.find((candidate) => candidate.name === name);
  const transform = found ? getTransform(found) : undefined;
  if (!transform) throw new Error(`no entity ${name} with a Transform`);
  return { x: transform.position.x, y: transform.position.y };
}

/** Plays frames of 1/60 s each. */
export function play(game: HeadlessGame, frames: number): void {
  for (let i = 0; i < frames; i += 1) game.frames.frame();
}
