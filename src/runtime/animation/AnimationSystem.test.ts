import { describe, expect, it } from 'vitest';
import { createAnimator, createSpriteRenderer } from '../../engine/components/factories';
import { marker, propertyClip, spriteClip } from '../../engine/animation/testing/clips';
import type {
  AnimationClip,
  AnimatorComponent,
  AnimatorController,
  AnimatorParameter,
  AnimatorTransition,
  EntityData,
  SpriteRendererComponent,
} from '../../shared/types';
import { entity, project, scene } from '../testing/runtimeFixtures';
import { AnimationSystem } from './AnimationSystem';
import type { AnimationEvent } from './animationTypes';

const idle = propertyClip(1, 'loop', { id: 'animation_idle', name: 'Idle' });
const run = propertyClip(1, 'loop', { id: 'animation_run', name: 'Run' });
const jump = spriteClip(4, 'once', { id: 'animation_jump', name: 'JumpClip' });

function parameter(name: string, type: AnimatorParameter['type'], defaultValue: boolean | number): AnimatorParameter {
  return { id: `param_${name}`, name, type, defaultValue };
}

function transition(id: string, from: string | null, to: string, fields: Partial<AnimatorTransition> = {}): AnimatorTransition {
  return { id, fromStateId: from, toStateId: to, hasExitTime: false, exitTime: 0, duration: 0, conditions: [], ...fields };
}

function controller(transitions: AnimatorTransition[], parameters: AnimatorParameter[] = []): AnimatorController {
  return {
    id: 'animator_controller_hero',
    name: 'Hero',
    defaultStateId: 'state_idle',
    parameters,
    states: [
      { id: 'state_idle', name: 'Idle', clipId: idle.id, speed: 1, position: { x: 0, y: 0 } },
      { id: 'state_run', name: 'Running', clipId: run.id, speed: 2, position: { x: 0, y: 0 } },
      { id: 'state_jump', name: 'Jump', clipId: jump.id, speed: 1, position: { x: 0, y: 0 } },
    ],
    transitions,
  };
}

interface Setup {
  controller?: AnimatorController;
  animator?: Partial<AnimatorComponent>;
  clips?: AnimationClip[];
}

function build(setup: Setup = {}) {
  const animator: AnimatorComponent = { ...createAnimator(), controllerId: setup.controller ? setup.controller.id : null, ...setup.animator };
  const hero = entity('Hero', [createSpriteRenderer('asset_start'), animator]);
  const game = project([scene('Main', [hero])]);
  game.animations = setup.clips ?? [idle, run, jump];
  game.animatorControllers = setup.controller ? [setup.controller] : [];
  const events: AnimationEvent[] = [];
  const system = new AnimationSystem(game, game.scenes[0], { onAnimationEvent: (_id, event) => events.push(event) });
  const steps = (count: number, delta = 0.1) => {
    for (let i = 0; i < count; i += 1) system.update(delta);
  };
  return { system, hero, scene: game.scenes[0], animator, events, steps, snap: () => system.snapshot(hero.id)! };
}

const spriteOf = (hero: EntityData) => hero.components.find((c) => c.type === 'SpriteRenderer') as SpriteRendererComponent;

describe('animator transitions', () => {
  it('an exit time of 1 on a looping state waits for the first full loop', () => {
    const { snap, steps } = build({ controller: controller([transition('to_run', 'state_idle', 'state_run', { hasExitTime: true, exitTime: 1 })]) });
    // Steps of 1/8 s add up exactly, so the loop ends on the eighth step.
    steps(8, 0.125);
    expect(snap().currentState).toBe('Idle');
    steps(1, 0.125);
    expect(snap()).toMatchObject({ currentState: 'Running', currentAnimation: 'Run', normalizedTime: 0.25 });
  });

  it('an exit time of 0.5 lets the transition fire once its condition turns true after half a loop', () => {
    const speed = parameter('Speed', 'float', 0);
    const { system, hero, snap, steps } = build({
      controller: controller(
        [transition('to_run', 'state_idle', 'state_run', { hasExitTime: true, exitTime: 0.5, conditions: [{ id: 'c', parameterId: speed.id, operator: 'greater', value: 0.1 }] })],
        [speed],
      ),
    });
    steps(7);
    expect(snap().currentState).toBe('Idle');
    system.setFloat(hero.id, 'Speed', 1);
    steps(1);
    expect(snap().currentState).toBe('Running');
  });

  it('an Any State transition on a trigger with a duration disarms the trigger at once and switches after the duration, once', () => {
    const jumpTrigger = parameter('Jump', 'trigger', false);
    const { system, hero, snap, steps } = build({
      controller: controller(
        [transition('any_jump', null, 'state_jump', { duration: 0.2, conditions: [{ id: 'c', parameterId: jumpTrigger.id, operator: 'set', value: true }] })],
        [jumpTrigger],
      ),
    });
    steps(1);
    system.setTrigger(hero.id, 'Jump');
    expect(snap().parameters).toEqual({ Jump: true });
    steps(1);
    expect(snap()).toMatchObject({ currentState: 'Idle', activeTransitionId: 'any_jump', parameters: { Jump: false } });
    steps(1);
    expect(snap().currentState).toBe('Idle');
    steps(1);
    expect(snap()).toMatchObject({ currentState: 'Jump', activeTransitionId: null });
    const entered = snap().normalizedTime;
    steps(1);
    expect(snap().currentState).toBe('Jump');
    expect(snap().normalizedTime).toBeGreaterThan(entered);
  });

  it.each([
    ['equals', 2, 2, true],
    ['equals', 2, true, false],
    ['not-equals', 2, 3, true],
    ['greater', 2, 1, true],
    ['less', 2, 1, false],
    ['greater-or-equal', 2, 2, true],
    ['less-or-equal', 2, 3, true],
    ['set', 0, true, false],
    ['set', 4, true, true],
  ] as const)('an integer at %s %s against %s passes: %s', (operator, current, value, passes) => {
    const count = parameter('Count', 'integer', 0);
    const { system, hero, snap, steps } = build({
      controller: controller([transition('t', 'state_idle', 'state_run', { conditions: [{ id: 'c', parameterId: count.id, operator, value }] })], [count]),
    });
    system.setInteger(hero.id, 'Count', current);
    steps(1);
    expect(snap().currentState).toBe(passes ? 'Running' : 'Idle');
  });

  it('a condition naming a missing parameter fails; a transition to the current state is dropped', () => {
    const { snap, steps } = build({
      controller: controller([
        transition('ghost', null, 'state_run', { conditions: [{ id: 'c', parameterId: 'param_gone', operator: 'set', value: true }] }),
        transition('self', null, 'state_idle'),
      ]),
    });
    steps(3);
    expect(snap()).toMatchObject({ currentState: 'Idle', activeTransitionId: null });
  });
});

describe('parameters', () => {
  it('are found by type: integers truncate, other types read their defaults, setting across types does nothing', () => {
    const { system, hero } = build({
      controller: controller([], [parameter('Count', 'integer', 0), parameter('Grounded', 'bool', true), parameter('Speed', 'float', 0.5)]),
    });
    system.setInteger(hero.id, 'Count', 2.7);
    expect(system.getInteger(hero.id, 'Count')).toBe(2);
    expect(system.getFloat(hero.id, 'Count')).toBe(0);
    system.setFloat(hero.id, 'Count', 9);
    expect(system.getInteger(hero.id, 'Count')).toBe(2);
    expect(system.getBool(hero.id, 'Grounded')).toBe(true);
    expect(system.getFloat(hero.id, 'param_Speed')).toBe(0.5);
    expect(system.getBool(hero.id, 'Missing')).toBe(false);
    expect(system.snapshot(hero.id)?.parameters).toEqual({ Count: 2, Grounded: true, Speed: 0.5 });
  });
});

describe('playback control', () => {
  it('playing the animation that plays does not restart it; stop rewinds and resume continues from 0', () => {
    const { system, hero, snap, steps } = build({ controller: controller([]) });
    system.play(hero.id, 'Running');
    steps(2);
    system.play(hero.id, 'Running');
    expect(snap()).toMatchObject({ currentState: 'Running', normalizedTime: expect.closeTo(0.4, 9) });
    system.stop(hero.id);
    steps(2);
    expect(snap()).toMatchObject({ currentState: 'Running', playing: false, normalizedTime: 0 });
    system.resume(hero.id);
    steps(1);
    expect(snap()).toMatchObject({ playing: true, normalizedTime: expect.closeTo(0.2, 9) });
  });

  it('plays a clip by id or by a name the Animator lists, and ignores unknown names', () => {
    const { system, hero, snap } = build({ animator: { clipIds: [run.id], defaultClipId: idle.id } });
    system.play(hero.id, 'JumpClip');
    expect(snap().currentAnimation).toBe('Idle');
    system.play(hero.id, 'Run');
    expect(snap()).toMatchObject({ currentAnimation: 'Run', currentStateId: null });
    system.play(hero.id, jump.id);
    expect(snap().currentAnimation).toBe('JumpClip');
    expect(system.hasAnimation(hero.id, 'Run')).toBe(true);
    expect(system.hasAnimation(hero.id, 'JumpClip')).toBe(false);
  });

  it('a "once" sprite clip ends on its last frame after 1/3 s, stops and completes once', () => {
    const { system, hero, snap, steps } = build({ animator: { defaultClipId: jump.id } });
    const calls: string[] = [];
    system.onComplete(hero.id, 'JumpClip', () => calls.push('by name'));
    const unsubscribe = system.onComplete(hero.id, jump.id, () => calls.push('by id'));
    system.onComplete(hero.id, 'JumpClip', () => calls.push('owned'), 'owner_1');
    system.removeOwner('owner_1');
    steps(3);
    expect(snap()).toMatchObject({ playing: true, frame: 3 });
    steps(1);
    expect(snap()).toMatchObject({ playing: false, frame: 3, normalizedTime: expect.closeTo(0.4 / (4 / 12), 9) });
    expect(spriteOf(hero).assetId).toBe('asset_frame_3');
    unsubscribe();
    steps(5);
    expect(calls).toEqual(['by name', 'by id']);
  });

  it('sends markers in order, a marker at 0 once at the first update, and scales time by the Animator, clip and state speeds', () => {
    const clip = propertyClip(1, 'loop', { id: 'animation_walk', name: 'Walk', speed: 0.5, events: [marker('start', 0), marker('mid', 0.5)] });
    const { events, steps, snap } = build({ clips: [clip], animator: { defaultClipId: clip.id, speed: 2 } });
    steps(1, 0.4);
    expect(events.map((e) => e.name)).toEqual(['start']);
    steps(1, 0.4);
    expect(events.map((e) => e.name)).toEqual(['start', 'mid']);
    steps(1, 0.4);
    expect(events.map((e) => e.name)).toEqual(['start', 'mid', 'start']);
    expect(snap().normalizedTime).toBeCloseTo(1.2, 9);
  });

  it('an Animator without autoplay shows its clip at time 0 and waits', () => {
    const clip = spriteClip(3, 'loop', { id: 'animation_blink', name: 'Blink' });
    const { hero, snap, steps } = build({ clips: [clip], animator: { defaultClipId: clip.id, autoplay: false } });
    expect(spriteOf(hero).assetId).toBe('asset_frame_0');
    steps(5);
    expect(snap()).toMatchObject({ playing: false, frame: 0 });
  });
});

describe('synchronising with the scene', () => {
  it('drops the state of a disabled Animator and starts over when it is enabled again', () => {
    const { system, hero, animator, snap, steps } = build({ controller: controller([]) });
    system.play(hero.id, 'Running');
    steps(1);
    animator.enabled = false;
    steps(1);
    expect(system.snapshots()).toEqual({});
    animator.enabled = true;
    steps(1);
    expect(snap()).toMatchObject({ currentState: 'Idle', normalizedTime: expect.closeTo(0.1, 9) });
  });

  it('an entity added to the scene is animated from its next update', () => {
    const { system, scene: played, steps } = build();
    const clip = jump;
    const added = entity('Added', [createSpriteRenderer(null), { ...createAnimator(), defaultClipId: clip.id }]);
    played.entities.push(added);
    steps(1);
    expect(spriteOf(added).assetId).toBe('asset_frame_1');
    expect(Object.keys(system.snapshots())).toContain(added.id);
  });
});
