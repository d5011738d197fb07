// Small scene records for renderer tests. Components carry only the fields a
// test needs beyond the defaults given here.
import type { EngineComponent, EntityData, SceneData } from '../../shared/types';

type ComponentInput = Partial<EngineComponent> & { type: EngineComponent['type'] };

const DEFAULTS: Partial<Record<EngineComponent['type'], Record<string, unknown>>> = {
  Transform: { position: { x: 0, y: 0 }, rotation: 0, scale: { x: 1, y: 1 } },
  SpriteRenderer: {
    assetId: null, tint: '#ffffff', alpha: 1, hitFlash: 0, size: { x: 32, y: 32 }, anchor: { x: 0.5, y: 0.5 },
    sortingLayer: 0, flipX: false, flipY: false, nineSlice: false, nineSliceBorder: { left: 8, top: 8, right: 8, bottom: 8 }, cornerRadius: 0,
  },
  TextRenderer: {
    text: 'Text', fontFamily: 'Arial, sans-serif', fontAssetId: null, fontSize: 32, fontWeight: 'normal', fill: '#ffffff', align: 'left',
    wordWrap: false, wordWrapWidth: 420, lineHeight: 0, letterSpacing: 0, stroke: '#000000', strokeWidth: 0, alpha: 1, anchor: { x: 0.5, y: 0.5 }, sortingLayer: 100,
  },
  Camera2D: { zoom: 1, viewport: { x: 1280, y: 720 }, primary: true, followTargetId: null, followSmoothing: 8, bounds: { enabled: false, min: { x: -1000, y: -600 }, max: { x: 1000, y: 600 } } },
  ParticleEmitter: {
    assetId: null, emitting: true, rate: 20, burstCount: 0, maxParticles: 200, shape: 'point', shapeRadius: 16, shapeSize: { x: 32, y: 32 },
    lifetime: { min: 0.6, max: 1.2 }, speed: { min: 40, max: 90 }, direction: -90, spread: 30, gravity: { x: 0, y: 120 },
    startScale: 1, endScale: 0.2, startAlpha: 1, endAlpha: 0, startColor: '#ffffff', endColor: '#ffffff', rotationSpeed: { min: -30, max: 30 }, sortingLayer: 50,
  },
  Light2D: { shape: 'circle', source: { x: 0, y: 0 }, color: '#ffcf8a', intensity: 1, radius: 300, size: { x: 600, y: 600 }, falloff: 0.6, sortingLayer: 0 },
  ParallaxLayer: { scrollFactor: { x: 0.5, y: 0.5 } },
  Tilemap: { sortingLayer: 0, tileSize: { x: 32, y: 32 }, columns: 2, rows: 1, tilesetAssetId: null, tilesetColumns: 8, activeLayerId: 'base', layers: [] },
};

export function component(input: ComponentInput): EngineComponent {
  return { enabled: true, ...(DEFAULTS[input.type] ?? {}), ...input } as EngineComponent;
}

export function entity(id: string, components: ComponentInput[], overrides: Partial<EntityData> = {}): EntityData {
  const hasTransform = components.some((c) => c.type === 'Transform');
  const all = hasTransform ? components : [{ type: 'Transform' as const }, ...components];
  return { id, name: id, enabled: true, parentId: null, children: [], components: all.map(component), ...overrides };
}

export function scene(entities: EntityData[], settings?: SceneData['settings']): SceneData {
  for (const e of entities) e.children = entities.filter((c) => c.parentId === e.id).map((c) => c.id);
  return {
    schemaVersion: 1,
    id: 'scene_test',
    name: 'Test',
    entities,
    rootEntityIds: entities.filter((e) => !e.parentId).map((e) => e.id),
    ...(settings ? { settings } : {}),
  };
}
