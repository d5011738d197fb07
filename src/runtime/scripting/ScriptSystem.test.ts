import { describe, expect, it, vi } from 'vitest';
import { Debug } from './Debug';
import type { ProjectData, ScriptComponent } from '../../shared/types';
import { RuntimeGameContext } from '../core/RuntimeGameContext';
import { RuntimeSceneManager } from '../core/RuntimeSceneManager';
import { inertDialogueApi, inertInput, inertPhysics, inertSystemFactories } from '../runtimeSystems';
import { ScriptSystem, type ScriptSystemOptions } from './ScriptSystem';
import {
  compiledScript,
  entity,
  project,
  scene,
  scriptAssetRecord,
  scriptComponent,
  startHeadless,
} from '../testing/runtimeFixtures';

const LIFECYCLE = ['awake', 'onEnable', 'start', 'update', 'onDisable', 'onDestroy'] as const;

function tracer(label: string, methods: readonly string[] = LIFECYCLE): string {
  const bodies = methods
    .map((method) => `  ${method}() { Debug.log('${label}.${method}'); }`)
    .join('\n');
  return `import { Script, Debug } from '@engine/runtime';\nexport default class Tracer extends Script {\n${bodies}\n}\n`;
}

function scriptLines(messages: string[]): string[] {
  return messages.filter((message) => !message.startsWith('Scene ') && !message.startsWith('Play Mode'));
}

describe('script lifecycle', () => {
  it('runs every awake and onEnable in scene order, then every start, then the updates', async () => {
    const a = await compiledScript('A.ts', tracer('A'));
    const b = await compiledScript('B.ts', tracer('B'));
    const game = await startHeadless(
      project([scene('Main', [entity('One', [scriptComponent(a.id)]), entity('Two', [scriptComponent(b.id)])])], [a, b]),
    );
    game.frames.frame();
    expect(scriptLines(game.messages('info'))).toEqual([
      'A.awake',
      'A.onEnable',
      'B.awake',
      'B.onEnable',
      'A.start',
      'B.start',
      'A.update',
      'B.update',
    ]);
  });

  it('runs scripts of one entity in component order', async () => {
    const a = await compiledScript('A.ts', tracer('A', ['start']));
    const b = await compiledScript('B.ts', tracer('B', ['start']));
    const game = await startHeadless(
      project([scene('Main', [entity('One', [scriptComponent(b.id), scriptComponent(a.id)])])], [a, b]),
    );
    expect(scriptLines(game.messages('info'))).toEqual(['B.start', 'A.start']);
  });

  it('gives a script on a disabled entity awake only, then onEnable and one start as it is toggled', async () => {
    const a = await compiledScript('A.ts', tracer('A', ['awake', 'onEnable', 'start', 'onDisable']));
    const late = entity('Late', [scriptComponent(a.id)], { enabled: false });
    const game = await startHeadless(project([scene('Main', [late])], [a]));
    game.frames.frame();
    expect(scriptLines(game.messages('info'))).toEqual(['A.awake']);
    const live = () => game.runtime.getScene().entities.find((candidate) => candidate.id === late.id)!;
    live().enabled = true;
    game.frames.frame();
    live().enabled = false;
    game.frames.frame();
    live().enabled = true;
    game.frames.frame();
    expect(scriptLines(game.messages('info'))).toEqual(['A.awake', 'A.onEnable', 'A.start', 'A.onDisable', 'A.onEnable']);
  });

  it('gives every script onDisable and onDestroy when the game stops', async () => {
    const a = await compiledScript('A.ts', tracer('A', ['onDisable', 'onDestroy']));
    const game = await startHeadless(project([scene('Main', [entity('One', [scriptComponent(a.id)])])], [a]));
    game.runtime.stop();
    expect(game.messages('info')).toEqual(['Scene Main loaded', 'A.onDisable', 'A.onDestroy', 'Play Mode stopped. Editor scene restored']);
  });

  it.each([
    ['a class field', `update = () => Debug.log('field update');`, 'field update'],
    ['start', `start() { this.update = () => Debug.log('start update'); }`, 'start update'],
    ['start, for fixedUpdate', `start() { this.fixedUpdate = () => Debug.log('start fixedUpdate'); }`, 'start fixedUpdate'],
  ])('calls a frame method that %s sets up', async (_label, member, line) => {
    const asset = await compiledScript('Late.ts', `import { Script, Debug } from '@engine/runtime';\nexport default class Late extends Script {\n  ${member}\n}`);
    const game = await startHeadless(project([scene('Main', [entity('One', [scriptComponent(asset.id)])])], [asset]));
    game.frames.frames(2);
    expect(scriptLines(game.messages('info'))).toEqual([line, line]);
  });

  it('keeps calling each frame method in scene order as scripts without it come and go', async () => {
    const moves = await compiledScript('Moves.ts', tracer('Moves', ['update']));
    const steps = await compiledScript('Steps.ts', tracer('Steps', ['fixedUpdate']));
    const first = entity('First', [scriptComponent(moves.id), scriptComponent(steps.id)]);
    const game = await startHeadless(project([scene('Main', [first, entity('Second', [scriptComponent(steps.id)])])], [moves, steps]));
    game.frames.frame();
    const live = game.runtime.getScene();
    live.entities[1].components.push(scriptComponent(moves.id));
    live.entities[0].components.splice(2, 1);
    game.frames.frame();
    expect(scriptLines(game.messages('info'))).toEqual([
      'Moves.update',
      'Steps.fixedUpdate',
      'Steps.fixedUpdate',
      'Moves.update',
      'Moves.update',
      'Steps.fixedUpdate',
    ]);
  });

  it('creates a script added during play with awake, onEnable and start back to back', async () => {
    const a = await compiledScript('A.ts', tracer('A', ['awake', 'onEnable', 'start']));
    const holder = entity('Holder');
    const game = await startHeadless(project([scene('Main', [holder])], [a]));
    const live = game.runtime.getScene().entities.find((candidate) => candidate.id === holder.id)!;
    live.components.push(scriptComponent(a.id));
    game.frames.frame();
    expect(scriptLines(game.messages('info'))).toEqual(['A.awake', 'A.onEnable', 'A.start']);
  });
});

describe('synchronisation while scripts change the scene', () => {
  it('gives a Script component moved to another entity a new instance there and destroys the old one', async () => {
    const namer = await compiledScript(
      'Namer.ts',
      `import { Script, Debug } from '@engine/runtime';
export default class Namer extends Script {
  awake() { Debug.log('awake ' + this.entity.name); }
  onDestroy() { Debug.log('destroy ' + this.entity.name); }
}`,
    );
    const one = entity('One', [scriptComponent(namer.id)]);
    const two = entity('Two');
    const game = await startHeadless(project([scene('Main', [one, two])], [namer]));
    game.frames.frame();
    const live = (id: string) => game.runtime.getScene().entities.find((candidate) => candidate.id === id)!;
    // The same component object, so only its entity tells the two places apart.
    const moved = live(one.id).components.find((component) => component.type === 'Script')!;
    live(one.id).components = live(one.id).components.filter((component) => component !== moved);
    live(two.id).components.push(moved);
    game.frames.frame();
    expect(scriptLines(game.messages('info'))).toEqual(['awake One', 'awake Two', 'destroy One']);
  });

  it('replaces the instance of a live Script component whose script asset changes in place', async () => {
    const a = await compiledScript('A.ts', tracer('A', ['awake', 'update', 'onDestroy']));
    const b = await compiledScript('B.ts', tracer('B', ['awake', 'update', 'onDestroy']));
    const hero = entity('Hero', [scriptComponent(a.id)]);
    const game = await startHeadless(project([scene('Main', [hero])], [a, b]));
    game.frames.frame();
    const live = game.runtime.getScene().entities.find((candidate) => candidate.id === hero.id)!;
    (live.components.find((component) => component.type === 'Script') as ScriptComponent).scriptAssetId = b.id;
    game.frames.frame();
    expect(scriptLines(game.messages('info'))).toEqual(['A.awake', 'A.update', 'A.onDestroy', 'B.awake', 'B.update']);
  });

  it('keeps the scripts of entities that shift in the list when a new script destroys an earlier entity', async () => {
    const watcher = await compiledScript('Watcher.ts', tracer('W', ['awake', 'start', 'onDestroy']));
    const killer = await compiledScript(
      'Killer.ts',
      `import { Script, Scene } from '@engine/runtime';
export default class Killer extends Script { start() { Scene.findByName('Victim')?.destroy(); } }`,
    );
    const holder = entity('Holder');
    const game = await startHeadless(
      project([scene('Main', [entity('Victim'), holder, entity('First', [scriptComponent(watcher.id)]), entity('Second', [scriptComponent(watcher.id)])])], [watcher, killer]),
    );
    const live = game.runtime.getScene().entities.find((candidate) => candidate.id === holder.id)!;
    live.components.push(scriptComponent(killer.id));
    game.frames.frames(3);
    expect(scriptLines(game.messages('info'))).toEqual(['W.awake', 'W.awake', 'W.start', 'W.start']);
  });
});

describe('changes a script makes during a frame', () => {
  // Each change, made once from the first update of the script on "One", reaches the script host
  // at its next synchronisation in the same frame: before the fixed step's calls.
  const changes: Array<[string, (otherAssetId: string) => string, string[]]> = [
    [
      'a Script component added through the entity view',
      (id) => `this.entity.addComponent({ type: 'Script', id: 'added', enabled: true, scriptAssetId: '${id}', properties: {} });`,
      ['One.update', 'C.update', 'B.awake', 'B.onEnable', 'B.start', 'B.fixedUpdate', 'C.fixedUpdate', 'One.update', 'B.update', 'C.update', 'B.fixedUpdate', 'C.fixedUpdate'],
    ],
    [
      'a Script component pushed into the scene record',
      (id) =>
        `SceneManager.getActiveScene().entities.find((e) => e.name === 'Two').components.push({ type: 'Script', id: 'pushed', enabled: true, scriptAssetId: '${id}', properties: {} });`,
      ['One.update', 'C.update', 'B.awake', 'B.onEnable', 'B.start', 'B.fixedUpdate', 'C.fixedUpdate', 'One.update', 'B.update', 'C.update', 'B.fixedUpdate', 'C.fixedUpdate'],
    ],
    [
      'the other script disabled through its component record',
      () => `(Scene.findByName('Three').getComponent('Script') as { enabled: boolean }).enabled = false;`,
      ['One.update', 'C.update', 'C.onDisable', 'One.update'],
    ],
    [
      'the other script\'s entity disabled through the scene record',
      () => `SceneManager.getActiveScene().entities.find((e) => e.name === 'Three').enabled = false;`,
      ['One.update', 'C.update', 'C.onDisable', 'One.update'],
    ],
  ];

  it.each(changes)('takes %s at the next synchronisation', async (_label, change, expected) => {
    const b = await compiledScript('B.ts', tracer('B', ['awake', 'onEnable', 'start', 'update', 'fixedUpdate']));
    const c = await compiledScript('C.ts', tracer('C', ['update', 'fixedUpdate', 'onDisable']));
    const changer = await compiledScript(
      'Changer.ts',
      `import { Script, Debug, Scene, SceneManager } from '@engine/runtime';
export default class Changer extends Script {
  changed = false;
  update() {
    Debug.log('One.update');
    if (this.changed) return;
    this.changed = true;
    ${change(b.id)}
  }
}`,
    );
    const one = entity('One', [scriptComponent(changer.id)]);
    const game = await startHeadless(
      project([scene('Main', [one, entity('Two'), entity('Three', [scriptComponent(c.id)])])], [b, c, changer]),
    );
    game.frames.frames(2);
    expect(scriptLines(game.messages('info'))).toEqual(expected);
  });
});

describe('script properties', () => {
  it('assigns stored values over field initialisers and resolves references by declared kind', async () => {
    const source = `import { Script, Debug, property } from '@engine/runtime';
export default class Props extends Script {
  @property() speed = 5;
  @property({ type: 'entity' }) target: unknown = 'unset';
  @property({ type: 'entity' }) missing: unknown = 'unset';
  @property({ type: 'prefab' }) spawn: unknown = 'unset';
  start() {
    const self = this as unknown as Record<string, unknown>;
    Debug.log(this.speed, (this.target as { name: string }).name, this.missing, (this.spawn as { name: string }).name, self.extra);
  }
}`;
    const asset = await compiledScript('Props.ts', source);
    const other = entity('Other');
    const game = project(
      [
        scene('Main', [
          other,
          entity('Holder', [scriptComponent(asset.id, { speed: 9, target: other.id, missing: 'entity_gone', spawn: 'prefab_1', extra: 'kept' })]),
        ]),
      ],
      [asset],
    );
    game.prefabs.push({ schemaVersion: 1, id: 'prefab_1', name: 'Coin', rootEntityId: 'x', entities: [] });
    const headless = await startHeadless(game);
    expect(scriptLines(headless.messages('info'))).toEqual(['9 Other null Coin kept']);
  });

  it('keeps field initialisers where nothing is stored', async () => {
    const asset = await compiledScript(
      'Defaults.ts',
      `import { Script, Debug, property } from '@engine/runtime';
export default class Defaults extends Script { @property() speed = 5; start() { Debug.log(this.speed); } }`,
    );
    const game = await startHeadless(project([scene('Main', [entity('Holder', [scriptComponent(asset.id)])])], [asset]));
    expect(scriptLines(game.messages('info'))).toEqual(['5']);
  });
});

describe('script errors', () => {
  it('logs an error in update with the TypeScript location while other scripts go on', async () => {
    const broken = await compiledScript(
      'Broken.ts',
      [
        "import { Script } from '@engine/runtime';",
        '',
        'export default class Broken extends Script {',
        '  update(): void {',
        "    const value: number = 1;",
        "    throw new Error('boom ' + value);",
        '  }',
        '}',
      ].join('\n'),
    );
    const steady = await compiledScript('Steady.ts', tracer('Steady', ['update']));
    const game = await startHeadless(
      project([scene('Main', [entity('Hero', [scriptComponent(broken.id)]), entity('Other', [scriptComponent(steady.id)])])], [broken, steady]),
    );
    game.frames.frames(2);
    const errors = game.logs.filter((line) => line.level === 'error');
    expect(errors.map((line) => line.message)).toEqual(['Hero.update(): boom 1', 'Hero.update(): boom 1']);
    expect(errors[0].location).toMatchObject({ assetId: broken.id, file: 'Broken.ts', line: 6, column: 11, method: 'update' });
    expect(errors[0].location?.stack).toContain('velto://scripts/Broken.ts');
    expect(scriptLines(game.messages('info'))).toEqual(['Steady.update', 'Steady.update']);
  });

  // Node with source-map support rewrites stack positions itself; locations must come out the same.
  // A name that needs URI escaping must be named alike by the map and by the evaluated code.
  it.each([
    { engine: 'an engine that leaves stacks alone', sourceMaps: false, name: 'Located.ts' },
    { engine: 'an engine that maps stacks through source maps', sourceMaps: true, name: 'Located.ts' },
    { engine: 'an engine that leaves stacks alone', sourceMaps: false, name: 'Boss Fight%.ts' },
    { engine: 'an engine that maps stacks through source maps', sourceMaps: true, name: 'Boss Fight%.ts' },
  ])('locates an error and a log line in the TypeScript source of $name with $engine', async ({ sourceMaps, name }) => {
    const asset = await compiledScript(
      name,
      [
        "import { Script, Debug } from '@engine/runtime';",
        '',
        'export default class Located extends Script {',
        '  count = 0;',
        '  update(): void {',
        '    this.count += 1;',
        "      Debug.warn('here');",
        "    throw new Error('boom');",
        '  }',
        '}',
      ].join('\n'),
    );
    // The test runner formats stacks itself; Node's own formatter is the one that applies maps.
    const runnerFormatter = Error.prepareStackTrace;
    if (sourceMaps) delete (Error as { prepareStackTrace?: unknown }).prepareStackTrace;
    process.setSourceMapsEnabled(sourceMaps);
    try {
      const game = await startHeadless(project([scene('Main', [entity('Hero', [scriptComponent(asset.id)])])], [asset]));
      game.frames.frame();
      const located = game.logs.filter((line) => line.location).map((line) => [line.message, line.location?.file, line.location?.line, line.location?.column]);
      expect(located).toEqual([
        ['here', name, 7, 13],
        ['Hero.update(): boom', name, 8, 11],
      ]);
    } finally {
      process.setSourceMapsEnabled(false);
      Error.prepareStackTrace = runnerFormatter;
    }
  });

  it.each([
    ['a text', "'out of lives'", 'out of lives'],
    ['a number', '42', '42'],
    ['an error-like record', "{ message: 'from a record' }", 'from a record'],
    ['undefined', 'undefined', 'Unknown script error'],
    ['a record without a message', '{ code: 3 }', 'Unknown script error'],
  ])('reports a thrown %s by its text, or as an unknown script error when it has none', async (_label, thrown, message) => {
    const asset = await compiledScript(
      'Odd.ts',
      `import { Script } from '@engine/runtime';\nexport default class Odd extends Script { start() { throw ${thrown}; } }`,
    );
    const game = await startHeadless(project([scene('Main', [entity('Hero', [scriptComponent(asset.id)])])], [asset]));
    expect(game.messages('error')).toEqual([`Hero.start(): ${message}`]);
    expect(game.logs.find((line) => line.level === 'error')?.location).toMatchObject({ line: 1, column: 1, method: 'start' });
  });

  it('attributes Debug.log to the calling line and writes records as JSON', async () => {
    const asset = await compiledScript(
      'Logger.ts',
      ['import { Script, Debug } from "@engine/runtime";', 'export default class Logger extends Script {', '  update() {', "    Debug.log({ a: 1 }, 'x');", '  }', '}'].join('\n'),
    );
    const game = await startHeadless(project([scene('Main', [entity('Hero', [scriptComponent(asset.id)])])], [asset]));
    game.frames.frame();
    const line = game.logs.find((candidate) => candidate.message === '{"a":1} x');
    expect(line).toMatchObject({ level: 'info', location: { file: 'Logger.ts', line: 4 } });
  });

  it('maps console calls of a module to their levels', async () => {
    const asset = await compiledScript(
      'Console.ts',
      `import { Script } from '@engine/runtime';
console.info('loaded');
export default class C extends Script { start() { console.log('l'); console.warn('w'); console.error('e'); } }`,
    );
    const game = await startHeadless(project([scene('Main', [entity('Hero', [scriptComponent(asset.id)])])], [asset]));
    expect(game.logs.filter((line) => line.location).map((line) => `${line.level}:${line.message}`)).toEqual([
      'info:loaded',
      'info:l',
      'warning:w',
      'error:e',
    ]);
  });
});

describe('log routing', () => {
  it('restores the platform console sink after a script call throws', async () => {
    const asset = await compiledScript(
      'Thrower.ts',
      `import { Script, Debug } from '@engine/runtime';\nexport default class T extends Script { update() { Debug.log('inside'); throw new Error('x'); } }`,
    );
    const game = await startHeadless(project([scene('Main', [entity('Hero', [scriptComponent(asset.id)])])], [asset]));
    game.frames.frame();
    const spy = vi.spyOn(console, 'log').mockImplementation(() => {});
    try {
      Debug.log('outside');
      expect(spy).toHaveBeenCalledWith('outside');
    } finally {
      spy.mockRestore();
    }
    expect(game.messages()).not.toContain('outside');
    expect(game.messages()).toContain('inside');
  });

  it('attributes an error of an imported module to that module and reports UI listener errors', async () => {
    const helper = await compiledScript('helper.ts', `export function explode(): never {\n  throw new Error('helper broke');\n}`);
    const main = await compiledScript(
      'Main.ts',
      `import { Script } from '@engine/runtime';
import { explode } from './helper';
export default class Main extends Script { start() { this.entity.events.on('click', () => explode()); } }`,
    );
    const button = entity('Button', [scriptComponent(main.id)]);
    const game = await startHeadless(project([scene('Main', [button])], [helper, main]));
    game.runtime.dispatchUIEvent(button.id, 'click');
    const error = game.logs.find((line) => line.level === 'error');
    expect(error?.message).toBe('Button.click(): helper broke');
    // The first script frame of the stack is the helper's throw: the location points there.
    expect(error?.location).toMatchObject({ assetId: helper.id, file: 'helper.ts', line: 2, column: 9, method: 'click' });
  });
});

describe('module loading failures', () => {
  const cases: { title: string; files: Record<string, string>; expected: string }[] = [
    {
      title: 'a package import',
      files: { 'Main.ts': `import 'lodash';\nimport { Script } from '@engine/runtime';\nexport default class M extends Script {}` },
      expected: 'Hero.create(): Unsupported script import "lodash". Use @engine/runtime or a relative script path.',
    },
    {
      title: 'a relative import with no script behind it',
      files: { 'Main.ts': `import { x } from './nothing';\nimport { Script } from '@engine/runtime';\nexport default class M extends Script { y = x; }` },
      expected: 'Hero.create(): Cannot resolve "./nothing" from Main.ts',
    },
    {
      title: 'a module without a default export',
      files: { 'Main.ts': `export const value = 1;` },
      expected: 'Hero.create(): Script Main.ts does not export a default class',
    },
    {
      title: 'a module that throws while evaluating',
      files: { 'Main.ts': `throw new Error('bad module');` },
      expected: 'Hero.create(): bad module',
    },
    {
      title: 'a module that throws a text while evaluating',
      files: { 'Main.ts': `throw 'no level data';` },
      expected: 'Hero.create(): no level data',
    },
    {
      title: 'a module that throws a value without text while evaluating',
      files: { 'Main.ts': `throw undefined;` },
      expected: 'Hero.create(): Script Main.ts failed to evaluate',
    },
    {
      title: 'a constructor that throws',
      files: {
        'Main.ts': `import { Script } from '@engine/runtime';\nexport default class M extends Script { constructor() { super(); throw new Error('no way'); } }`,
      },
      expected: 'Hero.create(): no way',
    },
  ];

  it.each(cases)('logs $title once as a create error', async ({ files, expected }) => {
    const assets = await Promise.all(Object.entries(files).map(([name, source]) => compiledScript(name, source)));
    const game = await startHeadless(project([scene('Main', [entity('Hero', [scriptComponent(assets[0].id)])])], assets));
    game.frames.frames(3);
    expect(game.messages('error')).toEqual([expected]);
  });

  it('drops what a failing module registered before each retry', async () => {
    const asset = await compiledScript(
      'Leaky.ts',
      `import { Events, Timer, Debug } from '@engine/runtime';
Events.on('ping', () => Debug.log('leaked listener'));
Timer.every(0.001, () => Debug.log('leaked timer'));
throw new Error('half loaded');`,
    );
    const pinger = await compiledScript(
      'Pinger.ts',
      `import { Script, Events } from '@engine/runtime';\nexport default class P extends Script { update() { Events.emit('ping'); } }`,
    );
    const game = await startHeadless(
      project([scene('Main', [entity('Hero', [scriptComponent(asset.id)]), entity('Pinger', [scriptComponent(pinger.id)])])], [asset, pinger]),
    );
    game.frames.frames(3);
    expect(game.messages('info').filter((line) => line.startsWith('leaked'))).toEqual([]);
    expect(game.messages('error')).toEqual(['Hero.create(): half loaded']);
  });

  it('logs a script that has not compiled once, with its diagnostics, until its asset changes', async () => {
    const failed = scriptAssetRecord('Bad.ts', { diagnostics: ["'}' expected.", 'second'] });
    const bare = scriptAssetRecord('Bare.ts');
    const holder = entity('Hero', [scriptComponent(failed.id), scriptComponent(bare.id)]);
    const game = await startHeadless(project([scene('Main', [holder])], [failed, bare]));
    game.frames.frames(5);
    expect(game.messages('error')).toEqual(["'}' expected.\nsecond", 'Bare.ts has not compiled']);
    expect(game.logs.find((line) => line.level === 'error')?.location).toEqual({ assetId: failed.id, file: 'Bad.ts', line: 1, column: 1 });
    const live = game.runtime.getScene().entities.find((candidate) => candidate.id === holder.id)!;
    (live.components[1] as ScriptComponent).scriptAssetId = bare.id;
    game.frames.frame();
    expect(game.messages('error')).toEqual(["'}' expected.\nsecond", 'Bare.ts has not compiled', 'Bare.ts has not compiled']);
  });

  it('warns once about a Script component without an asset', async () => {
    const game = await startHeadless(project([scene('Main', [entity('Hero', [scriptComponent(null)])])]));
    game.frames.frames(3);
    expect(game.messages('warning')).toEqual(['Script component has no script asset']);
  });
});

describe('module evaluation', () => {
  it('resolves relative imports, extensions and index files case-insensitively', async () => {
    const util = await compiledScript('lib/Util.ts', `export const twice = (n: number) => n * 2;`);
    const index = await compiledScript('lib/shapes/index.ts', `export const sides = 3;`);
    const main = await compiledScript(
      'game/Main.ts',
      `import { Script, Debug } from '@engine/runtime';
import { twice } from '../LIB/util';
import { sides } from '../lib/./shapes';
export default class Main extends Script { start() { Debug.log(twice(sides), __filename, __dirname); } }`,
    );
    const game = await startHeadless(project([scene('Main', [entity('Hero', [scriptComponent(main.id)])])], [util, index, main]));
    expect(scriptLines(game.messages('info'))).toEqual(['6 game/Main.ts game']);
  });

  it('lets circular imports see what the other module has defined so far', async () => {
    const a = await compiledScript(
      'a.ts',
      `import { Script, Debug } from '@engine/runtime';
export const fromA = 'A';
import { fromB, readA } from './b';
export default class A extends Script { start() { Debug.log(fromB, readA()); } }`,
    );
    const b = await compiledScript(
      'b.ts',
      `import * as a from './a';
export const seenAtLoad = a.fromA;
export const fromB = 'B saw ' + seenAtLoad;
export function readA() { return a.fromA; }`,
    );
    const game = await startHeadless(project([scene('Main', [entity('Hero', [scriptComponent(a.id)])])], [a, b]));
    expect(scriptLines(game.messages('info'))).toEqual(['B saw A A']);
  });

  it('gives each script instance its own module state', async () => {
    const counter = await compiledScript(
      'Counter.ts',
      `import { Script, Debug } from '@engine/runtime';
let count = 0;
export default class Counter extends Script { start() { count += 1; Debug.log(count); } }`,
    );
    const game = await startHeadless(
      project([scene('Main', [entity('One', [scriptComponent(counter.id)]), entity('Two', [scriptComponent(counter.id)])])], [counter]),
    );
    expect(scriptLines(game.messages('info'))).toEqual(['1', '1']);
  });

  describe('one class for the instances of a stateless module', () => {
    const stateless = `import { Script, Time } from '@engine/runtime';
export default class Mover extends Script { update() { this.transform.translate({ x: Time.deltaTime, y: 0 }); } }`;
    const stateful = `import { Script } from '@engine/runtime';
let moved = 0;
export default class Mover extends Script { update() { moved += 1; } }`;

    function host(game: ProjectData, extra?: ScriptSystemOptions['engineModuleMembers']): ScriptSystem {
      const live = game.scenes[0];
      const save = inertSystemFactories.createSave(game);
      return new ScriptSystem({
        project: game,
        scene: live,
        physics: inertPhysics(),
        input: inertInput(),
        sceneManager: new RuntimeSceneManager(() => {}, () => live),
        game: new RuntimeGameContext(() => false, () => {}, () => {}),
        save,
        dialogue: inertDialogueApi,
        audioMixer: inertSystemFactories.createAudioMixer(game, save),
        onStructureChanged: () => {},
        playAudio: () => {},
        log: () => {},
        engineModuleMembers: extra,
      });
    }

    // Whether two components using the same script got instances of one class.
    const cases: Array<[string, string, ScriptSystemOptions['engineModuleMembers'], boolean]> = [
      ['a stateless module', stateless, undefined, true],
      ['a module with a module-level variable', stateful, undefined, false],
      ['a stateless module whose engine members differ per instance', stateless, ({ ownerId }) => ({ Time: { ownerId } }), false],
    ];

    it.each(cases)('for %s', async (_label, source, extra, sameClass) => {
      const asset = await compiledScript('Mover.ts', source);
      const one = entity('One', [scriptComponent(asset.id)]);
      const two = entity('Two', [scriptComponent(asset.id)]);
      const scripts = host(project([scene('Main', [one, two])], [asset]), extra);
      scripts.start();
      const [first] = scripts.instancesOn(one.id);
      const [second] = scripts.instancesOn(two.id);
      expect(first).toBeDefined();
      expect(first !== second).toBe(true);
      expect(first.constructor === second.constructor).toBe(sameClass);
      scripts.destroy();
    });
  });

  it('keeps the desktop bridge globals out of a script by name', async () => {
    const names = ['veltoDesktop', '__veltoShell', 'qt', 'QWebChannel'];
    const globals = globalThis as Record<string, unknown>;
    for (const name of names) globals[name] = { reachable: true };
    try {
      const probe = await compiledScript(
        'Probe.ts',
        `import { Script, Debug } from '@engine/runtime';
declare const ${names.map((name) => `${name}: unknown`).join(', ')};
export default class Probe extends Script { start() { Debug.log(${names.map((name) => `typeof ${name}`).join(', ')}); } }`,
      );
      const game = await startHeadless(project([scene('Main', [entity('Hero', [scriptComponent(probe.id)])])], [probe]));
      expect(scriptLines(game.messages('info'))).toEqual([names.map(() => 'undefined').join(' ')]);
    } finally {
      for (const name of names) delete globals[name];
    }
  });
});

describe('timers and events', () => {
  it('fires a repeating timer at most once per update and carries the lag', async () => {
    const asset = await compiledScript(
      'Ticker.ts',
      `import { Script, Debug } from '@engine/runtime';
export default class Ticker extends Script { n = 0; start() { this.timer.every(0.01, () => { this.n += 1; }); } update() { Debug.log(this.n); } }`,
    );
    const game = await startHeadless(project([scene('Main', [entity('Hero', [scriptComponent(asset.id)])])], [asset]));
    game.frames.frames(3, 1000 / 30);
    expect(scriptLines(game.messages('info'))).toEqual(['1', '2', '3']);
  });

  it('keeps unscaled timers running while paused and holds scaled ones', async () => {
    const asset = await compiledScript(
      'Clock.ts',
      `import { Script, Debug } from '@engine/runtime';
export default class Clock extends Script {
  start() {
    this.timer.after(0.05, () => Debug.log('unscaled'), { unscaled: true });
    this.timer.after(0.05, () => Debug.log('scaled'));
  }
}`,
    );
    const game = await startHeadless(project([scene('Main', [entity('Hero', [scriptComponent(asset.id)])])], [asset]));
    game.runtime.pause();
    game.frames.frames(6);
    expect(scriptLines(game.messages('info'))).toEqual(['unscaled']);
    game.runtime.resume();
    game.frames.frames(6);
    expect(scriptLines(game.messages('info'))).toEqual(['unscaled', 'scaled']);
  });

  it('reports a failing timer callback as a timer error and keeps the timer repeating', async () => {
    const asset = await compiledScript(
      'Faulty.ts',
      `import { Script } from '@engine/runtime';
export default class Faulty extends Script { start() { this.timer.every(0.001, () => { throw new Error('tick'); }); } }`,
    );
    const game = await startHeadless(project([scene('Main', [entity('Hero', [scriptComponent(asset.id)])])], [asset]));
    game.frames.frames(2);
    expect(game.messages('error')).toEqual(['Hero.timer(): tick', 'Hero.timer(): tick']);
  });

  it('delivers UI events on the entity bus to listeners of its scripts', async () => {
    const asset = await compiledScript(
      'Button.ts',
      `import { Script, Debug } from '@engine/runtime';
export default class Button extends Script { start() { this.entity.events.on('click', () => Debug.log('clicked ' + this.entity.name)); } }`,
    );
    const button = entity('Play', [scriptComponent(asset.id)]);
    const game = await startHeadless(project([scene('Main', [button])], [asset]));
    game.runtime.dispatchUIEvent(button.id, 'click');
    game.runtime.dispatchUIEvent(button.id, 'pointerexit');
    expect(scriptLines(game.messages('info'))).toEqual(['clicked Play']);
  });
});

describe('destroy and ownership', () => {
  const owner = `import { Script, Debug, Events } from '@engine/runtime';
export default class Owner extends Script {
  start() {
    const name = this.entity.name;
    this.timer.every(0.001, () => Debug.log('tick ' + name));
    Events.on('ping', () => Debug.log('pong ' + name));
  }
  onDestroy() { Debug.log('destroyed ' + this.entity.exists); }
}`;

  it('stops the timers and listeners of a destroyed clone only, keeping the original', async () => {
    const asset = await compiledScript('Owner.ts', owner);
    const controller = await compiledScript(
      'Controller.ts',
      `import { Script, Scene, Events, Debug } from '@engine/runtime';
export default class Controller extends Script {
  frame = 0;
  copy: any;
  update() {
    this.frame += 1;
    if (this.frame === 1) this.copy = Scene.findByName('Spawner')!.clone();
    if (this.frame === 3) this.copy.destroy();
    Events.emit('ping');
  }
}`,
    );
    const game = await startHeadless(
      project([scene('Main', [entity('Spawner', [scriptComponent(asset.id)]), entity('Brain', [scriptComponent(controller.id)])])], [asset, controller]),
    );
    game.frames.frames(4);
    const lines = scriptLines(game.messages('info'));
    // Frame 3 destroys the copy from Brain's update; its onDestroy follows at the next synchronisation.
    expect(lines.filter((line) => line.startsWith('destroyed'))).toEqual(['destroyed false']);
    const afterDestroy = lines.slice(lines.indexOf('destroyed false') + 1);
    expect(afterDestroy).toContain('tick Spawner');
    expect(afterDestroy).toContain('pong Spawner');
    expect(afterDestroy.filter((line) => line.endsWith('Spawner Copy'))).toEqual([]);
    expect(lines.filter((line) => line === 'tick Spawner').length).toBe(4);
  });

  it('stops the timers of an entity destroyed from its own update at once', async () => {
    const asset = await compiledScript(
      'Doomed.ts',
      `import { Script, Debug } from '@engine/runtime';
export default class Doomed extends Script {
  start() { this.timer.after(0, () => Debug.log('timer ran')); }
  update() { this.entity.destroy(); }
  onDisable() { Debug.log('disabled'); }
  onDestroy() { Debug.log('gone'); }
}`,
    );
    const game = await startHeadless(project([scene('Main', [entity('Hero', [scriptComponent(asset.id)])])], [asset]));
    // The first frame's timers run before its updates: the timer was due then.
    game.frames.frames(3);
    expect(scriptLines(game.messages('info'))).toEqual(['timer ran', 'disabled', 'gone']);
    expect(game.messages('error')).toEqual([]);
  });
});
