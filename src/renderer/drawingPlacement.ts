// Where each entity is drawn during play: camera children keep their place on
// screen, parallax layers scroll by their factor, everything else sits at its
// world position. The editor draws world positions unchanged.
import type { EntityData, SceneData, Vector2 } from '../shared/types';
import type { WorldTransformLookup } from './frameTransforms';
import { anchorCameraChildPosition, parallaxPosition, type ScreenSize } from './cameraPlacement';
import type { CameraView, PrimaryCamera } from './gameplayCamera';
import { enabledComponent } from './sceneQueries';

export type DrawingRule = { kind: 'camera-child' } | { kind: 'parallax'; scrollFactor: Vector2 } | { kind: 'world' };

const WORLD: DrawingRule = { kind: 'world' };
const CAMERA_CHILD: DrawingRule = { kind: 'camera-child' };

/** The rule of every entity (absent means world), computed once per frame with memoised parent walks. */
export function drawingRules(scene: SceneData, primary: PrimaryCamera | null): Map<string, DrawingRule> {
  const rules = new Map<string, DrawingRule>();
  // A flat scene without parallax draws everything at its world position: skip the walk.
  if (!scene.entities.some((entity) => entity.parentId || enabledComponent(entity, 'ParallaxLayer'))) return rules;
  const byId = new Map<string, EntityData>();
  for (const entity of scene.entities) byId.set(entity.id, entity);
  const cameraId = primary?.entity.id ?? null;

  const resolve = (entity: EntityData, visiting: Set<string>): DrawingRule => {
    const known = rules.get(entity.id);
    if (known) return known;
    // Parallax on the entity itself wins over anything its ancestors say.
    const own = enabledComponent(entity, 'ParallaxLayer');
    let rule: DrawingRule = WORLD;
    const parent = entity.parentId ? byId.get(entity.parentId) : undefined;
    if (parent && parent.id === cameraId) rule = CAMERA_CHILD;
    else if (parent && !visiting.has(parent.id)) {
      visiting.add(entity.id);
      const inherited = resolve(parent, visiting);
      visiting.delete(entity.id);
      if (inherited.kind === 'camera-child') rule = CAMERA_CHILD;
      else if (inherited.kind === 'parallax') rule = inherited;
    }
    if (rule.kind !== 'camera-child' && own) rule = { kind: 'parallax', scrollFactor: own.scrollFactor };
    rules.set(entity.id, rule);
    return rule;
  };

  for (const entity of scene.entities) resolve(entity, new Set());
  return rules;
}

export interface PlacementContext {
  primary: PrimaryCamera | null;
  camera: CameraView;
  screen: ScreenSize;
  transforms: WorldTransformLookup;
}

export function drawingPosition(rule: DrawingRule | undefined, world: Vector2, context: PlacementContext): Vector2 {
  if (!rule || rule.kind === 'world') return world;
  if (rule.kind === 'parallax') return parallaxPosition(world, context.camera.position, rule.scrollFactor);
  const primary = context.primary;
  const cameraTransform = primary ? context.transforms.get(primary.entity.id) : undefined;
  if (!primary || !cameraTransform) return world;
  return anchorCameraChildPosition(world, cameraTransform.position, context.camera.position, primary.camera.viewport, context.screen, context.camera.zoom);
}
