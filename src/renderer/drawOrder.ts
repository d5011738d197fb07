// Which world layer each entity and particle emitter draws in.
import type { EntityData, ParticleEmitterComponent, SceneData } from '../shared/types';
import { ancestorsOf, enabledComponent, entitiesById, firstComponent } from './sceneQueries';

const SORTED_TYPES = ['SpriteRenderer', 'TextRenderer', 'ParticleEmitter', 'Tilemap', 'Light2D'] as const;

function sortingValue(value: unknown): number {
  return typeof value === 'number' && Number.isFinite(value) ? value : 0;
}

/** The largest `sortingLayer` among the entity's drawable components, enabled or not; missing ones count 0. */
export function entitySortingValue(entity: EntityData): number {
  let best = -Infinity;
  for (const type of SORTED_TYPES) {
    const component = firstComponent(entity, type);
    best = Math.max(best, component ? sortingValue(component.sortingLayer) : 0);
  }
  return best;
}

/** Enabled entities by their largest sorting layer, keeping scene order among equals (a stable sort). */
export function entitiesInDrawOrder(scene: SceneData): EntityData[] {
  return scene.entities
    .filter((entity) => entity.enabled)
    .map((entity, index) => ({ entity, index, value: entitySortingValue(entity) }))
    .sort((a, b) => a.value - b.value || a.index - b.index)
    .map((entry) => entry.entity);
}

/** The layer of an emitter with no drawable ancestor: its own `sortingLayer`, non-numbers 0. */
export function ownParticleSortingLayer(emitter: ParticleEmitterComponent): number {
  return sortingValue(emitter.sortingLayer);
}

const PARTICLE_PARENT_TYPES = ['SpriteRenderer', 'TextRenderer', 'Tilemap', 'ParticleEmitter'] as const;

/**
 * An emitter placed under a drawable entity draws in that entity's layer: the
 * nearest enabled ancestor with an enabled sprite, text, tilemap or emitter
 * gives its largest sorting layer; otherwise the emitter's own.
 */
export function resolveParticleSortingLayers(scene: SceneData): Map<string, number> {
  const byId = entitiesById(scene);
  const result = new Map<string, number>();
  for (const entity of scene.entities) {
    const emitter = enabledComponent(entity, 'ParticleEmitter');
    if (!emitter) continue;
    let layer = ownParticleSortingLayer(emitter);
    for (const ancestor of ancestorsOf(entity, byId)) {
      if (!ancestor.enabled) continue;
      const values = PARTICLE_PARENT_TYPES.flatMap((type) => {
        const component = enabledComponent(ancestor, type);
        return component ? [sortingValue(component.sortingLayer)] : [];
      });
      if (values.length > 0) {
        layer = Math.max(...values);
        break;
      }
    }
    result.set(entity.id, layer);
  }
  return result;
}
