// Animation inside a running game: the order of scripts and animation within a frame, events and
// completions reaching scripts, and sampled sprite frames in the scene handed to the renderer.
import { describe, expect, it } from 'vitest';
import { createAnimator, createSpriteRenderer } from '../../engine/components/factories';
import { marker, spriteClip } from '../../engine/animation/testing/clips';
import type { AnimatorController, SpriteRendererComponent } from '../../shared/types';
import { compiledScript, entity, project, scene, scriptComponent, startHeadless } from '../testing/runtimeFixtures';

const heroScript = `import { Script, Debug } from '@engine/runtime';
export default class Hero extends Script {
  frames = 0;
  start() {
    const animator = this.entity.getComponent('Animator') as any;
    animator.onComplete('Jump', () => { Debug.log('landed'); throw new Error('landing failed'); });
  }
  update() {
    this.frames += 1;
    const animator = this.entity.getComponent('Animator') as any;
    if (this.frames === 2) animator.setTrigger('Jump');
    Debug.log('update', this.frames, animator.currentState, animator.isPlaying);
  }
  onAnimationEvent(event: any) { Debug.log('event', event.name, event.frame); }
}`;

const run = spriteClip(2, 'loop', { id: 'animation_run', name: 'Run', fps: 90 });
const jump = spriteClip(3, 'once', { id: 'animation_jump', name: 'JumpClip', fps: 60, events: [marker('takeoff', 0), marker('apex', 0, { frameId: 'animation_frame_1' })] });
for (const frame of jump.frames ?? []) frame.spriteAssetId = `asset_jump_${frame.id.slice(-1)}`;

const controller: AnimatorController = {
  id: 'animator_controller_hero',
  name: 'Hero',
  defaultStateId: 'state_run',
  parameters: [{ id: 'param_jump', name: 'Jump', type: 'trigger', defaultValue: false }],
  states: [
    { id: 'state_run', name: 'Run', clipId: run.id, speed: 1, position: { x: 0, y: 0 } },
    { id: 'state_jump', name: 'Jump', clipId: jump.id, speed: 1, position: { x: 0, y: 0 } },
  ],
  transitions: [
    {
      id: 'transition_jump',
      fromStateId: 'state_run',
      toStateId: 'state_jump',
      hasExitTime: false,
      exitTime: 0,
      duration: 0,
      conditions: [{ id: 'c', parameterId: 'param_jump', operator: 'set', value: true }],
    },
  ],
};

async function heroGame() {
  const script = await compiledScript('Hero.ts', heroScript);
  const hero = entity('Hero', [createSpriteRenderer(null), { ...createAnimator(), controllerId: controller.id }, scriptComponent(script.id)]);
  const game = project([scene('Main', [hero])], [script]);
  game.animations = [run, jump];
  game.animatorControllers = [controller];
  return startHeadless(game);
}

describe('animation in a running game', () => {
  it('runs after the scripts of the same frame, sends markers and reports completion errors under the script', async () => {
    const game = await heroGame();
    game.frames.frames(5);
    expect(game.messages().filter((line) => !line.startsWith('Scene'))).toEqual([
      'update 1 Run true',
      // The trigger set in this update switches state in the animation step right after it.
      'update 2 Run true',
      'event takeoff 0',
      'update 3 Jump true',
      'event apex 1',
      'update 4 Jump true',
      'landed',
      'Hero.onComplete(Jump)(): landing failed',
      'update 5 Jump false',
    ]);
    expect(game.logs.find((line) => line.message.includes('landing failed'))?.level).toBe('error');
  });

  it('hands the renderer each frame the sprite asset the clip samples', async () => {
    const game = await heroGame();
    const spriteAsset = () => {
      const drawn = game.drawn[game.drawn.length - 1].scene;
      return (drawn.entities[0].components.find((c) => c.type === 'SpriteRenderer') as SpriteRendererComponent).assetId;
    };
    expect(spriteAsset()).toBe('asset_frame_0');
    game.frames.frame();
    expect(spriteAsset()).toBe('asset_frame_1');
    game.frames.frames(3);
    expect(spriteAsset()).toBe('asset_jump_2');
  });

  it('pausing the game holds the clip where it is', async () => {
    const game = await heroGame();
    game.runtime.pause();
    game.frames.frames(3);
    game.runtime.resume();
    game.frames.frame();
    expect(game.messages().filter((line) => line.startsWith('update'))).toEqual(['update 1 Run true']);
  });
});
