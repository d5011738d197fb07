import path from 'node:path';
import { describe, expect, it } from 'vitest';
import { compileScriptAsset } from '../compiler/compileScriptAsset';
import { createScriptAsset } from '../scriptEditor/scriptAssetRecord';
import { REPOSITORY_ROOT } from '../build/engineSources';
import { scriptTypeErrors } from '../testing/scriptTypeErrors';
import { SCRIPT_TEMPLATES, SCRIPT_TEMPLATE_CATEGORIES, findScriptTemplate, generateTemplateSource, scriptClassName } from './scriptTemplates';

// The inspector properties each template must declare: name = default, with its limits.
const v = (x: number, y: number) => ({ x, y });
const EXPECTED: Record<string, Record<string, unknown>> = {
  'empty-script': {},
  'basic-script': { logLifecycle: true },
  'game-manager': { score: [0, { min: 0 }], nextScene: '', pauseAction: 'Pause' },
  'platformer-controller': { moveSpeed: [5, { min: 0, step: 0.5 }], jumpForce: [12, { min: 0, step: 0.5 }], flipSprite: true, idleAnimation: 'Idle', walkAnimation: 'Walk', jumpAnimation: 'Jump' },
  'top-down-controller': { moveSpeed: [5, { min: 0, step: 0.5 }], flipSprite: true, idleAnimation: 'Idle', walkAnimation: 'Walk' },
  'character-health': { maxHealth: [100, { min: 1 }], currentHealth: [100, { min: 0 }], invulnerabilityTime: [0.25, { min: 0 }] },
  'camera-follow': { target: [null, { type: 'entity' }], offset: v(0, 0), smoothness: [8, { min: 0, max: 30 }], followSpeed: [1000, { min: 0 }], deadZone: v(24, 16), useBounds: false, boundsMin: v(-1000, -1000), boundsMax: v(1000, 1000) },
  'camera-shake': { duration: [0.25, { min: 0 }], intensity: [8, { min: 0 }] },
  collectible: { collectorName: 'Player', scoreValue: [1, {}], playAudio: true },
  projectile: { direction: v(1, 0), speed: [12, { min: 0 }], damage: [10, { min: 0 }], lifetime: [3, { min: 0 }] },
  'moving-platform': { startPoint: v(-100, 0), endPoint: v(100, 0), speed: [60, { min: 0 }], loop: true, pingPong: true, waitTime: [0.5, { min: 0 }] },
  teleporter: { target: [null, { type: 'entity' }], travelerName: 'Player', offset: v(0, 0) },
  'scene-transition': { sceneName: 'NextScene', travelerName: 'Player' },
  'object-spawner': { prefab: [null, { type: 'prefab' }], spawnInterval: [1, { min: 0.05 }], maximumActiveObjects: [10, { min: 1, step: 1 }], spawnOffset: v(0, 0), autoStart: true },
  'damage-area': { damage: [10, { min: 0 }], targetLayer: 'Player' },
  checkpoint: { playerTag: 'Player' },
  pickup: { pickupId: 'health', amount: [1, {}] },
  'enemy-patrol': { pointA: v(-100, 0), pointB: v(100, 0), movementSpeed: [3, { min: 0 }], waitTime: [0.5, { min: 0 }], flipSprite: true, walkAnimation: 'Walk' },
  'enemy-follow': { target: [null, { type: 'entity' }], detectionDistance: [300, { min: 0 }], stopDistance: [24, { min: 0 }], movementSpeed: [3, { min: 0 }] },
  'basic-enemy-ai': { target: [null, { type: 'entity' }], patrolStart: v(-100, 0), patrolEnd: v(100, 0), patrolSpeed: [2, { min: 0 }], chaseSpeed: [4, { min: 0 }], detectionDistance: [180, { min: 0 }] },
  timer: { duration: [1, { min: 0 }], loop: false, autoStart: true },
  'destroy-after-time': { lifetime: [2, { min: 0 }] },
  'rotate-object': { degreesPerSecond: [90, {}] },
  'event-listener': { eventName: 'player-died' },
};

describe('script templates', () => {
  it('lists the 24 templates in category order with unique ids', () => {
    expect(SCRIPT_TEMPLATES).toHaveLength(24);
    expect(new Set(SCRIPT_TEMPLATES.map((entry) => entry.id)).size).toBe(24);
    const order = SCRIPT_TEMPLATES.map((entry) => SCRIPT_TEMPLATE_CATEGORIES.indexOf(entry.category));
    expect(order).toEqual([...order].sort((a, b) => a - b));
    expect(findScriptTemplate('no-such-template').id).toBe('empty-script');
  });

  it('makes the empty script exactly', () => {
    expect(generateTemplateSource('empty-script', 'Mover')).toBe(
      'import { Script } from "@engine/runtime";\n\nexport default class Mover extends Script {\n\n    start() {\n\n    }\n\n    update(delta: number) {\n        void delta;\n    }\n}\n',
    );
  });

  it.each(SCRIPT_TEMPLATES.map((entry) => [entry.id, entry] as const))('%s compiles cleanly and declares its inspector properties', async (id, entry) => {
    const asset = await compileScriptAsset(createScriptAsset(entry.defaultName, 'asset_test', id));
    expect(asset.diagnostics).toEqual([]);
    expect(asset.compiledSource).toContain(`class ${scriptClassName(entry.defaultName)}`);
    const declared = Object.fromEntries(
      (asset.scriptProperties ?? []).map((p) => {
        const limits = Object.fromEntries((['min', 'max', 'step'] as const).filter((k) => p[k] !== undefined).map((k) => [k, p[k]]));
        const explicit = p.type === 'entity' || p.type === 'prefab' ? { type: p.type } : {};
        return [p.name, p.type === 'number' || p.type === 'entity' || p.type === 'prefab' ? [p.defaultValue, { ...explicit, ...limits }] : p.defaultValue];
      }),
    );
    expect(declared).toEqual(EXPECTED[id]);
  });

  it('type-checks every template against the engine module under the editor\'s strict options', () => {
    const files = Object.fromEntries(
      SCRIPT_TEMPLATES.map((entry) => [path.join(REPOSITORY_ROOT, `.templates/${entry.id}.ts`), entry.generate(scriptClassName(entry.defaultName))]),
    );
    expect(scriptTypeErrors(files)).toEqual([]);
  });

  it('catches a wrong call to the engine', () => {
    const file = path.join(REPOSITORY_ROOT, '.templates/broken.ts');
    const errors = scriptTypeErrors({ [file]: 'import { Script } from "@engine/runtime";\nexport default class B extends Script { start() { this.entity.setVelocity("fast"); } }\n' });
    expect(errors.join('\n')).toMatch(/broken\.ts: Expected 2 arguments/);
  });
});

describe('script names', () => {
  it.each([
    ['my cool-script', 'MyCoolScript'],
    ['2d player', 'Script2dPlayer'],
    ['class', 'ScriptClass'],
    ['Player.tsx', 'Player'],
    ['', 'NewScript'],
    ['$store', '$store'],
  ])('%j gives the class %s', (name, expected) => {
    expect(scriptClassName(name)).toBe(expected);
  });
});
