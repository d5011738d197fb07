// One pass over an entity's components picking the first component of each
// drawn type when it is enabled, and noting an enabled UI canvas. The per-frame
// patch runs this for every entity, so it fills a caller-owned record instead of
// allocating.
import type {
  EntityData,
  Light2DComponent,
  ParallaxLayerComponent,
  ParticleEmitterComponent,
  SpriteRendererComponent,
  TextRendererComponent,
  TilemapComponent,
  TransformComponent,
} from '../shared/types';

export interface DrawnComponents {
  transform: TransformComponent | undefined;
  sprite: SpriteRendererComponent | undefined;
  text: TextRendererComponent | undefined;
  tilemap: TilemapComponent | undefined;
  emitter: ParticleEmitterComponent | undefined;
  light: Light2DComponent | undefined;
  parallax: ParallaxLayerComponent | undefined;
  /** Any enabled UICanvas (not only the first): the screen-space UI is laid out under it. */
  canvas: boolean;
}

export function emptyDrawnComponents(): DrawnComponents {
  return { transform: undefined, sprite: undefined, text: undefined, tilemap: undefined, emitter: undefined, light: undefined, parallax: undefined, canvas: false };
}

const TRANSFORM = 1;
const SPRITE = 2;
const TEXT = 4;
const TILEMAP = 8;
const EMITTER = 16;
const LIGHT = 32;
const PARALLAX = 64;

export function collectDrawnComponents(entity: EntityData, out: DrawnComponents): DrawnComponents {
  out.transform = out.sprite = out.text = out.tilemap = out.emitter = out.light = out.parallax = undefined;
  out.canvas = false;
  let seen = 0;
  const components = entity.components;
  for (let i = 0; i < components.length; i += 1) {
    const component = components[i];
    switch (component.type) {
      case 'Transform':
        if (!(seen & TRANSFORM)) out.transform = component.enabled ? component : undefined;
        seen |= TRANSFORM;
        break;
      case 'SpriteRenderer':
        if (!(seen & SPRITE)) out.sprite = component.enabled ? component : undefined;
        seen |= SPRITE;
        break;
      case 'TextRenderer':
        if (!(seen & TEXT)) out.text = component.enabled ? component : undefined;
        seen |= TEXT;
        break;
      case 'Tilemap':
        if (!(seen & TILEMAP)) out.tilemap = component.enabled ? component : undefined;
        seen |= TILEMAP;
        break;
      case 'ParticleEmitter':
        if (!(seen & EMITTER)) out.emitter = component.enabled ? component : undefined;
        seen |= EMITTER;
        break;
      case 'Light2D':
        if (!(seen & LIGHT)) out.light = component.enabled ? component : undefined;
        seen |= LIGHT;
        break;
      case 'ParallaxLayer':
        if (!(seen & PARALLAX)) out.parallax = component.enabled ? component : undefined;
        seen |= PARALLAX;
        break;
      case 'UICanvas':
        if (component.enabled) out.canvas = true;
        break;
      default:
        break;
    }
  }
  return out;
}
