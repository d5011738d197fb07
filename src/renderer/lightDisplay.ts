// A 2D light: an additive sprite with the gradient texture of its buckets.
import { Sprite, type Texture } from 'pixi.js';
import type { Light2DComponent, Vector2 } from '../shared/types';
import type { WorldTransform } from '../shared/utils/transforms';
import { lightFalloffBucket, lightSize, lightSourceBucket } from './lights';
import { DEG_TO_RAD, type RenderObject } from './renderObject';

export interface LightDisplay {
  sprite: Sprite;
  object: RenderObject;
  shape: Light2DComponent['shape'];
  falloffBucket: number;
  sourceKey: string;
  sortingLayer: number;
  tint: string;
}

export interface LightBuckets {
  falloffBucket: number;
  source: Vector2;
  sourceKey: string;
}

export function lightBuckets(component: Light2DComponent): LightBuckets {
  const falloffBucket = lightFalloffBucket(component.falloff);
  const source = lightSourceBucket(component.shape, component.source);
  return { falloffBucket, source, sourceKey: `${source.x}:${source.y}` };
}

export function createLightDisplay(entityId: string, component: Light2DComponent, buckets: LightBuckets, texture: Texture): LightDisplay {
  const sprite = new Sprite({ texture, label: `${entityId}:light` });
  sprite.anchor.set(0.5, 0.5);
  sprite.blendMode = 'add';
  const size = lightSize(component);
  return {
    sprite,
    shape: component.shape,
    falloffBucket: buckets.falloffBucket,
    sourceKey: buckets.sourceKey,
    sortingLayer: component.sortingLayer,
    tint: '',
    object: {
      entityId, kind: 'light', origin: 'center', anchor: { x: 0.5, y: 0.5 }, position: { x: 0, y: 0 }, width: size.width, height: size.height,
      rotation: 0, sortingLayer: component.sortingLayer, falloffBucket: buckets.falloffBucket, lightShape: component.shape, lightSource: buckets.source,
    },
  };
}

/** Whether the display's texture still fits the light: shape, falloff and source buckets. */
export function lightDisplayMatches(display: LightDisplay, component: Light2DComponent): boolean {
  const { falloffBucket, sourceKey } = lightBuckets(component);
  return falloffBucket === display.falloffBucket && component.shape === display.shape && sourceKey === display.sourceKey;
}

export function applyLightDisplay(display: LightDisplay, component: Light2DComponent, world: WorldTransform, position: Vector2): void {
  const { sprite } = display;
  sprite.position.set(position.x, position.y);
  sprite.rotation = world.rotation * DEG_TO_RAD;
  if (display.tint !== component.color) {
    sprite.tint = component.color;
    display.tint = component.color;
  }
  // Intensities above 1 overexpose; lights are never negative.
  sprite.alpha = Math.max(0, Number.isFinite(component.intensity) ? component.intensity : 0);
  const size = lightSize(component);
  sprite.setSize(size.width, size.height);
  sprite.zIndex = component.sortingLayer;
  display.object.position.x = position.x;
  display.object.position.y = position.y;
  display.object.rotation = sprite.rotation;
  display.object.width = size.width;
  display.object.height = size.height;
}
