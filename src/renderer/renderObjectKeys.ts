// Keys of the displays a scene needs; the per-frame patch compares them with the
// displays it has to decide whether a full rebuild is due.
import type { EntityData, SceneData } from '../shared/types';
import { collectDrawnComponents, emptyDrawnComponents, type DrawnComponents } from './drawnComponents';

export type WorldRenderKind = 'sprite' | 'text' | 'tilemap' | 'particle' | 'light';

export const WORLD_RENDER_KINDS: readonly WorldRenderKind[] = ['sprite', 'text', 'tilemap', 'particle', 'light'];

export const RENDER_KIND_BIT: Readonly<Record<WorldRenderKind, number>> = { sprite: 1, text: 2, tilemap: 4, particle: 8, light: 16 };

export function sceneRenderObjectKey(entityId: string, kind: WorldRenderKind): string {
  return `${entityId}:${kind}`;
}

const scratch = emptyDrawnComponents();

/** The kinds drawn for an entity's components (already collected), as bits. */
export function drawnKindMask(entity: EntityData, drawn: DrawnComponents, inUI: boolean): number {
  if (!entity.enabled || !drawn.transform) return 0;
  let mask = 0;
  if (drawn.tilemap) mask |= RENDER_KIND_BIT.tilemap;
  if (!inUI && drawn.sprite) mask |= RENDER_KIND_BIT.sprite;
  if (!inUI && drawn.text) mask |= RENDER_KIND_BIT.text;
  if (drawn.emitter) mask |= RENDER_KIND_BIT.particle;
  if (drawn.light) mask |= RENDER_KIND_BIT.light;
  return mask;
}

/**
 * The kinds an entity draws, as bits. Entities that have a UI rectangle draw
 * their sprite and text in the UI layer, not the world.
 */
export function renderKindMask(entity: EntityData, inUI: boolean): number {
  return drawnKindMask(entity, collectDrawnComponents(entity, scratch), inUI);
}

export function sceneRenderObjectKeys(scene: SceneData, uiEntityIds: ReadonlySet<string>): Set<string> {
  const keys = new Set<string>();
  for (const entity of scene.entities) {
    const mask = renderKindMask(entity, uiEntityIds.has(entity.id));
    for (const kind of WORLD_RENDER_KINDS) if (mask & RENDER_KIND_BIT[kind]) keys.add(sceneRenderObjectKey(entity.id, kind));
  }
  return keys;
}
