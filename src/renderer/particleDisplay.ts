// A particle emitter's display: a container of particle sprites in world space.
import { Container, Sprite, Texture } from 'pixi.js';
import type { ParticleEmitterComponent, Vector2 } from '../shared/types';
import { createParticleEmitterState, stepParticleEmitter, type Particle, type ParticleEmitterState, type ParticleViewHooks } from './particleSimulation';
import { DEG_TO_RAD, type RenderObject } from './renderObject';

/** Particles without a texture are small white squares. */
const PLAIN_PARTICLE_SIZE = 8;

export interface ParticleDisplay {
  container: Container;
  object: RenderObject;
  state: ParticleEmitterState<Sprite>;
  texture: Texture;
  layer: number;
  hooks: ParticleViewHooks<Sprite>;
}

type ParticlePose = Pick<Particle<unknown>, 'x' | 'y' | 'rotation' | 'scale' | 'alpha' | 'tint'>;

function viewHooks(container: Container, texture: Texture): ParticleViewHooks<Sprite> {
  const base = texture === Texture.WHITE ? PLAIN_PARTICLE_SIZE / Math.max(1, texture.orig.width) : 1;
  const place = (sprite: Sprite, particle: ParticlePose) => {
    sprite.position.set(particle.x, particle.y);
    sprite.rotation = particle.rotation * DEG_TO_RAD;
    sprite.scale.set(particle.scale * base);
    sprite.alpha = particle.alpha;
    sprite.tint = particle.tint;
  };
  return {
    create: (particle) => {
      const sprite = new Sprite(texture);
      sprite.anchor.set(0.5, 0.5);
      place(sprite, particle);
      container.addChild(sprite);
      return sprite;
    },
    update: (particle) => place(particle.view, particle),
    destroy: (sprite) => sprite.destroy(),
  };
}

export function createParticleDisplay(entityId: string, component: ParticleEmitterComponent, layer: number, position: Vector2, texture: Texture): ParticleDisplay {
  const container = new Container({ label: `${entityId}:particles`, zIndex: layer });
  return {
    container,
    state: createParticleEmitterState(),
    texture,
    layer,
    hooks: viewHooks(container, texture),
    object: { entityId, kind: 'particle', origin: 'center', assetId: component.assetId, position: { ...position }, width: 32, height: 32, rotation: 0, sortingLayer: layer },
  };
}

export function stepParticleDisplay(display: ParticleDisplay, component: ParticleEmitterComponent, position: Vector2, deltaSeconds: number): void {
  stepParticleEmitter(display.state, component, position, deltaSeconds, Math.random, display.hooks);
  display.object.position.x = position.x;
  display.object.position.y = position.y;
}
