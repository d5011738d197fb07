import { describe, expect, it } from 'vitest';
import { entitiesInDrawOrder, ownParticleSortingLayer, resolveParticleSortingLayers } from './drawOrder';
import type { ParticleEmitterComponent } from '../shared/types';
import { sceneRenderObjectKeys } from './renderObjectKeys';
import { entity, scene } from './testing/sceneFixtures';

describe('draw order', () => {
  it('orders entities by their largest sorting layer and keeps scene order among equals', () => {
    const s = scene([
      entity('high', [{ type: 'SpriteRenderer', sortingLayer: 2 }]),
      entity('low-a', [{ type: 'SpriteRenderer', sortingLayer: 1 }]),
      entity('low-b', [{ type: 'SpriteRenderer', sortingLayer: 1 }]),
      entity('text', [{ type: 'SpriteRenderer', sortingLayer: 0 }, { type: 'TextRenderer', sortingLayer: 5 }]),
      entity('off', [{ type: 'SpriteRenderer', sortingLayer: 9 }], { enabled: false }),
    ]);
    expect(entitiesInDrawOrder(s).map((e) => e.id)).toEqual(['low-a', 'low-b', 'high', 'text']);
  });

  it('an emitter under a sprite draws in that sprite\'s layer, otherwise in its own', () => {
    const s = scene([
      entity('ship', [{ type: 'SpriteRenderer', sortingLayer: 7 }]),
      entity('exhaust', [{ type: 'ParticleEmitter', sortingLayer: 50 }], { parentId: 'ship' }),
      entity('loose', [{ type: 'ParticleEmitter', sortingLayer: 3 }]),
      entity('hidden', [{ type: 'SpriteRenderer', sortingLayer: 20 }], { enabled: false }),
      entity('under-hidden', [{ type: 'ParticleEmitter', sortingLayer: 4 }], { parentId: 'hidden' }),
      entity('loop-a', [{ type: 'ParticleEmitter', sortingLayer: 11 }], { parentId: 'loop-b' }),
      entity('loop-b', [], { parentId: 'loop-a' }),
    ]);
    const layers = resolveParticleSortingLayers(s);
    expect(Object.fromEntries(layers)).toEqual({ exhaust: 7, loose: 3, 'under-hidden': 4, 'loop-a': 11 });
  });
});

describe('render object keys', () => {
  it('lists one key per drawn component of enabled entities with an enabled transform', () => {
    const s = scene([
      entity('hero', [{ type: 'SpriteRenderer' }, { type: 'TextRenderer' }, { type: 'Light2D' }]),
      entity('fx', [{ type: 'ParticleEmitter' }, { type: 'SpriteRenderer', enabled: false }]),
      entity('ground', [{ type: 'Tilemap' }]),
      entity('off', [{ type: 'SpriteRenderer' }], { enabled: false }),
      entity('no-transform', [{ type: 'Transform', enabled: false }, { type: 'SpriteRenderer' }]),
      entity('button', [{ type: 'SpriteRenderer' }, { type: 'TextRenderer' }, { type: 'Light2D' }]),
    ]);
    expect([...sceneRenderObjectKeys(s, new Set(['button']))].sort()).toEqual(
      ['button:light', 'fx:particle', 'ground:tilemap', 'hero:light', 'hero:sprite', 'hero:text'].sort(),
    );
  });
});

describe('top-level emitter layer', () => {
  // The per-frame patch reads a top-level emitter's layer directly instead of walking ancestors.
  it.each([
    { sortingLayer: 3, expected: 3 },
    { sortingLayer: -2.5, expected: -2.5 },
    { sortingLayer: Number.NaN, expected: 0 },
    { sortingLayer: Number.POSITIVE_INFINITY, expected: 0 },
    { sortingLayer: undefined, expected: 0 },
  ])('sorting layer $sortingLayer draws in layer $expected, as the ancestor walk says', ({ sortingLayer, expected }) => {
    const s = scene([entity('sparks', [{ type: 'ParticleEmitter', sortingLayer } as { type: 'ParticleEmitter' }])]);
    const emitter = s.entities[0].components.find((c) => c.type === 'ParticleEmitter') as ParticleEmitterComponent;
    expect(ownParticleSortingLayer(emitter)).toBe(expected);
    expect(resolveParticleSortingLayers(s).get('sparks')).toBe(expected);
  });
});
