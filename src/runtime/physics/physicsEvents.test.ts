import { describe, expect, it } from 'vitest';
import { createRigidbody2D } from '../../engine/components/factories';
import type { EngineComponent, EntityData, ProjectData } from '../../shared/types';
import { Script } from '../scripting/Script';
import type { CollisionEvent2D, TriggerEvent2D } from '../scripting/collisionEvents';
import { box, dynamicBox, placed, play, positionOf, staticBox } from '../testing/physicsFixtures';
import { project, scene, scriptComponent, startHeadless, type HeadlessGame } from '../testing/runtimeFixtures';

// Scripts that write down every contact they receive, with the frame it arrived in.
interface Seen {
  frame: number;
  entity: string;
  method: string;
  other: string;
  normal?: { x: number; y: number };
  relativeVelocity?: { x: number; y: number };
}

function recorder(seen: Seen[], clock: { frame: number }) {
  const note = (self: Script, method: string, event: TriggerEvent2D | CollisionEvent2D) => {
    const other = event.otherEntity.exists ? event.otherEntity.name : `gone ${event.otherCollider.component.type}`;
    const entry: Seen = { frame: clock.frame, entity: self.entity.name, method, other };
    if ('contacts' in event) {
      entry.normal = { x: event.normal.x, y: event.normal.y };
      entry.relativeVelocity = { x: event.relativeVelocity.x, y: event.relativeVelocity.y };
    }
    seen.push(entry);
  };
  return class Recorder extends Script {
    override onCollisionEnter(event: CollisionEvent2D) {
      note(this, 'onCollisionEnter', event);
    }
    override onCollisionStay(event: CollisionEvent2D) {
      note(this, 'onCollisionStay', event);
    }
    override onCollisionExit(event: CollisionEvent2D) {
      note(this, 'onCollisionExit', event);
    }
    override onTriggerEnter(event: TriggerEvent2D) {
      note(this, 'onTriggerEnter', event);
    }
    override onTriggerStay(event: TriggerEvent2D) {
      note(this, 'onTriggerStay', event);
    }
    override onTriggerExit(event: TriggerEvent2D) {
      note(this, 'onTriggerExit', event);
    }
  };
}

const RECORDER = 'test:recorder';

function recorded(made: EntityData): EntityData {
  made.components.push(scriptComponent(RECORDER));
  return made;
}

interface Played {
  game: HeadlessGame;
  seen: Seen[];
  clock: { frame: number };
  step(frames: number): void;
}

async function playScene(entities: EntityData[], adjust?: (game: ProjectData) => void, scripts: Record<string, new () => Script> = {}): Promise<Played> {
  const seen: Seen[] = [];
  const clock = { frame: 0 };
  const game = project([scene('Main', entities)]);
  adjust?.(game);
  const headless = await startHeadless(game, { builtinScripts: { [RECORDER]: recorder(seen, clock), ...scripts } });
  return {
    game: headless,
    seen,
    clock,
    step(frames: number) {
      for (let i = 0; i < frames; i += 1) {
        clock.frame += 1;
        headless.frames.frame();
      }
    },
  };
}

const methodsOf = (seen: Seen[], entity: string) => seen.filter((entry) => entry.entity === entity).map((entry) => entry.method);

describe('contact events', () => {
  it('a body landing on the ground gets its normal pointing up; the ground gets the opposite', async () => {
    const played = await playScene([recorded(dynamicBox('Player', { x: 0, y: 150 })), recorded(staticBox('Ground', { x: 0, y: 225 }, { x: 400, y: 50 }))]);
    played.step(60);
    const [playerEnter] = played.seen.filter((entry) => entry.entity === 'Player' && entry.method === 'onCollisionEnter');
    const [groundEnter] = played.seen.filter((entry) => entry.entity === 'Ground' && entry.method === 'onCollisionEnter');
    expect(playerEnter.other).toBe('Ground');
    expect(playerEnter.normal?.x).toBeCloseTo(0, 6);
    expect(playerEnter.normal?.y).toBeCloseTo(-1, 6);
    expect(groundEnter.normal?.y).toBeCloseTo(1, 6);
    expect(playerEnter.relativeVelocity?.y).toBeGreaterThan(0);
    expect(groundEnter.relativeVelocity?.y).toBeCloseTo(-(playerEnter.relativeVelocity?.y ?? 0), 9);
    expect(methodsOf(played.seen, 'Player').filter((method) => method === 'onCollisionEnter')).toHaveLength(1);
    expect(methodsOf(played.seen, 'Player').at(-1)).toBe('onCollisionStay');
    played.game.runtime.stop();
  });

  it('a trigger reports enter once, stay on later steps only, and exit once, to both sides', async () => {
    // A ball falls through a static trigger zone: no Rigidbody2D, so the zone is static.
    const zone = recorded(placed('Zone', { x: 0, y: 100 }, [box({ x: 200, y: 40 }, { isTrigger: true })]));
    const ball = recorded(dynamicBox('Ball', { x: 0, y: 40 }, { x: 10, y: 10 }));
    const played = await playScene([zone, ball]);
    played.step(90);
    for (const side of ['Ball', 'Zone']) {
      const methods = methodsOf(played.seen, side);
      expect(methods[0]).toBe('onTriggerEnter');
      expect(methods.at(-1)).toBe('onTriggerExit');
      expect(methods.slice(1, -1).every((method) => method === 'onTriggerStay')).toBe(true);
      expect(methods.slice(1, -1).length).toBeGreaterThan(3);
    }
    const enter = played.seen.find((entry) => entry.entity === 'Ball' && entry.method === 'onTriggerEnter') as Seen;
    const firstStay = played.seen.find((entry) => entry.entity === 'Ball' && entry.method === 'onTriggerStay') as Seen;
    expect(firstStay.frame).toBeGreaterThan(enter.frame);
    played.game.runtime.stop();
  });

  it('two static bodies never report contacts; a static trigger does report a kinematic body', async () => {
    const zone = recorded(placed('Zone', { x: 0, y: 0 }, [box({ x: 100, y: 100 }, { isTrigger: true })]));
    const wall = recorded(staticBox('Wall', { x: 10, y: 0 }, { x: 20, y: 20 }));
    const mover = recorded(placed('Mover', { x: -20, y: 0 }, [createRigidbody2D('kinematic'), box({ x: 10, y: 10 })]));
    const played = await playScene([zone, wall, mover]);
    played.step(5);
    expect(played.seen.filter((entry) => entry.other === 'Wall' && entry.entity === 'Zone')).toEqual([]);
    expect(methodsOf(played.seen, 'Mover')[0]).toBe('onTriggerEnter');
    // A kinematic body does not fall.
    expect(positionOf(played.game, 'Mover')).toEqual({ x: -20, y: 0 });
    played.game.runtime.stop();
  });
});

// Sets the entity's velocity once, when it starts: (vx, vy) in pixels per step from its properties.
class Launcher extends Script {
  vx = 0;
  vy = 0;
  override start(): void {
    this.entity.setVelocity(this.vx, this.vy);
  }
}

const LAUNCHER = 'test:launcher';

function launched(made: EntityData, vx: number, vy: number): EntityData {
  made.components.push(scriptComponent(LAUNCHER, { vx, vy }));
  return made;
}

describe('one-way platforms', () => {
  // A platform 10 px thick whose top is at y = 95.
  const platform = () => recorded(placed('Platform', { x: 0, y: 100 }, [box({ x: 200, y: 10 }, { oneWay: true })]));

  it('lets a body jump up through it from below, then holds it when it falls back from above', async () => {
    const jumper = recorded(launched(dynamicBox('Jumper', { x: 0, y: 160 }, { x: 20, y: 20 }), 0, -9));
    const played = await playScene([platform(), jumper], undefined, { [LAUNCHER]: Launcher });
    let highest = Infinity;
    for (let i = 0; i < 40; i += 1) {
      played.step(1);
      highest = Math.min(highest, positionOf(played.game, 'Jumper').y);
    }
    expect(highest).toBeLessThan(60);
    played.step(120);
    // Resting on top: centre 10 px above the top face.
    expect(positionOf(played.game, 'Jumper').y).toBeGreaterThan(84);
    expect(positionOf(played.game, 'Jumper').y).toBeLessThan(85.5);
    // Passing through is no contact; landing is.
    const methods = methodsOf(played.seen, 'Jumper');
    expect(methods.filter((method) => method === 'onCollisionEnter')).toHaveLength(1);
    expect(methods).not.toContain('onCollisionExit');
    played.game.runtime.stop();
  });

  it('holds a body that falls onto it from above', async () => {
    const faller = dynamicBox('Faller', { x: 0, y: 20 }, { x: 20, y: 20 });
    const played = await playScene([platform(), faller]);
    played.step(120);
    expect(positionOf(played.game, 'Faller').y).toBeGreaterThan(84);
    expect(positionOf(played.game, 'Faller').y).toBeLessThan(85.5);
    played.game.runtime.stop();
  });
});

describe('layers and the collision matrix', () => {
  const layered = (matrix: Record<string, Record<string, boolean> | undefined>) => (game: ProjectData) => {
    game.settings.layers = ['Default', 'Player', 'Ground'];
    game.settings.collisionMatrix = matrix as Record<string, Record<string, boolean>>;
  };

  it.each([
    { title: 'Player→Ground false keeps them apart', matrix: { Player: { Ground: false } }, falls: true },
    { title: 'the entry stored the other way round counts too', matrix: { Ground: { Player: false } }, falls: true },
    // Each side's mask must hold the other: a false entry on either side keeps them apart.
    { title: 'a false entry on one side outweighs a true one on the other', matrix: { Player: { Ground: true }, Ground: { Player: false } }, falls: true },
    { title: 'a missing pair collides', matrix: {}, falls: false },
  ])('$title', async ({ matrix, falls }) => {
    const player = dynamicBox('Player', { x: 0, y: 150 }, { x: 32, y: 32 }, { layer: 'Player' });
    const ground = staticBox('Ground', { x: 0, y: 225 }, { x: 400, y: 50 }, { layer: 'Ground' });
    const played = await playScene([player, ground], layered(matrix));
    played.step(60);
    expect(positionOf(played.game, 'Player').y > 200).toBe(falls);
    played.game.runtime.stop();
  });

  it('a layer that is not listed uses the first layer', async () => {
    const player = dynamicBox('Player', { x: 0, y: 150 }, { x: 32, y: 32 }, { layer: 'Unlisted' });
    const ground = staticBox('Ground', { x: 0, y: 225 }, { x: 400, y: 50 }, { layer: 'Ground' });
    const played = await playScene([player, ground], layered({ Default: { Ground: false } }));
    played.step(60);
    expect(positionOf(played.game, 'Player').y).toBeGreaterThan(200);
    played.game.runtime.stop();
  });
});

describe('structure rebuilds during play', () => {
  // Spawns a coin (a new static trigger) far away in the given frame: the scene's structure changes.
  class Spawner extends Script {
    frames = 0;
    at = 20;
    override update(): void {
      this.frames += 1;
      if (this.frames !== this.at) return;
      this.instantiate(placed('Coin', { x: 900, y: 900 }, [box({ x: 8, y: 8 }, { isTrigger: true })]));
    }
  }

  it('keeps falling bodies falling at their speed and resting contacts as stay', async () => {
    const spawner = placed('Spawner', { x: 0, y: 0 }, [scriptComponent('test:spawner', { at: 30 })]);
    const faller = dynamicBox('Faller', { x: 300, y: -500 });
    const rester = recorded(dynamicBox('Rester', { x: 0, y: 170 }));
    const ground = staticBox('Ground', { x: 0, y: 225 }, { x: 1000, y: 50 });
    const played = await playScene([spawner, faller, rester, ground], undefined, { 'test:spawner': Spawner });
    played.step(29);
    const before = positionOf(played.game, 'Faller').y;
    played.step(1);
    const stepBefore = positionOf(played.game, 'Faller').y - before;
    played.step(1);
    const after = positionOf(played.game, 'Faller').y;
    played.step(1);
    const stepAfter = positionOf(played.game, 'Faller').y - after;
    expect(played.game.runtime.getScene().entities.some((candidate) => candidate.name.startsWith('Coin'))).toBe(true);
    // Still accelerating: the step after the rebuild is longer than the one before.
    expect(stepBefore).toBeGreaterThan(5);
    expect(stepAfter).toBeGreaterThan(stepBefore);
    const methods = methodsOf(played.seen, 'Rester');
    expect(methods.filter((method) => method === 'onCollisionEnter')).toHaveLength(1);
    expect(methods).not.toContain('onCollisionExit');
    played.game.runtime.stop();
  });

  it('a contact that ends across the rebuild is reported as ended', async () => {
    // The platform under the rester is destroyed: the rester's ground contact ends with it.
    class Remover extends Script {
      frames = 0;
      override update(): void {
        this.frames += 1;
        if (this.frames === 30) this.entity.destroy();
      }
    }
    const rester = recorded(dynamicBox('Rester', { x: 0, y: 170 }));
    const ground = placed('Ground', { x: 0, y: 225 }, [box({ x: 400, y: 50 }), scriptComponent('test:remover')]);
    const played = await playScene([rester, ground], undefined, { 'test:remover': Remover });
    played.step(40);
    const methods = methodsOf(played.seen, 'Rester');
    expect(methods.filter((method) => method === 'onCollisionEnter')).toHaveLength(1);
    expect(methods.at(-1)).toBe('onCollisionExit');
    expect(played.seen.at(-1)?.other).toBe('gone BoxCollider2D');
    played.game.runtime.stop();
  });
});
