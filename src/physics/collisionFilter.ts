// Layers and the collision matrix as the engine's category and mask bits.
import type { ProjectSettings } from '../shared/types';
import { layersCanCollide } from '../shared/utils/layers';

export interface CollisionFilter {
  category: number;
  mask: number;
}

type LayerSettings = Pick<ProjectSettings, 'layers' | 'collisionMatrix'>;

// The engine's bit fields hold 32 bits; categories stop at bit 30 and masks cover the first 31
// layers, so a sign bit never enters the arithmetic.
const MAX_CATEGORY_INDEX = 30;
const MAX_MASK_LAYERS = 31;

export function physicsLayers(settings: LayerSettings): string[] {
  return Array.isArray(settings.layers) && settings.layers.length > 0 ? settings.layers : ['Default'];
}

/** The filter of one layer; a layer that is not listed uses the first layer's bit. */
export function collisionFilterForLayer(settings: LayerSettings, layer: string): CollisionFilter {
  const layers = physicsLayers(settings);
  const index = Math.max(0, layers.indexOf(layer));
  const category = 1 << Math.min(index, MAX_CATEGORY_INDEX);
  let mask = 0;
  const count = Math.min(layers.length, MAX_MASK_LAYERS);
  for (let n = 0; n < count; n += 1) {
    if (layersCanCollide(settings, layer, layers[n])) mask |= 1 << n;
  }
  return { category, mask };
}

/** Caches the filter per layer name for one rebuild: scenes have many entities on few layers. */
export function collisionFilterCache(settings: LayerSettings): (layer: string) => CollisionFilter {
  const cache = new Map<string, CollisionFilter>();
  return (layer) => {
    let filter = cache.get(layer);
    if (!filter) {
      filter = collisionFilterForLayer(settings, layer);
      cache.set(layer, filter);
    }
    return filter;
  };
}
