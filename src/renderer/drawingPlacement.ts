// Where each entity is drawn during play: camera children keep their place on
// screen, parallax layers scroll by their factor, everything else sits at its
// world position. The editor draws world positions unchanged.
import type { EntityData, ParallaxLayerComponent, SceneData, Vector2 } from '../shared/types';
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

/** What the rules of one entity are made from: its record, parent and own parallax layer. */
interface RuleInputs {
  entity: EntityData;
  id: string;
  parentId: string | null;
  parallax: ParallaxLayerComponent | undefined;
  scrollFactor: Vector2 | undefined;
}

function ownParallax(entity: EntityData): ParallaxLayerComponent | undefined {
  const components = entity.components;
  for (let i = 0; i < components.length; i += 1) {
    const component = components[i];
    if (component.type === 'ParallaxLayer') return component.enabled ? component : undefined;
  }
  return undefined;
}

/**
 * The rules change only when the hierarchy, a parallax layer or the primary camera does, so a
 * running game reuses them: each frame one allocation-free pass compares what they were made from.
 */
export class DrawingRuleCache {
  private rules: Map<string, DrawingRule> | null = null;
  private cameraId: string | null = null;
  private inputs: RuleInputs[] = [];

  rulesFor(scene: SceneData, primary: PrimaryCamera | null): Map<string, DrawingRule> {
    const cameraId = primary?.entity.id ?? null;
    if (this.rules && cameraId === this.cameraId && this.unchanged(scene.entities)) return this.rules;
    this.rules = drawingRules(scene, primary);
    this.cameraId = cameraId;
    this.inputs = scene.entities.map((entity) => {
      const parallax = ownParallax(entity);
      return { entity, id: entity.id, parentId: entity.parentId, parallax, scrollFactor: parallax?.scrollFactor };
    });
    return this.rules;
  }

  private unchanged(entities: readonly EntityData[]): boolean {
    const inputs = this.inputs;
    if (inputs.length !== entities.length) return false;
    for (let i = 0; i < entities.length; i += 1) {
      const entity = entities[i];
      const input = inputs[i];
      if (input.entity !== entity || input.id !== entity.id || input.parentId !== entity.parentId) return false;
      const parallax = ownParallax(entity);
      if (parallax !== input.parallax || parallax?.scrollFactor !== input.scrollFactor) return false;
    }
    return true;
  }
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
