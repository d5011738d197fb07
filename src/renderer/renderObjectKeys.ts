// Keys of the displays a scene needs; the per-frame patch compares them with the
// displays it has to decide whether a full rebuild is due.
import type { EntityData, SceneData } from '../shared/types';
import { enabledComponent, hasEnabledTransform } from './sceneQueries';

export type WorldRenderKind = 'sprite' | 'text' | 'tilemap' | 'particle' | 'light';

export const WORLD_RENDER_KINDS: readonly WorldRenderKind[] = ['sprite', 'text', 'tilemap', 'particle', 'light'];

export const RENDER_KIND_BIT: Readonly<Record<WorldRenderKind, number>> = { sprite: 1, text: 2, tilemap: 4, particle: 8, light: 16 };

export function sceneRenderObjectKey(entityId: string, kind: WorldRenderKind): string {
  return `${entityId}:${kind}`;
}

/**
 * The kinds an entity draws, as bits. Entities that have a UI rectangle draw
 * their sprite and text in the UI layer, not the world.
 */
export function renderKindMask(entity: EntityData, inUI: boolean): number {
  if (!entity.enabled || !hasEnabledTransform(entity)) return 0;
  let mask = 0;
  if (enabledComponent(entity, 'Tilemap')) mask |= RENDER_KIND_BIT.tilemap;
  if (!inUI && enabledComponent(entity, 'SpriteRenderer')) mask |= RENDER_KIND_BIT.sprite;
  if (!inUI && enabledComponent(entity, 'TextRenderer')) mask |= RENDER_KIND_BIT.text;
  if (enabledComponent(entity, 'ParticleEmitter')) mask |= RENDER_KIND_BIT.particle;
  if (enabledComponent(entity, 'Light2D')) mask |= RENDER_KIND_BIT.light;
  return mask;
}

export function sceneRenderObjectKeys(scene: SceneData, uiEntityIds: ReadonlySet<string>): Set<string> {
  const keys = new Set<string>();
  for (const entity of scene.entities) {
    const mask = renderKindMask(entity, uiEntityIds.has(entity.id));
    for (const kind of WORLD_RENDER_KINDS) if (mask & RENDER_KIND_BIT[kind]) keys.add(sceneRenderObjectKey(entity.id, kind));
  }
  return keys;
}
