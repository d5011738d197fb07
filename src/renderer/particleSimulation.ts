// Particle spawning and motion, kept apart from the display so it can be run
// and checked without a GPU. Particles live in world space: moving the emitter
// does not move particles already spawned.
import type { ParticleEmitterComponent, Vector2 } from '../shared/types';
import { channelsToColor, colorChannels, parseHexColor, type RgbChannels } from './color';

export interface Particle<View> {
  view: View;
  x: number;
  y: number;
  vx: number;
  vy: number;
  life: number;
  maxLife: number;
  /** Degrees. */
  rotation: number;
  /** Degrees per second. */
  rotationSpeed: number;
  startScale: number;
  endScale: number;
  startAlpha: number;
  endAlpha: number;
  startColor: RgbChannels;
  endColor: RgbChannels;
  scale: number;
  alpha: number;
  tint: number;
}

export interface ParticleEmitterState<View> {
  particles: Particle<View>[];
  accumulator: number;
  wasEmitting: boolean;
}

/** What the display side does when a particle appears, changes or goes. */
export interface ParticleViewHooks<View> {
  create(particle: Omit<Particle<View>, 'view'>): View;
  update(particle: Particle<View>): void;
  destroy(view: View): void;
}

export function createParticleEmitterState<View>(): ParticleEmitterState<View> {
  return { particles: [], accumulator: 0, wasEmitting: false };
}

function num(value: unknown, fallback: number): number {
  return typeof value === 'number' && Number.isFinite(value) ? value : fallback;
}

function uniform(random: () => number, range: { min: number; max: number } | undefined, fallbackMin: number, fallbackMax: number): number {
  const min = num(range?.min, fallbackMin);
  const max = num(range?.max, fallbackMax);
  return min + (max - min) * random();
}

function spawnOffset(emitter: ParticleEmitterComponent, random: () => number): Vector2 {
  switch (emitter.shape) {
    case 'circle': {
      const angle = random() * Math.PI * 2;
      const distance = random() * Math.max(0, num(emitter.shapeRadius, 0));
      return { x: Math.cos(angle) * distance, y: Math.sin(angle) * distance };
    }
    case 'box':
      return {
        x: (random() - 0.5) * Math.max(0, num(emitter.shapeSize?.x, 0)),
        y: (random() - 0.5) * Math.max(0, num(emitter.shapeSize?.y, 0)),
      };
    case 'point':
      return { x: 0, y: 0 };
    default: {
      const unknownShape: never = emitter.shape;
      void unknownShape;
      return { x: 0, y: 0 };
    }
  }
}

function spawnParticle<View>(
  state: ParticleEmitterState<View>,
  emitter: ParticleEmitterComponent,
  origin: Vector2,
  random: () => number,
  hooks: ParticleViewHooks<View>,
): void {
  const offset = spawnOffset(emitter, random);
  const directionDegrees = num(emitter.direction, 0) + (random() - 0.5) * num(emitter.spread, 0);
  const speed = uniform(random, emitter.speed, 0, 0);
  const radians = (directionDegrees * Math.PI) / 180;
  const life = Math.max(0.0001, uniform(random, emitter.lifetime, 1, 1));
  const startColor = colorChannels(parseHexColor(emitter.startColor));
  const endColor = colorChannels(parseHexColor(emitter.endColor));
  const startScale = num(emitter.startScale, 1);
  const startAlpha = num(emitter.startAlpha, 1);
  const data = {
    x: origin.x + offset.x,
    y: origin.y + offset.y,
    vx: Math.cos(radians) * speed,
    vy: Math.sin(radians) * speed,
    life,
    maxLife: life,
    rotation: 0,
    rotationSpeed: uniform(random, emitter.rotationSpeed, 0, 0),
    startScale,
    endScale: num(emitter.endScale, startScale),
    startAlpha,
    endAlpha: num(emitter.endAlpha, startAlpha),
    startColor,
    endColor,
    scale: startScale,
    alpha: startAlpha,
    tint: channelsToColor(startColor),
  };
  state.particles.push({ ...data, view: hooks.create(data) });
}

function maxParticles(emitter: ParticleEmitterComponent): number {
  return Math.max(1, Math.floor(num(emitter.maxParticles, 1)));
}

/** One update of an emitter at drawing position `origin`: spawn, then age and move every live particle. */
export function stepParticleEmitter<View>(
  state: ParticleEmitterState<View>,
  emitter: ParticleEmitterComponent,
  origin: Vector2,
  deltaSeconds: number,
  random: () => number,
  hooks: ParticleViewHooks<View>,
): void {
  const dt = Math.max(0, num(deltaSeconds, 0));
  const cap = maxParticles(emitter);
  if (emitter.emitting) {
    if (!state.wasEmitting) {
      const burst = Math.max(0, Math.floor(num(emitter.burstCount, 0)));
      for (let i = 0; i < burst && state.particles.length < cap; i += 1) spawnParticle(state, emitter, origin, random, hooks);
    }
    state.wasEmitting = true;
    state.accumulator += dt * Math.max(0, num(emitter.rate, 0));
    while (state.accumulator >= 1 && state.particles.length < cap) {
      spawnParticle(state, emitter, origin, random, hooks);
      state.accumulator -= 1;
    }
  } else {
    state.wasEmitting = false;
    state.accumulator = 0;
  }
  const gravityX = num(emitter.gravity?.x, 0);
  const gravityY = num(emitter.gravity?.y, 0);
  for (let index = state.particles.length - 1; index >= 0; index -= 1) {
    const particle = state.particles[index];
    particle.life -= dt;
    if (particle.life <= 0) {
      hooks.destroy(particle.view);
      state.particles.splice(index, 1);
      continue;
    }
    particle.vx += gravityX * dt;
    particle.vy += gravityY * dt;
    particle.x += particle.vx * dt;
    particle.y += particle.vy * dt;
    particle.rotation += particle.rotationSpeed * dt;
    const f = 1 - particle.life / particle.maxLife;
    particle.scale = particle.startScale + (particle.endScale - particle.startScale) * f;
    particle.alpha = particle.startAlpha + (particle.endAlpha - particle.startAlpha) * f;
    particle.tint = channelsToColor({
      r: Math.round(particle.startColor.r + (particle.endColor.r - particle.startColor.r) * f),
      g: Math.round(particle.startColor.g + (particle.endColor.g - particle.startColor.g) * f),
      b: Math.round(particle.startColor.b + (particle.endColor.b - particle.startColor.b) * f),
    });
    hooks.update(particle);
  }
}

/** Removes every particle (leaving play, or the emitter's display going away). */
export function clearParticleEmitter<View>(state: ParticleEmitterState<View>, hooks: Pick<ParticleViewHooks<View>, 'destroy'>): void {
  for (const particle of state.particles) hooks.destroy(particle.view);
  state.particles = [];
  state.accumulator = 0;
  state.wasEmitting = false;
}
