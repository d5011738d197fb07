import { describe, expect, it } from 'vitest';
import { createAnchor, createRigidbody2D, createUIButton, createUICanvas, vec } from '../../engine/components/factories';
import type { EntityData } from '../../shared/types';
import { createGameInput } from '../input/gameInput';
import { Script } from '../scripting/Script';
import { box, placed, positionOf, staticBox } from '../testing/physicsFixtures';
import { attach, project, scene, scriptComponent, startHeadless, type HeadlessGame } from '../testing/runtimeFixtures';

// The built-in controllers played with real physics and real keyboard events (on a stand-in for
// the page's window).
function keyEvent(type: string, code: string): Event {
  const event = new Event(type, { cancelable: true });
  Object.defineProperty(event, 'code', { value: code });
  return event;
}

interface Played {
  game: HeadlessGame;
  press(code: string): void;
  release(code: string): void;
  step(frames: number): void;
  at(): { x: number; y: number };
}

async function playController(entities: EntityData[], builtins: Record<string, new () => Script> = {}): Promise<Played> {
  const keys = new EventTarget();
  const game = project([scene('Main', entities)]);
  const headless = await startHeadless(game, {
    builtinScripts: builtins,
    systems: { createInput: (played) => createGameInput(played, { window: keys, gamepads: () => [] }) },
  });
  headless.runtime.input.attach(new EventTarget());
  return {
    game: headless,
    press: (code) => keys.dispatchEvent(keyEvent('keydown', code)),
    release: (code) => keys.dispatchEvent(keyEvent('keyup', code)),
    step: (frames) => {
      for (let i = 0; i < frames; i += 1) headless.frames.frame();
    },
    at: () => positionOf(headless, 'Player'),
  };
}

const player = (script: string, extra: EntityData['components'] = []) =>
  placed('Player', { x: 0, y: 160 }, [createRigidbody2D('dynamic'), box({ x: 32, y: 32 }), scriptComponent(script), ...extra]);
const ground = () => staticBox('Ground', { x: 0, y: 225 }, { x: 2000, y: 50 }, { layer: 'Ground' });

describe('platformer controller on real contacts', () => {
  it('runs with the keys, jumps from the ground and not again in the air', async () => {
    const played = await playController([player('builtin:platformer-controller'), ground()]);
    played.step(60);
    const landed = played.at();
    expect(landed.y).toBeGreaterThan(183);
    played.press('KeyD');
    played.step(30);
    // 5 px per step to the right.
    expect(played.at().x - landed.x).toBeGreaterThan(140);
    played.release('KeyD');
    played.press('Space');
    played.step(1);
    played.release('Space');
    played.step(10);
    const rising = played.at().y;
    expect(rising).toBeLessThan(landed.y - 50);
    played.press('Space');
    played.step(1);
    played.release('Space');
    played.step(3);
    // A second press in the air does not push the player up again.
    expect(played.at().y).toBeGreaterThan(rising - 30);
    played.step(120);
    expect(played.at().y).toBeCloseTo(landed.y, 0);
    played.game.runtime.stop();
  });

  it('a structure change while standing gives no jump after walking off a ledge', async () => {
    // Spawns a coin far away in frame 65, while the player stands on a ledge 100 px wide.
    class Spawner extends Script {
      frames = 0;
      override update(): void {
        this.frames += 1;
        if (this.frames === 65) this.instantiate(placed('Coin', { x: 900, y: 0 }, [box({ x: 8, y: 8 }, { isTrigger: true })]));
      }
    }
    const ledge = staticBox('Ledge', { x: 0, y: 225 }, { x: 100, y: 50 }, { layer: 'Ground' });
    const played = await playController([player('builtin:platformer-controller', [scriptComponent('test:spawner')]), ledge], {
      'test:spawner': Spawner,
    });
    played.step(70);
    expect(played.game.runtime.getScene().entities.some((candidate) => candidate.name.startsWith('Coin'))).toBe(true);
    played.press('KeyD');
    played.step(25);
    played.release('KeyD');
    const falling = played.at().y;
    expect(falling).toBeGreaterThan(190);
    played.press('Space');
    played.step(1);
    played.release('Space');
    played.step(3);
    expect(played.at().y).toBeGreaterThan(falling + 5);
    played.game.runtime.stop();
  });
});

describe('one key for gameplay and UI', () => {
  it('Space that clicks a UI button does not also jump in that frame; without buttons it jumps', async () => {
    const clicks: string[] = [];
    class ClickCounter extends Script {
      override start(): void {
        this.entity.events.on('click', () => clicks.push('click'));
      }
    }
    const canvas = placed('Canvas', { x: 0, y: 0 }, [createUICanvas()]);
    const button = placed('Button', { x: 0, y: 0 }, [{ ...createAnchor('top-left', vec(100, 40)), offset: vec(10, 10) }, createUIButton(), scriptComponent('test:clicks')]);
    attach(canvas, button);
    const played = await playController([player('builtin:platformer-controller'), ground(), canvas, button], { 'test:clicks': ClickCounter });
    played.step(60);
    const standing = played.at().y;
    played.press('Space');
    played.step(1);
    played.release('Space');
    played.step(5);
    expect(clicks).toEqual(['click']);
    expect(played.at().y).toBeCloseTo(standing, 0);
    played.game.runtime.stop();

    const plain = await playController([player('builtin:platformer-controller'), ground()]);
    plain.step(60);
    plain.press('Space');
    plain.step(1);
    plain.release('Space');
    plain.step(5);
    expect(plain.at().y).toBeLessThan(standing - 20);
    plain.game.runtime.stop();
  });
});

describe('top-down controller', () => {
  it('moves diagonally at its speed with two keys held', async () => {
    const topDown = placed('Player', { x: 0, y: 0 }, [{ ...createRigidbody2D('dynamic'), gravityScale: 0 }, box({ x: 32, y: 32 }), scriptComponent('builtin:top-down-controller')]);
    const played = await playController([topDown]);
    played.press('KeyD');
    played.press('KeyS');
    played.step(10);
    const { x, y } = played.at();
    expect(x).toBeCloseTo(y, 6);
    expect(Math.hypot(x, y)).toBeGreaterThan(40);
    expect(Math.hypot(x, y)).toBeLessThan(51);
    played.game.runtime.stop();
  });
});
