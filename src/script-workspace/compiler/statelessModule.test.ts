import { describe, expect, it } from 'vitest';
import { compileScriptAsset, type CompilableAsset } from './compileScriptAsset';

function script(sourceText: string): CompilableAsset {
  return { type: 'script', name: 'Mover.ts', sourceText };
}

async function judged(sourceText: string): Promise<boolean | undefined> {
  const compiled = await compileScriptAsset(script(sourceText));
  expect(compiled.diagnostics).toEqual([]);
  return compiled.statelessModule;
}

const IMPORTS = `import { Script, property, Vector2, Math2D, Input, Time, Debug, Timer, Events, Scene, Physics2D, instantiate, destroy } from '@engine/runtime';\n`;

function withClass(members: string, before = ''): string {
  return `${IMPORTS}${before}\nexport default class Mover extends Script {\n${members}\n}\n`;
}

const MOVER = `  @property() speed = 120;
  @property({ min: -1, max: 1, label: 'Sway', options: ['a', 'b'] }) amplitude = 20;
  private elapsed = 0;
  update(delta: number): void {
    this.elapsed += delta;
    const position = this.transform.position;
    position.x += this.speed * delta;
    position.y = Math.sin(this.elapsed) * this.amplitude;
  }`;

// Module texts that one evaluation may serve for every instance: nothing in them differs between
// a shared evaluation and one per instance.
const shared: Array<[string, string]> = [
  ['a class with property fields and an update', withClass(MOVER)],
  ['an anonymous default class', `${IMPORTS}export default class extends Script { update() { Debug.log(Time.deltaTime); } }`],
  ['members the runtime shares, called and constructed', withClass(`  v = new Vector2(1, 2);\n  update() { if (Input.isPressed('Jump')) this.v.y = Math2D.clamp(this.v.y - 1, -5, 5); }`)],
  ['literal constants at module level', withClass(`  update() { this.transform.rotate(TURN * SCALE); }`, `const TURN = 5;\nconst SCALE = -0.5;\nconst LABEL = 'spin';`)],
  ['console log calls', withClass(`  start() { console.log('started', this.entity.name); console.warn('w'); }`)],
  ['interface and type declarations', withClass(`  hit: Hit | null = null;`, `interface Hit { at: number }\ntype Speed = number;`)],
  ['several classes and named exports', `${IMPORTS}export class Helper extends Script {}\nexport const SIDES = 3;\nexport default class Mover extends Script { start() { this.timer.after(1, () => Debug.log(SIDES)); } }`],
  ['a namespace import of the engine', `import * as engine from '@engine/runtime';\nexport default class Mover extends engine.Script { update() { engine.Debug.log(engine.Time.elapsed); } }`],
  ['private fields, getters and local closures', withClass(`  #hits = 0;\n  get hits() { return this.#hits; }\n  onCollisionEnter() { const add = (n: number) => { this.#hits += n; }; add(1); }`)],
];

// Module texts whose instances could tell a shared evaluation apart.
const own: Array<[string, string]> = [
  ['a module-level variable', withClass(`  update() { count += 1; }`, 'let count = 0;')],
  ['an exported variable written', withClass(`  update() { count += 1; }`, 'export let count = 0;')],
  ['a module-level list', withClass(`  start() { seen.push(this.entity.id); }`, 'const seen: string[] = [];')],
  ['a module-level function', withClass(`  update() { step(); }`, 'function step() {}')],
  ['work at evaluation', withClass('', `Debug.log('loaded');`)],
  ['a static field', withClass('  static made = 0;')],
  ['a static block', withClass('  static { }')],
  ['the per-instance timer', withClass(`  start() { Timer.after(1, () => {}); }`)],
  ['the per-instance events', withClass(`  start() { Events.emit('spawned'); }`)],
  ['the per-instance scene query', withClass(`  start() { Scene.findByName('Hero'); }`)],
  ['the per-instance physics queries', withClass(`  start() { Physics2D.raycast({ x: 0, y: 0 }, { x: 1, y: 0 }); }`)],
  ['the engine instantiate', withClass(`  start() { instantiate(this.entity as never); }`)],
  ['the engine destroy', withClass(`  start() { destroy(); }`)],
  ['an engine member written', `import * as engine from '@engine/runtime';\nexport default class Mover extends engine.Script { start() { (engine as any).Time = null; } }`],
  ['the module exports', withClass(`  start() { (globalThis as any).x = typeof exports; }`)],
  ['the console itself', withClass(`  start() { const log = console; log.log('x'); }`)],
  ['the class by its name', withClass(`  start() { (Mover as any).last = this.entity.id; }`)],
  ['the class through its instance', withClass(`  start() { (this.constructor as any).last = 1; }`)],
  ['a prototype', withClass(`  start() { Object.getPrototypeOf(this).shared = 1; }`)],
  ['this handed on', withClass(`  start() { keep(this); }`, 'declare function keep(value: unknown): void;')],
  ['new.target', withClass(`  constructor() { super(); (new.target as any).made = true; }`)],
  ['eval', withClass(`  start() { eval('1'); }`)],
  ['a relative import', withClass('', `import { twice } from './Util';\nvoid twice;`)],
  ['a used relative import', withClass(`  start() { twice(2); }`, `import { twice } from './Util';`)],
  ['a decorator of its own', withClass('  @tracked speed = 1;', 'declare function tracked(target: object, key: string): void;')],
  ['decorator options that are not literals', withClass('  @property({ min: Math.random() }) speed = 1;')],
  ['an enum', withClass('', 'enum Mode { A, B }\nvoid Mode;')],
];

describe('stateless script modules', () => {
  it.each(shared)('shares %s', async (_label, source) => {
    expect(await judged(source)).toBe(true);
  });

  it.each(own)('evaluates afresh with %s', async (_label, source) => {
    expect(await judged(source)).toBe(false);
  });

  it('drops the judgement with the compiled source when a later compile fails', async () => {
    const compiled = await compileScriptAsset(script(withClass(MOVER)));
    expect(compiled.statelessModule).toBe(true);
    const broken = await compileScriptAsset({ ...compiled, sourceText: withClass('  update( {') });
    expect(broken).not.toHaveProperty('statelessModule');
    expect(broken).not.toHaveProperty('compiledSource');
  });
});
