// Completion of stored components on load: each known component is its factory's defaults overlaid
// by the stored fields, so that records written by older versions gain every later field while the
// stored values always win. Completing an already completed record changes nothing.
import type { ComponentType, EngineComponent, TilemapAutotile, TilemapComponent, TilemapLayer, Vector2 } from '../../shared/types';
import { COMPONENT_TYPES } from '../../shared/types';
import { isFiniteNumber, isRecord, isVector2, overlay, type PlainRecord } from '../../shared/utils';
import {
  createCompositeCollider2D,
  createBoxCollider2D,
  createCapsuleCollider2D,
  createCircleCollider2D,
  createEdgeCollider2D,
  createPolygonCollider2D,
  createTilemapCollider2D,
} from './colliders';
import {
  createAnchor,
  createAnimator,
  createAudioSource,
  createCamera2D,
  createDialogueBox,
  createLight2D,
  createParallaxLayer,
  createParticleEmitter,
  createRigidbody2D,
  createScript,
  createSpriteRenderer,
  createTextRenderer,
  createUIButton,
  createUICanvas,
  createUIHoverAnimation,
  createUIPanel,
} from './factories';
import { createAutotileRules, createTilemap } from './tilemap';

const RULE_TILE_COUNT = 16;

// Factory arguments are read from the stored record only when they have the right type; a wrongly
// typed field still wins in the overlay but never reaches a factory.
const vectorArg = (value: unknown): Vector2 | undefined => (isVector2(value) ? value : undefined);
const numberArg = (value: unknown): number | undefined => (isFiniteNumber(value) ? value : undefined);
const stringArg = (value: unknown): string | undefined => (typeof value === 'string' ? value : undefined);
const idArg = (value: unknown): string | null => (typeof value === 'string' ? value : null);
const pointsArg = (value: unknown): Vector2[] | undefined =>
  Array.isArray(value) && value.every(isVector2) ? (value as Vector2[]) : undefined;
const record = (value: unknown): PlainRecord => (isRecord(value) ? value : {});

function completeKnown(type: ComponentType, stored: PlainRecord): EngineComponent {
  switch (type) {
    case 'Transform':
      return stored as unknown as EngineComponent;
    case 'SpriteRenderer':
      return overlay(createSpriteRenderer(idArg(stored.assetId), vectorArg(stored.size)), stored);
    case 'TextRenderer':
      return overlay(createTextRenderer(stringArg(stored.text)), stored);
    case 'Camera2D':
      return overlay(createCamera2D(vectorArg(stored.viewport)), stored);
    case 'Rigidbody2D': {
      const bodyType = stored.bodyType === 'static' || stored.bodyType === 'kinematic' ? stored.bodyType : undefined;
      return overlay(createRigidbody2D(bodyType), stored);
    }
    case 'BoxCollider2D':
      return overlay(createBoxCollider2D(vectorArg(stored.size)), stored);
    case 'CircleCollider2D':
      return overlay(createCircleCollider2D(numberArg(stored.radius)), stored);
    case 'CapsuleCollider2D':
      return overlay(createCapsuleCollider2D(vectorArg(stored.size)), stored);
    case 'PolygonCollider2D':
      return overlay(createPolygonCollider2D(pointsArg(stored.points)), stored);
    case 'EdgeCollider2D':
      return overlay(createEdgeCollider2D(pointsArg(stored.points)), stored);
    case 'CompositeCollider2D':
      return overlay(createCompositeCollider2D(Array.isArray(stored.shapes) ? stored.shapes : undefined), stored);
    case 'TilemapCollider2D':
      return overlay(
        createTilemapCollider2D(Array.isArray(stored.collisionLayerIds) ? stored.collisionLayerIds : undefined),
        stored,
      );
    case 'Script':
      return overlay(createScript(idArg(stored.scriptAssetId)), stored);
    case 'Animator':
      return overlay(createAnimator(), stored);
    case 'AudioSource':
      return overlay(createAudioSource(), stored);
    case 'ParticleEmitter':
      return overlay(createParticleEmitter(), stored);
    case 'ParallaxLayer':
      return overlay(createParallaxLayer(), stored);
    case 'Light2D':
      return overlay(createLight2D(), stored);
    case 'UICanvas':
      return overlay(createUICanvas(), stored);
    case 'Anchor':
      return overlay(createAnchor(), stored);
    case 'UIPanel':
      return overlay(createUIPanel(), stored);
    case 'DialogueBox':
      return completeDialogueBox(stored);
    case 'UIButton': {
      const defaults = createUIButton();
      const button = overlay(defaults, stored);
      // Inner records merged one level deeper, so a button stored before a later animation field existed gains it.
      button.navigation = overlay(defaults.navigation, record(stored.navigation));
      button.animation = overlay(defaults.animation, record(stored.animation));
      return button;
    }
    case 'UIHoverAnimation': {
      const defaults = createUIHoverAnimation();
      const hover = overlay(defaults, stored);
      hover.hoverOffset = overlay(defaults.hoverOffset, record(stored.hoverOffset));
      return hover;
    }
    case 'Tilemap':
      return completeTilemap(stored);
    default: {
      const unreachable: never = type;
      return unreachable;
    }
  }
}

// The factory's start line is its own placeholder line, which stored lines replace: a box stored
// with lines but without a start would otherwise point at a line that does not exist, so it starts
// at its first stored line instead (none when it has no lines).
function completeDialogueBox(stored: PlainRecord): EngineComponent {
  const box = overlay(createDialogueBox(), stored);
  if (stored.startLineId === undefined && Array.isArray(stored.lines)) {
    const first: unknown = stored.lines[0];
    box.startLineId = isRecord(first) && typeof first.id === 'string' ? first.id : null;
  }
  return box;
}

function completeAutotile(stored: unknown): TilemapAutotile {
  const storedRules = record(stored);
  const rules = overlay(createAutotileRules(), storedRules);
  const ruleTiles = storedRules.ruleTiles;
  if (!Array.isArray(ruleTiles) || ruleTiles.length !== RULE_TILE_COUNT) {
    rules.ruleTiles = createAutotileRules(numberArg(storedRules.baseTile) ?? 0).ruleTiles;
  }
  return rules;
}

function completeTilemap(stored: PlainRecord): TilemapComponent {
  const defaults = createTilemap(numberArg(stored.columns), numberArg(stored.rows), vectorArg(stored.tileSize));
  const tilemap = overlay(defaults, stored);
  let layers: unknown[];
  if (Array.isArray(stored.layers)) {
    layers = stored.layers;
  } else {
    // The older single-grid form: the factory's "Base" layer takes a copy of the stored cells.
    const base = defaults.layers[0];
    if (Array.isArray(stored.tiles)) base.tiles = [...(stored.tiles as number[])];
    layers = [base];
  }
  tilemap.layers = layers
    .filter(isRecord)
    .map((layer) => ({ ...(layer as unknown as TilemapLayer), autotile: completeAutotile(layer.autotile) }));
  // The factory's active layer is its own "Base" layer, which stored layers replace: the editor must
  // paint on a layer that exists, so a missing or dangling id falls back to the first layer.
  if (tilemap.layers.length > 0 && !tilemap.layers.some((layer) => layer.id === tilemap.activeLayerId)) {
    tilemap.activeLayerId = tilemap.layers[0].id;
  }
  return tilemap;
}

const KNOWN_TYPES: ReadonlySet<string> = new Set<string>(COMPONENT_TYPES);

// Types whose completion is a plain one-level overlay: a stored record that already holds every
// default field is complete as it is. Saved documents consist almost entirely of such records, so
// skipping the factory for them keeps large loads fast.
const FLAT_OVERLAY_TYPES: ReadonlySet<ComponentType> = new Set<ComponentType>(
  COMPONENT_TYPES.filter((type) => type !== 'Transform' && type !== 'Tilemap' && type !== 'UIButton' && type !== 'UIHoverAnimation'),
);
const defaultKeysByType = new Map<ComponentType, readonly string[]>();

function defaultKeys(type: ComponentType): readonly string[] {
  let keys = defaultKeysByType.get(type);
  if (!keys) {
    keys = Object.keys(completeKnown(type, { type }));
    defaultKeysByType.set(type, keys);
  }
  return keys;
}

function holdsEveryDefault(type: ComponentType, stored: PlainRecord): boolean {
  for (const key of defaultKeys(type)) if (stored[key] === undefined) return false;
  return true;
}

/** Completes one stored component; a component of an unknown type is returned unchanged. */
export function completeComponent(stored: PlainRecord): EngineComponent {
  const type = stored.type;
  if (typeof type !== 'string' || !KNOWN_TYPES.has(type)) return stored as unknown as EngineComponent;
  const known = type as ComponentType;
  if (FLAT_OVERLAY_TYPES.has(known) && holdsEveryDefault(known, stored)) return stored as unknown as EngineComponent;
  return completeKnown(known, stored);
}

function hasCollisionTilemap(components: readonly EngineComponent[]): boolean {
  return components.some(
    (component) =>
      component.type === 'Tilemap' &&
      Array.isArray(component.layers) &&
      component.layers.some((layer) => isRecord(layer) && layer.collision === true),
  );
}

/**
 * Completes an entity's stored component list. Entries that are not records carry nothing to keep
 * and are dropped. A tilemap with a collision layer and no Tilemap collider gains one.
 */
export function completeEntityComponents(stored: unknown): EngineComponent[] {
  if (!Array.isArray(stored)) return [];
  const components: EngineComponent[] = [];
  for (const entry of stored) if (isRecord(entry)) components.push(completeComponent(entry));
  if (hasCollisionTilemap(components) && !components.some((component) => component.type === 'TilemapCollider2D')) {
    components.push(createTilemapCollider2D());
  }
  return components;
}
