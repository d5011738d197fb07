// Keys of the displays a scene needs; the per-frame patch compares them with the
// displays it has to decide whether a full rebuild is due.
import type { SceneData } from '../shared/types';
import { enabledComponent, hasEnabledTransform } from './sceneQueries';

export type WorldRenderKind = 'sprite' | 'text' | 'tilemap' | 'particle' | 'light';

export function sceneRenderObjectKey(entityId: string, kind: WorldRenderKind): string {
  return `${entityId}:${kind}`;
}

/** Entities that have a UI rectangle draw their sprite and text in the UI layer, not the world. */
export function sceneRenderObjectKeys(scene: SceneData, uiEntityIds: ReadonlySet<string>): Set<string> {
  const keys = new Set<string>();
  for (const entity of scene.entities) {
    if (!entity.enabled || !hasEnabledTransform(entity)) continue;
    const inUI = uiEntityIds.has(entity.id);
    if (enabledComponent(entity, 'Tilemap')) keys.add(sceneRenderObjectKey(entity.id, 'tilemap'));
    if (!inUI && enabledComponent(entity, 'SpriteRenderer')) keys.add(sceneRenderObjectKey(entity.id, 'sprite'));
    if (!inUI && enabledComponent(entity, 'TextRenderer')) keys.add(sceneRenderObjectKey(entity.id, 'text'));
    if (enabledComponent(entity, 'ParticleEmitter')) keys.add(sceneRenderObjectKey(entity.id, 'particle'));
    if (enabledComponent(entity, 'Light2D')) keys.add(sceneRenderObjectKey(entity.id, 'light'));
  }
  return keys;
}

export function sameKeys(a: ReadonlySet<string>, b: ReadonlySet<string>): boolean {
  if (a.size !== b.size) return false;
  for (const key of a) if (!b.has(key)) return false;
  return true;
}
