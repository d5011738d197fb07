import { describe, expect, it } from 'vitest';
import type { ParticleEmitterComponent } from '../shared/types';
import { clearParticleEmitter, createParticleEmitterState, stepParticleEmitter, type ParticleViewHooks } from './particleSimulation';
import { component } from './testing/sceneFixtures';

function emitter(overrides: Partial<ParticleEmitterComponent> = {}): ParticleEmitterComponent {
  return component({ type: 'ParticleEmitter', lifetime: { min: 100, max: 100 }, ...overrides }) as ParticleEmitterComponent;
}

function countingHooks() {
  const counts = { created: 0, destroyed: 0 };
  const hooks: ParticleViewHooks<number> = {
    create: () => ++counts.created,
    update: () => undefined,
    destroy: () => void counts.destroyed++,
  };
  return { counts, hooks };
}

const half = () => 0.5;

describe('particle spawning', () => {
  it('rate 10 at 60 frames per second spawns one particle every sixth frame', () => {
    const state = createParticleEmitterState<number>();
    const { counts, hooks } = countingHooks();
    const spawnFrames: number[] = [];
    for (let frame = 1; frame <= 36; frame += 1) {
      const before = counts.created;
      stepParticleEmitter(state, emitter({ rate: 10 }), { x: 0, y: 0 }, 1 / 60, half, hooks);
      if (counts.created > before) spawnFrames.push(frame);
    }
    // A floating-point sum of six times 1/6 lands just below 1, so the first spawn comes at
    // frame 6 or 7; the spacing after it is what the rate fixes.
    expect([6, 7]).toContain(spawnFrames[0]);
    expect(spawnFrames.length).toBeGreaterThanOrEqual(5);
    const gaps = spawnFrames.slice(1).map((f, i) => f - spawnFrames[i]);
    expect(gaps.every((gap) => gap === 6)).toBe(true);
  });

  it('turning emitting on spawns the burst once', () => {
    const state = createParticleEmitterState<number>();
    const { counts, hooks } = countingHooks();
    const config = emitter({ rate: 0, burstCount: 12 });
    stepParticleEmitter(state, config, { x: 0, y: 0 }, 1 / 60, half, hooks);
    stepParticleEmitter(state, config, { x: 0, y: 0 }, 1 / 60, half, hooks);
    expect(counts.created).toBe(12);
    stepParticleEmitter(state, { ...config, emitting: false }, { x: 0, y: 0 }, 1 / 60, half, hooks);
    stepParticleEmitter(state, config, { x: 0, y: 0 }, 1 / 60, half, hooks);
    expect(counts.created).toBe(24);
  });

  it('spawns nothing more at the cap until some die', () => {
    const state = createParticleEmitterState<number>();
    const { counts, hooks } = countingHooks();
    const config = emitter({ rate: 600, maxParticles: 5, lifetime: { min: 0.1, max: 0.1 } });
    stepParticleEmitter(state, config, { x: 0, y: 0 }, 1 / 60, half, hooks);
    stepParticleEmitter(state, config, { x: 0, y: 0 }, 1 / 60, half, hooks);
    expect(state.particles).toHaveLength(5);
    expect(counts.created).toBe(5);
    // After the lifetime passes they die, and new ones take their place.
    stepParticleEmitter(state, config, { x: 0, y: 0 }, 0.2, half, hooks);
    expect(counts.destroyed).toBe(5);
    stepParticleEmitter(state, config, { x: 0, y: 0 }, 1 / 60, half, hooks);
    expect(state.particles.length).toBeGreaterThan(0);
  });

  it('a delta of 0 freezes the particles and turning off resets the accumulator', () => {
    const state = createParticleEmitterState<number>();
    const { hooks } = countingHooks();
    const config = emitter({ rate: 30 });
    stepParticleEmitter(state, config, { x: 0, y: 0 }, 0.05, half, hooks);
    const positions = state.particles.map((p) => [p.x, p.y]);
    stepParticleEmitter(state, config, { x: 0, y: 0 }, 0, half, hooks);
    expect(state.particles.map((p) => [p.x, p.y])).toEqual(positions);
    stepParticleEmitter(state, { ...config, emitting: false }, { x: 0, y: 0 }, 0.02, half, hooks);
    expect(state.accumulator).toBe(0);
  });
});

describe('particle motion', () => {
  it('moves by velocity and gravity and interpolates scale, alpha and colour over its life', () => {
    const state = createParticleEmitterState<number>();
    const { hooks } = countingHooks();
    const config = emitter({
      rate: 0, burstCount: 1, direction: 0, spread: 0, speed: { min: 100, max: 100 }, gravity: { x: 0, y: 10 },
      lifetime: { min: 1, max: 1 }, startScale: 1, endScale: 0, startAlpha: 1, endAlpha: 0,
      startColor: '#ff0000', endColor: '#0000ff', rotationSpeed: { min: 90, max: 90 },
    });
    stepParticleEmitter(state, config, { x: 5, y: 5 }, 0.5, half, hooks);
    const [particle] = state.particles;
    expect(particle.vx).toBeCloseTo(100, 9);
    expect(particle.vy).toBeCloseTo(5, 9);
    expect(particle.x).toBeCloseTo(55, 9);
    expect(particle.y).toBeCloseTo(7.5, 9);
    expect(particle.rotation).toBeCloseTo(45, 9);
    expect(particle.scale).toBeCloseTo(0.5, 9);
    expect(particle.alpha).toBeCloseTo(0.5, 9);
    expect(particle.tint).toBe((128 << 16) | 128);
  });

  it('particles stay where they were spawned when the emitter moves', () => {
    const state = createParticleEmitterState<number>();
    const { hooks } = countingHooks();
    const config = emitter({ rate: 0, burstCount: 1, speed: { min: 0, max: 0 }, gravity: { x: 0, y: 0 } });
    stepParticleEmitter(state, config, { x: 10, y: 10 }, 0.01, half, hooks);
    stepParticleEmitter(state, config, { x: 900, y: 900 }, 0.01, half, hooks);
    expect(state.particles[0].x).toBe(10);
  });

  it.each([
    { shape: 'point' as const, random: 0.9, within: 0 },
    { shape: 'circle' as const, random: 0.9, within: 16 },
    { shape: 'box' as const, random: 0.99, within: Math.hypot(16, 16) },
  ])('spawn offsets of a $shape stay inside the shape', ({ shape, random, within }) => {
    const state = createParticleEmitterState<number>();
    const { hooks } = countingHooks();
    stepParticleEmitter(state, emitter({ shape, rate: 0, burstCount: 1, speed: { min: 0, max: 0 }, gravity: { x: 0, y: 0 } }), { x: 0, y: 0 }, 0, () => random, hooks);
    expect(Math.hypot(state.particles[0].x, state.particles[0].y)).toBeLessThanOrEqual(within + 1e-9);
  });

  it('clearing destroys every view', () => {
    const state = createParticleEmitterState<number>();
    const { counts, hooks } = countingHooks();
    stepParticleEmitter(state, emitter({ rate: 0, burstCount: 4 }), { x: 0, y: 0 }, 0.01, half, hooks);
    clearParticleEmitter(state, hooks);
    expect(counts.destroyed).toBe(4);
    expect(state.particles).toHaveLength(0);
  });
});
