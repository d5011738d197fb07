import { describe, expect, it } from 'vitest';
import { createBoxCollider2D, createCircleCollider2D } from '../../engine/components/colliders';
import type { CollisionEvent } from '../../shared/types';
import { inertPhysics, type PhysicsContactCallbacks, type RuntimeSystemFactories } from '../runtimeSystems';
import { compiledScript, entity, project, scene, scriptComponent, startHeadless } from '../testing/runtimeFixtures';
import { RuntimeGameContext } from '../core/RuntimeGameContext';
import { RuntimeSceneManager } from '../core/RuntimeSceneManager';
import { inertDialogueApi, inertInput, inertSystemFactories } from '../runtimeSystems';
import { ScriptSystem, scriptOwnerId } from './ScriptSystem';

const listener = `import { Script, Debug } from '@engine/runtime';
export default class Listener extends Script {
  start() { Debug.log('start'); }
  onCollisionEnter(event: any) { Debug.log('collision enter ' + event.otherEntityId); }
  onCollisionExit(event: any) { Debug.log('collision exit ' + event.otherEntityId); }
  onTriggerEnter(event: any) { Debug.log('trigger enter ' + event.otherEntityId); }
  onTriggerStay() { throw new Error('stay failed'); }
  onAnimationEvent(event: any) { Debug.log('animation ' + event.name); }
}`;

// A physics world that reports scripted contacts during its first step.
function contactPhysics(contacts: { phase: 'enter' | 'stay' | 'exit'; event: object }[]): Partial<RuntimeSystemFactories> {
  return {
    createPhysics: (callbacks: PhysicsContactCallbacks) => {
      let stepped = false;
      return {
        ...inertPhysics(),
        rebuild: () => {},
        step: () => {
          if (stepped) return;
          stepped = true;
          for (const { phase, event } of contacts) {
            if (phase === 'enter') callbacks.onCollisionEnter(event as CollisionEvent);
            if (phase === 'stay') callbacks.onCollisionStay?.(event as CollisionEvent);
            if (phase === 'exit') callbacks.onCollisionExit?.(event as CollisionEvent);
          }
        },
        setVelocity: () => {},
        getVelocity: () => ({ x: 0, y: 0 }),
        teleport: () => false,
        destroy: () => {},
      };
    },
  };
}

describe('physics and animation events', () => {
  it('delivers contacts as trigger or collision methods to the scripts of the event’s entity', async () => {
    const asset = await compiledScript('Listener.ts', listener);
    const hero = entity('Hero', [scriptComponent(asset.id), createBoxCollider2D()]);
    const bystander = entity('Bystander', [scriptComponent(asset.id)]);
    const contacts = [
      { phase: 'enter' as const, event: { entityId: hero.id, otherEntityId: 'wall', isTrigger: false } },
      { phase: 'enter' as const, event: { entityId: hero.id, otherEntityId: 'coin', isTrigger: true } },
      { phase: 'stay' as const, event: { entityId: hero.id, otherEntityId: 'coin', isTrigger: true } },
      { phase: 'exit' as const, event: { entityId: hero.id, otherEntityId: 'wall', isTrigger: false } },
    ];
    // The raw events go to the scripts as they are: this case is about which method receives them.
    const game = await startHeadless(project([scene('Main', [hero, bystander])], [asset]), {
      systems: contactPhysics(contacts),
      contactEvent: (raw) => raw,
    });
    game.frames.frame();
    expect(game.logs.filter((line) => line.location).map((line) => line.message)).toEqual([
      'start',
      'start',
      'collision enter wall',
      'trigger enter coin',
      'Hero.onTriggerStay(): stay failed',
      'collision exit wall',
    ]);
  });

  it('runs animator completion callbacks for active owners and reports their errors by animation name', async () => {
    const asset = await compiledScript('Anim.ts', listener);
    const hero = entity('Hero', [scriptComponent(asset.id)]);
    const game = project([scene('Main', [hero])], [asset]);
    const live = game.scenes[0];
    const logs: string[] = [];
    const host = new ScriptSystem({
      project: game,
      scene: live,
      physics: inertPhysics(),
      input: inertInput(),
      sceneManager: new RuntimeSceneManager(() => {}, () => live),
      game: new RuntimeGameContext(() => false, () => {}, () => {}),
      save: inertSystemFactories.createSave(game),
      dialogue: inertDialogueApi,
      audioMixer: inertSystemFactories.createAudioMixer(game, inertSystemFactories.createSave(game)),
      onStructureChanged: () => {},
      playAudio: () => {},
      log: (level, message) => logs.push(`${level}:${message}`),
    });
    host.start();
    const owner = scriptOwnerId(hero.id, (hero.components[1] as { id: string }).id);
    const ran: string[] = [];
    host.animationComplete(owner, () => ran.push('owned'), 'Run');
    host.animationComplete('entity_x/script_y', () => ran.push('stranger'), 'Run');
    host.animationComplete(owner, () => {
      throw new Error('done badly');
    }, 'Run');
    host.animationComplete(undefined, () => {
      throw new Error('no owner');
    }, 'Jump');
    host.animationEvent(hero.id, { name: 'step', frame: -1, normalizedTime: 0 });
    expect(ran).toEqual(['owned']);
    expect(logs).toEqual([
      'info:start',
      'error:Hero.onComplete(Run)(): done badly',
      'error:Animator.onComplete(Jump)(): no owner',
      'info:animation step',
    ]);
    hero.enabled = false;
    host.update(0.016);
    host.animationComplete(owner, () => ran.push('inactive'), 'Run');
    expect(ran).toEqual(['owned']);
    host.destroy();
  });

  it('builds an older-form contact from the first collider of each side, and nothing when a side has none', async () => {
    const asset = await compiledScript('Legacy.ts', listener);
    const hero = entity('Hero', [scriptComponent(asset.id), createCircleCollider2D(), createBoxCollider2D()]);
    const wall = entity('Wall', [createBoxCollider2D()]);
    const ghost = entity('Ghost');
    const game = project([scene('Main', [hero, wall, ghost])], [asset]);
    const live = game.scenes[0];
    const logs: string[] = [];
    const delivered: unknown[] = [];
    const host = new ScriptSystem({
      project: game,
      scene: live,
      physics: inertPhysics(),
      input: inertInput(),
      sceneManager: new RuntimeSceneManager(() => {}, () => live),
      game: new RuntimeGameContext(() => false, () => {}, () => {}),
      save: inertSystemFactories.createSave(game),
      dialogue: inertDialogueApi,
      audioMixer: inertSystemFactories.createAudioMixer(game, inertSystemFactories.createSave(game)),
      onStructureChanged: () => {},
      playAudio: () => {},
      log: (level, message) => logs.push(`${level}:${message}`),
      contactEvent: (raw) => {
        delivered.push(raw);
        return raw;
      },
    });
    host.start();
    const colliderIdOf = (owner: typeof hero, at: number) => (owner.components[at] as { id: string }).id;
    const cases = [
      { other: wall.id, trigger: true, expected: 'info:trigger enter ' + wall.id },
      { other: wall.id, trigger: false, expected: 'info:collision enter ' + wall.id },
      { other: ghost.id, trigger: false, expected: undefined },
    ];
    for (const { other, trigger, expected } of cases) {
      logs.length = 0;
      delivered.length = 0;
      host.collisionEnter(hero.id, other, trigger);
      expect(logs).toEqual(expected ? [expected] : []);
      expect(delivered).toEqual(
        expected
          ? [
              {
                entityId: hero.id,
                colliderId: colliderIdOf(hero, 2),
                otherEntityId: wall.id,
                otherColliderId: colliderIdOf(wall, 1),
                isTrigger: trigger,
                contacts: [],
                normal: { x: 0, y: 0 },
                relativeVelocity: { x: 0, y: 0 },
              },
            ]
          : [],
      );
    }
    host.destroy();
  });
});
