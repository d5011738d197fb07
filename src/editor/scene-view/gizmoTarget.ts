// The one selected entity as the gizmos measure it: pivot, rotation, drawn
// size, its light and the handles of the collider being edited.
import type { Collider2DComponent, EntityData, Light2DComponent, SceneData } from '../../shared/types';
import type { RenderObject } from '../../renderer/renderObject';
import { resolveWorldTransform, type WorldTransform } from '../../shared/utils/transforms';
import { isCollider2DComponent } from '../../engine/components';
import { enabledComponent } from '../../renderer/sceneQueries';
import { colliderWorldHandles } from './colliderHandles';
import type { GizmoTarget } from './gizmoHandles';
import { objectWorldBounds, primaryObjects } from './renderObjectGeometry';

/** The collider the collider tool edits: the enabled one with the active id, else the first enabled one. */
export function editedCollider(entity: EntityData, activeColliderId: string | null): Collider2DComponent | null {
  const colliders = entity.components.filter((component): component is Collider2DComponent => isCollider2DComponent(component) && component.enabled);
  return colliders.find((collider) => collider.id === activeColliderId) ?? colliders[0] ?? null;
}

/** A light with nothing else drawn on its entity is sized by the scale handles. */
export function isLightOnly(entity: EntityData): boolean {
  if (!enabledComponent(entity, 'Light2D')) return false;
  return !(['SpriteRenderer', 'TextRenderer', 'Tilemap', 'ParticleEmitter'] as const).some((type) => enabledComponent(entity, type));
}

/** The size the scale handles divide by: the tilemap's grid, a light-only object's light, else the sprite, else 100 × 100. */
export function scalingSize(entity: EntityData): { width: number; height: number } {
  const tilemap = enabledComponent(entity, 'Tilemap');
  if (tilemap) return { width: tilemap.columns * tilemap.tileSize.x, height: tilemap.rows * tilemap.tileSize.y };
  const light = enabledComponent(entity, 'Light2D');
  if (light && isLightOnly(entity)) return light.shape === 'box' ? { width: light.size.x, height: light.size.y } : { width: light.radius * 2, height: light.radius * 2 };
  const sprite = enabledComponent(entity, 'SpriteRenderer');
  if (sprite) return { width: sprite.size.x, height: sprite.size.y };
  return { width: 100, height: 100 };
}

export function buildGizmoTarget(
  scene: SceneData,
  entity: EntityData,
  objects: Iterable<RenderObject>,
  activeColliderId: string | null,
): { target: GizmoTarget; world: WorldTransform } | null {
  const world = resolveWorldTransform(entity, scene);
  if (!world) return null;
  const primary = primaryObjects(objects).get(entity.id);
  const light: Light2DComponent | undefined = enabledComponent(entity, 'Light2D');
  const collider = editedCollider(entity, activeColliderId);
  const fallback = scalingSize(entity);
  const scaleX = Math.abs(world.scale.x);
  const scaleY = Math.abs(world.scale.y);
  const size = primary ? { width: primary.width, height: primary.height } : { width: fallback.width * scaleX, height: fallback.height * scaleY };
  return {
    world,
    target: {
      centre: { ...world.position },
      rotation: world.rotation,
      bounds: primary ? objectWorldBounds(primary) : null,
      size,
      light: light ? { shape: light.shape, radius: light.radius, size: { ...light.size }, source: { ...light.source } } : null,
      colliderHandles: collider ? colliderWorldHandles(collider, world) : [],
    },
  };
}
