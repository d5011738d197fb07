import { describe, expect, it } from 'vitest';
import { createBoxCollider2D } from '../engine/components/colliders';
import { createCamera2D, createRigidbody2D } from '../engine/components/factories';
import type { SceneData, TransformComponent } from '../shared/types';
import { getTransform } from '../shared/utils/transforms';
import { GameRuntime } from './GameRuntime';
import { ManualFrameSource } from './frameSource';
import type { Vector2Like } from './math/Vector2';
import { inertDialogueApi, inertInput, inertPhysics, type RuntimePhysics, type RuntimeSystemFactories } from './runtimeSystems';
import { compiledScript, entity, project, scene, scriptComponent, startHeadless } from './testing/runtimeFixtures';

// A physics world that only counts what the runtime asks of it and moves dynamic bodies right
// by 6 px per step, so that stepping and interpolation can be observed.
function countingPhysics() {
  const counts = { rebuilds: 0, steps: 0 };
  const factories: Partial<RuntimeSystemFactories> = {
    createPhysics: (): RuntimePhysics => ({
      ...inertPhysics(),
      rebuild: () => {
        counts.rebuilds += 1;
      },
      step: (stepped: SceneData, deltaMs: number) => {
        counts.steps += 1;
        expect(deltaMs).toBeCloseTo(1000 / 60, 9);
        for (const candidate of stepped.entities) {
          const body = candidate.components.find((component) => component.type === 'Rigidbody2D');
          const transform = getTransform(candidate);
          if (body && transform) transform.position = { x: transform.position.x + 6, y: transform.position.y };
        }
      },
      setVelocity: () => {},
      getVelocity: () => ({ x: 0, y: 0 }),
      teleport: () => true,
      destroy: () => {},
    }),
  };
  return { counts, factories };
}

// Each update logs its delta, the fixed steps of the previous frame (they run after update) and
// the clock's totals.
const clockScript = `import { Script, Debug, Time } from '@engine/runtime';
export default class Clock extends Script {
  fixed = 0;
  fixedUpdate(delta: number) { this.fixed += 1; if (delta !== 1 / 60) Debug.error('fixed delta ' + delta); }
  update(delta: number) { Debug.log(delta.toFixed(5), this.fixed, Time.elapsed.toFixed(5), Time.unscaledElapsed.toFixed(5)); this.fixed = 0; }
}`;

async function clockGame(timeScale = 1) {
  const clock = await compiledScript('Clock.ts', clockScript);
  const game = await startHeadless(project([scene('Main', [entity('Clock', [scriptComponent(clock.id)])])], [clock]));
  game.runtime.time.timeScale = timeScale;
  return game;
}

function updates(messages: string[]): string[][] {
  return messages.filter((line) => /^\d/.test(line)).map((line) => line.split(' '));
}

describe('frame timing', () => {
  it('advances gameplay by at most 33.333 ms for a late frame', async () => {
    const game = await clockGame();
    game.frames.frame(200);
    game.frames.frame(-50);
    expect(updates(game.messages('info'))).toEqual([
      ['0.03333', '0', '0.03333', '0.03333'],
      ['0.00000', '1', '0.03333', '0.03333'],
    ]);
  });

  it.each([
    { timeScale: 2, frameDelta: '0.03333', steps: '2' },
    { timeScale: 1, frameDelta: '0.01667', steps: '1' },
    { timeScale: 0, frameDelta: '0.00000', steps: '0' },
  ])('runs $steps fixed steps per 60 Hz frame at time scale $timeScale', async ({ timeScale, frameDelta, steps }) => {
    const game = await clockGame(timeScale);
    game.frames.frames(4);
    const rows = updates(game.messages('info')).slice(1);
    expect(rows.map((row) => row[0])).toEqual([frameDelta, frameDelta, frameDelta]);
    expect(rows.map((row) => row[1])).toEqual([steps, steps, steps]);
  });

  it('caps the physics steps of one frame at four and drops the rest', async () => {
    const game = await clockGame(10);
    game.frames.frames(3);
    expect(updates(game.messages('info')).map((row) => row[1])).toEqual(['0', '4', '4']);
  });

  it('does not count paused time as frame time after resume', async () => {
    const game = await clockGame();
    game.runtime.pause();
    game.frames.frames(3);
    expect(game.drawn).toHaveLength(1);
    game.frames.advance(5000);
    game.runtime.resume();
    game.frames.frame(10);
    const rows = updates(game.messages('info'));
    expect(rows).toEqual([['0.01000', '0', '0.06000', '0.06000']]);
  });

  it('pauses and resumes from a script through the game context', async () => {
    const asset = await compiledScript(
      'Pauser.ts',
      `import { Script, Debug } from '@engine/runtime';
export default class Pauser extends Script { update() { Debug.log('paused ' + this.game.paused); this.game.pause(); } }`,
    );
    const game = await startHeadless(project([scene('Main', [entity('P', [scriptComponent(asset.id)])])], [asset]));
    game.frames.frames(3);
    expect(game.runtime.paused).toBe(true);
    expect(game.messages('info').filter((line) => line.startsWith('paused'))).toEqual(['paused false']);
    game.runtime.resume();
    game.frames.frame();
    expect(game.messages('info').filter((line) => line.startsWith('paused'))).toEqual(['paused false', 'paused false']);
  });
});

describe('scene switching', () => {
  const switcher = `import { Script, Debug, SceneManager } from '@engine/runtime';
export default class Switcher extends Script {
  frame = 0;
  start() { Debug.log('start in ' + SceneManager.getActiveScene().name); }
  update() {
    this.frame += 1;
    if (this.frame === 1) SceneManager.loadScene((this as any).target);
  }
  onDestroy() { Debug.log('destroy in ' + this.sceneManager.getActiveScene().name); }
}`;

  it('switches to a scene by name at the start of the next frame', async () => {
    const asset = await compiledScript('Switcher.ts', switcher);
    const first = scene('First', [entity('S', [scriptComponent(asset.id, { target: 'Second' })])]);
    const second = scene('Second', [entity('S', [scriptComponent(asset.id, { target: 'Nowhere' })])]);
    const game = await startHeadless(project([first, second], [asset]));
    game.frames.frames(3);
    expect(game.loaded.map((loaded) => loaded.name)).toEqual(['First', 'Second']);
    expect(game.messages()).toEqual([
      'start in First',
      'Scene First loaded',
      'destroy in First',
      'start in Second',
      'Scene Second loaded',
      'Scene Nowhere was not found',
    ]);
    expect(game.messages('error')).toEqual(['Scene Nowhere was not found']);
    expect(game.runtime.getScene().name).toBe('Second');
    expect(game.drawn.at(-1)?.scene.name).toBe('Second');
  });

  it('reloads the scene as authored, undoing destroys and moves made in play', async () => {
    const asset = await compiledScript(
      'Wrecker.ts',
      `import { Script, Scene, Time } from '@engine/runtime';
export default class Wrecker extends Script {
  update() {
    const crate = Scene.findByName('Crate');
    if (crate && Time.frameCount === 1) { crate.destroy(); this.transform.position = { x: 500, y: 0 }; this.sceneManager.reloadScene(); }
  }
}`,
    );
    const main = scene('Main', [entity('Wrecker', [scriptComponent(asset.id)]), entity('Crate')]);
    const game = await startHeadless(project([main], [asset]));
    game.frames.frame();
    expect(game.runtime.getScene().entities.map((candidate) => candidate.name)).toEqual(['Wrecker']);
    game.frames.frame();
    const reloaded = game.runtime.getScene();
    expect(reloaded.entities.map((candidate) => candidate.name)).toEqual(['Wrecker', 'Crate']);
    expect(getTransform(reloaded.entities[0])?.position).toEqual({ x: 0, y: 0 });
  });

  it('plays a private copy: the given project is never changed', async () => {
    const main = scene('Main', [entity('Crate')]);
    const source = project([main]);
    const before = JSON.stringify(source);
    const game = await startHeadless(source);
    getTransform(game.runtime.getScene().entities[0])!.position.x = 99;
    game.frames.frame();
    expect(JSON.stringify(source)).toBe(before);
  });
});

describe('runtime life', () => {
  it('refuses an unknown scene id at construction', () => {
    const source = project([scene('Main', [])]);
    expect(() => new GameRuntime(source, 'scene_missing', { onFrame: () => {} })).toThrow('Runtime scene scene_missing was not found');
  });

  it('draws the loaded scene once, then every unpaused frame, and nothing after stop', async () => {
    const game = await startHeadless(project([scene('Main', [entity('Crate')])]));
    expect(game.drawn.map((frame) => frame.delta)).toEqual([0]);
    game.frames.frames(2);
    expect(game.drawn).toHaveLength(3);
    game.runtime.stop();
    expect(game.frames.waiting).toBe(false);
    expect(game.frames.frame()).toBe(false);
    expect(game.drawn).toHaveLength(3);
    expect(game.messages().at(-1)).toBe('Play Mode stopped. Editor scene restored');
    game.runtime.stop();
    expect(game.messages().filter((line) => line.startsWith('Play Mode'))).toHaveLength(1);
  });

  it('brings no script back and draws nothing when a host callback stops the game mid-frame', async () => {
    const lifecycle = await compiledScript(
      'Life.ts',
      `import { Script, Debug } from '@engine/runtime';
export default class Life extends Script {
  awake() { Debug.log('awake'); }
  start() { Debug.log('start'); }
  update() { Debug.log('update'); }
  fixedUpdate() { Debug.log('fixedUpdate'); }
  onDestroy() { Debug.log('onDestroy'); }
}`,
    );
    const frames = new ManualFrameSource();
    const lines: string[] = [];
    let drawn = 0;
    const source = project([scene('Main', [entity('Hero', [scriptComponent(lifecycle.id)])])], [lifecycle]);
    const runtime: GameRuntime = new GameRuntime(
      source,
      source.activeSceneId,
      {
        onFrame: () => {
          drawn += 1;
        },
        // Stops from the callback that runs between the frame's updates and its physics steps.
        onAnimatorDebug: () => {
          if (lines.includes('update')) runtime.stop();
        },
        onLog: (_level, message) => lines.push(message),
      },
      { frameSource: frames },
    );
    await runtime.start(null);
    frames.frame();
    expect(drawn).toBe(1);
    expect(lines.filter((line) => !line.startsWith('Scene ') && !line.startsWith('Play Mode'))).toEqual([
      'awake',
      'start',
      'update',
      'onDestroy',
    ]);
    expect(runtime.running).toBe(false);
  });

  it('starts only once', async () => {
    const frames = new ManualFrameSource();
    const loaded: string[] = [];
    const single = new GameRuntime(project([scene('Solo', [], 'scene_solo')]), 'scene_solo', { onFrame: () => {}, onSceneLoaded: (s) => loaded.push(s.name) }, { frameSource: frames });
    expect(single.running).toBe(false);
    await Promise.all([single.start(null), single.start(null)]);
    expect(loaded).toEqual(['Solo']);
    expect(single.running).toBe(true);
  });
});

describe('physics rebuilds and interpolation', () => {
  const mover = (target: string) => `import { Script, Scene } from '@engine/runtime';
export default class Mover extends Script { update() { Scene.findByName('${target}')!.transform.position = { x: 10, y: 0 }; } }`;

  it.each([
    { title: 'an entity with a collider', components: () => [createBoxCollider2D()], rebuilds: 2 },
    { title: 'an entity without a collider', components: () => [], rebuilds: 1 },
  ])('rebuilds physics after moving $title only when it takes part in physics', async ({ components, rebuilds }) => {
    const { counts, factories } = countingPhysics();
    const asset = await compiledScript('Mover.ts', mover('Target'));
    const game = await startHeadless(
      project([scene('Main', [entity('Target', components()), entity('Brain', [scriptComponent(asset.id)])])], [asset]),
      { systems: factories },
    );
    game.frames.frame();
    game.frames.frame();
    expect(counts.rebuilds).toBe(rebuilds);
  });

  it('teleports a body through physics without a rebuild, keeping the move in the Transform', async () => {
    const { counts, factories } = countingPhysics();
    const asset = await compiledScript(
      'Teleporter.ts',
      `import { Script } from '@engine/runtime';\nexport default class T extends Script { start() { this.entity.teleport(50, 7); } }`,
    );
    const body = entity('Body', [createBoxCollider2D(), scriptComponent(asset.id)]);
    const game = await startHeadless(project([scene('Main', [body])], [asset]), { systems: factories });
    game.frames.frame();
    expect(counts.rebuilds).toBe(1);
    expect(getTransform(game.runtime.getScene().entities[0])?.position).toEqual({ x: 50, y: 7 });
  });

  it('draws moving bodies between the last two physics steps', async () => {
    const { factories } = countingPhysics();
    const body = entity('Body', [createRigidbody2D('dynamic'), createBoxCollider2D()]);
    const still = entity('Still');
    const game = await startHeadless(project([scene('Main', [body, still])]), { systems: factories });
    // 25 ms: one step (6 px) and 0.5 of a step left over.
    game.frames.frame(25);
    const drawn = game.drawn.at(-1)!.scene;
    const drawnBody = drawn.entities.find((candidate) => candidate.id === body.id)!;
    expect((getTransform(drawnBody) as TransformComponent).position.x).toBeCloseTo(3, 6);
    expect(getTransform(game.runtime.getScene().entities[0])?.position.x).toBe(6);
    expect(drawn.entities.find((candidate) => candidate.id === still.id)).toBe(game.runtime.getScene().entities[1]);
  });
});

describe('UI focus', () => {
  it('focuses buttons for pointer entry, clicks and dialogue requests, not for other UI events', async () => {
    const focused: string[] = [];
    const dialogueEvents: string[] = [];
    let requestFocus: ((entityId: string) => void) | undefined;
    const systems: Partial<RuntimeSystemFactories> = {
      createDialogue: (context) => {
        requestFocus = (entityId) => context.focusEntity(entityId);
        return { api: inertDialogueApi, update: () => {}, handleUIEvent: (entityId, type) => dialogueEvents.push(`${type} ${entityId}`), destroy: () => {} };
      },
      createUIFocus: () => ({ update: () => {}, focus: (entityId) => focused.push(entityId), clear: () => {} }),
    };
    const game = await startHeadless(project([scene('Main', [entity('Menu')])]), { systems });
    const types = ['pointerenter', 'click', 'pointerexit', 'focus', 'blur'] as const;
    for (const type of types) game.runtime.dispatchUIEvent(`button_${type}`, type);
    requestFocus?.('choice_1');
    expect(focused).toEqual(['button_pointerenter', 'button_click', 'choice_1']);
    expect(dialogueEvents).toEqual(types.map((type) => `${type} button_${type}`));
    game.runtime.stop();
  });
});

describe('pointer to world conversion', () => {
  // The project is 1280 by 720; the camera (when there is one) sits at (100, 50).
  const cases: Array<{
    title: string;
    camera?: { zoom: number; follow?: boolean; primary?: boolean; enabled?: boolean; targetWithoutTransform?: boolean };
    viewport?: Vector2Like;
    surface?: { clientWidth: number; clientHeight: number };
    screen: Vector2Like;
    expected: Vector2Like;
  }> = [
    { title: 'no camera: the world origin at the middle of the project size', screen: { x: 640, y: 360 }, expected: { x: 0, y: 0 } },
    { title: 'a primary camera at its own position', camera: { zoom: 1 }, screen: { x: 0, y: 0 }, expected: { x: -540, y: -310 } },
    { title: 'zoom divides the distance from the middle', camera: { zoom: 2 }, screen: { x: 1280, y: 720 }, expected: { x: 420, y: 230 } },
    { title: 'a zero zoom counts as 0.0001', camera: { zoom: 0 }, screen: { x: 641, y: 360 }, expected: { x: 10100, y: 50 } },
    { title: 'the follow target is the camera point', camera: { zoom: 1, follow: true }, screen: { x: 640, y: 360 }, expected: { x: -30, y: 70 } },
    { title: 'a follow target without a Transform: the camera position', camera: { zoom: 1, follow: true, targetWithoutTransform: true }, screen: { x: 640, y: 360 }, expected: { x: 100, y: 50 } },
    { title: 'a camera that is not primary is ignored', camera: { zoom: 2, primary: false }, screen: { x: 640, y: 360 }, expected: { x: 0, y: 0 } },
    { title: 'a disabled camera is ignored', camera: { zoom: 2, enabled: false }, screen: { x: 640, y: 360 }, expected: { x: 0, y: 0 } },
    { title: 'the fixed viewport wins over the surface', viewport: { x: 400, y: 200 }, surface: { clientWidth: 800, clientHeight: 600 }, screen: { x: 200, y: 100 }, expected: { x: 0, y: 0 } },
    { title: 'the surface size without a fixed viewport', surface: { clientWidth: 800, clientHeight: 600 }, screen: { x: 400, y: 300 }, expected: { x: 0, y: 0 } },
    { title: 'a collapsed surface axis falls back to the project size', surface: { clientWidth: 800, clientHeight: 0 }, screen: { x: 400, y: 360 }, expected: { x: 0, y: 0 } },
  ];

  it.each(cases)('converts with $title', async ({ camera, viewport, surface, screen, expected }) => {
    const target = entity('Target');
    getTransform(target)!.position = { x: -30, y: 70 };
    const entities = [target];
    if (camera) {
      const component = { ...createCamera2D(), zoom: camera.zoom, primary: camera.primary ?? true, enabled: camera.enabled ?? true };
      if (camera.follow) component.followTargetId = target.id;
      if (camera.targetWithoutTransform) target.components = [];
      const holder = entity('Camera', [component]);
      getTransform(holder)!.position = { x: 100, y: 50 };
      entities.push(holder);
    }
    let resolver: ((point: Vector2Like) => Vector2Like) | null = null;
    const systems: Partial<RuntimeSystemFactories> = {
      createInput: () => ({ ...inertInput(), setWorldPositionResolver: (given) => (resolver = given) }),
    };
    const source = project([scene('Main', entities)]);
    const runtime = new GameRuntime(source, source.activeSceneId, { onFrame: () => {} }, { frameSource: new ManualFrameSource(), systems, viewport });
    await runtime.start(surface ?? null);
    const world = resolver!(screen);
    expect(world.x).toBeCloseTo(expected.x, 6);
    expect(world.y).toBeCloseTo(expected.y, 6);
    runtime.stop();
  });
});
