// The real SceneRenderer in headless Chromium: when the per-frame patch takes a
// changed scene and when it asks for a rebuild, the gameplay camera across
// frames and scenes, where camera children and parallax layers are drawn, and
// the editor overlay seam.
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import {
  createAnchor,
  createCamera2D,
  createLight2D,
  createParallaxLayer,
  createParticleEmitter,
  createSpriteRenderer,
  createTextRenderer,
  createUICanvas,
  vec,
} from '../src/engine/components/factories';
import { createTilemap } from '../src/engine/components/tilemap';
import type { EngineComponent, EntityData, SceneData } from '../src/shared/types';
import { fixtureEntity, imageAsset } from './render-support/fixtures';
import { openRendererHarness, type HarnessPage } from './render-support/harnessPage';
import type { RendererHarness } from './render-support/harness/harness';
import { pngDataUrl } from './render-support/png';

function scene(entities: EntityData[], id = 'scene_patch'): SceneData {
  return { schemaVersion: 1, id, name: id, entities, rootEntityIds: entities.filter((e) => !e.parentId).map((e) => e.id) };
}

/** A deep copy with one change applied. */
function changed(base: SceneData, change: (copy: SceneData) => void): SceneData {
  const copy = JSON.parse(JSON.stringify(base)) as SceneData;
  change(copy);
  return copy;
}

function componentOf<T extends EngineComponent['type']>(s: SceneData, entityIndex: number, type: T): Extract<EngineComponent, { type: T }> {
  return s.entities[entityIndex].components.find((c) => c.type === type) as Extract<EngineComponent, { type: T }>;
}

const white = imageAsset('asset_white', 'white.png', pngDataUrl(1, 1, [[255, 255, 255, 255]]), 1, 1);
const grey = imageAsset('asset_grey', 'grey.png', pngDataUrl(1, 1, [[128, 128, 128, 255]]), 1, 1);

function baseScene(): SceneData {
  const tilemap = createTilemap(2, 2, vec(16, 16));
  tilemap.layers[0].tiles = [0, -1, -1, 1];
  return scene([
    fixtureEntity('camera', vec(0, 0), [createCamera2D(vec(320, 180))]),
    fixtureEntity('hero', vec(10, 20), [{ ...createSpriteRenderer('asset_white', vec(16, 16)), sortingLayer: 1 }]),
    fixtureEntity('label', vec(0, -40), [createTextRenderer('Score')]),
    fixtureEntity('ground', vec(-100, 40), [tilemap]),
    fixtureEntity('lamp', vec(50, 0), [createLight2D()]),
    fixtureEntity('sparks', vec(-50, 0), [createParticleEmitter()]),
  ]);
}

/** A new UI canvas with the hero sprite anchored under it: the UI layer draws the hero from then on. */
function anchorUnderCanvas(s: SceneData, place: 'start' | 'end', enabled = true): void {
  const canvas = { ...fixtureEntity('hud', vec(0, 0), [createUICanvas()]), enabled };
  const hero = s.entities[1];
  hero.parentId = canvas.id;
  hero.components.push(createAnchor('center', vec(16, 16)));
  canvas.children.push(hero.id);
  if (place === 'start') s.entities.unshift(canvas);
  else s.entities.push(canvas);
}

let harness: HarnessPage;

beforeAll(async () => {
  harness = await openRendererHarness();
});

afterAll(async () => {
  await harness?.close();
});

/** Calls one harness function in the page with JSON arguments. */
const call = <K extends keyof RendererHarness>(name: K, ...args: Parameters<RendererHarness[K]>): Promise<Awaited<ReturnType<RendererHarness[K]>>> =>
  harness.page.evaluate(
    ({ name, args }) => {
      const functions = (window as unknown as { harness: Record<string, (...values: unknown[]) => unknown> }).harness;
      return functions[name](...args);
    },
    { name, args: args as unknown[] },
  ) as Promise<Awaited<ReturnType<RendererHarness[K]>>>;

function patch(before: SceneData, after: SceneData, options: { validateStaticContent?: boolean; preload?: string[] } = {}): Promise<boolean> {
  return harness.page.evaluate(
    (trial) => (window as unknown as { harness: RendererHarness }).harness.patchAfterRender(trial),
    { before, after, assets: [white, grey], ...options },
  );
}

describe('per-frame patch', () => {
  const cases: Array<{ name: string; change: (s: SceneData) => void; expected: boolean; validateStaticContent?: boolean; preload?: string[] }> = [
    { name: 'an unchanged scene patches', change: () => undefined, expected: true },
    { name: 'moving, rotating, tinting and flashing a sprite patches', change: (s) => {
      s.entities[1].components[0] = { ...s.entities[1].components[0], position: vec(90, 90), rotation: 45 } as EngineComponent;
      Object.assign(componentOf(s, 1, 'SpriteRenderer'), { tint: '#ff0000', hitFlash: 0.5, flipX: true, alpha: 0.5 });
    }, expected: true },
    { name: 'a sprite whose sorting layer changed asks for a rebuild', change: (s) => void (componentOf(s, 1, 'SpriteRenderer').sortingLayer = 5), expected: false },
    { name: 'a component added during play asks for a rebuild', change: (s) => void s.entities[1].components.push(createTextRenderer('new')), expected: false },
    { name: 'a disabled entity asks for a rebuild', change: (s) => void (s.entities[2].enabled = false), expected: false },
    { name: 'a disabled transform asks for a rebuild', change: (s) => void (s.entities[2].components[0].enabled = false), expected: false },
    { name: 'a new entity asks for a rebuild', change: (s) => void s.entities.push(fixtureEntity('extra', vec(0, 0), [createSpriteRenderer()])), expected: false },
    { name: 'a sprite switching to a loaded texture patches', change: (s) => void (componentOf(s, 1, 'SpriteRenderer').assetId = 'asset_grey'), expected: true },
    { name: 'a sprite switching to a texture not loaded yet asks for a rebuild', change: (s) => void (componentOf(s, 1, 'SpriteRenderer').assetId = 'asset_grey'), preload: ['asset_white'], expected: false },
    { name: 'new text content patches', change: (s) => void (componentOf(s, 2, 'TextRenderer').text = 'Score 10'), expected: true },
    { name: 'a new text style patches', change: (s) => void (componentOf(s, 2, 'TextRenderer').fontSize = 48), expected: true },
    { name: 'a text whose sorting layer changed asks for a rebuild', change: (s) => void (componentOf(s, 2, 'TextRenderer').sortingLayer = 3), expected: false },
    { name: 'a tilemap whose sorting layer changed asks for a rebuild', change: (s) => void (componentOf(s, 3, 'Tilemap').sortingLayer = 2), expected: false },
    { name: 'painted tiles patch when static content is not checked', change: (s) => void (componentOf(s, 3, 'Tilemap').layers[0].tiles[1] = 3), expected: true },
    { name: 'painted tiles ask for a rebuild when static content is checked', change: (s) => void (componentOf(s, 3, 'Tilemap').layers[0].tiles[1] = 3), validateStaticContent: true, expected: false },
    { name: 'a falloff change inside its bucket patches', change: (s) => void (componentOf(s, 4, 'Light2D').falloff = 0.62), expected: true },
    { name: 'a falloff change to another bucket asks for a rebuild', change: (s) => void (componentOf(s, 4, 'Light2D').falloff = 0.9), expected: false },
    { name: 'a light changing shape asks for a rebuild', change: (s) => void (componentOf(s, 4, 'Light2D').shape = 'box'), expected: false },
    { name: 'a light source moving to another bucket asks for a rebuild', change: (s) => void (componentOf(s, 4, 'Light2D').source = vec(0.5, 0)), expected: false },
    { name: 'light colour, intensity and radius patch', change: (s) => void Object.assign(componentOf(s, 4, 'Light2D'), { color: '#00ff00', intensity: 2, radius: 10 }), expected: true },
    { name: 'an emitter moved under a sprite changes its layer and asks for a rebuild', change: (s) => {
      s.entities[5].parentId = s.entities[1].id;
      s.entities[1].children.push(s.entities[5].id);
    }, expected: false },
    { name: 'a UI canvas turning up at the end of the list with nothing under it patches', change: (s) => void s.entities.push(fixtureEntity('hud', vec(0, 0), [createUICanvas()])), expected: true },
    { name: 'a UI canvas turning up at the end of the list over a sprite drawn before it asks for a rebuild', change: (s) => anchorUnderCanvas(s, 'end'), expected: false },
    { name: 'a UI canvas turning up at the start of the list over a sprite drawn after it asks for a rebuild', change: (s) => anchorUnderCanvas(s, 'start'), expected: false },
    { name: 'a UI canvas on a disabled entity turning up over a sprite drawn before it asks for a rebuild', change: (s) => anchorUnderCanvas(s, 'end', false), expected: false },
  ];

  it.each(cases)('$name', async ({ change, expected, validateStaticContent, preload }) => {
    const before = baseScene();
    expect(await patch(before, changed(before, change), { validateStaticContent, preload })).toBe(expected);
  });

  it('raised no page errors', () => {
    expect(harness.errors).toEqual([]);
  });
});

describe('sprites patched frame after frame', () => {
  const checker = imageAsset('asset_checker', 'checker.png', pngDataUrl(2, 2, [[255, 0, 0, 255], [0, 0, 255, 255], [0, 0, 255, 255], [255, 0, 0, 255]]), 2, 2);

  /** Each frame is the last one with a change; the renderer gets them as one scene changed in place. */
  function frames(): SceneData[] {
    const first = scene([
      fixtureEntity('camera', vec(0, 0), [createCamera2D(vec(320, 180))]),
      fixtureEntity('hero', vec(10, 20), [{ ...createSpriteRenderer('asset_white', vec(16, 16)), sortingLayer: 1 }]),
      fixtureEntity('crate', vec(-60, 0), [{ ...createSpriteRenderer(null, vec(20, 10)), tint: '#00ff00' }]),
      fixtureEntity('flag', vec(40, -30), [{ ...createSpriteRenderer('asset_checker', vec(12, 12)), anchor: vec(0, 0) }]),
      fixtureEntity('badge', vec(12, 0), [{ ...createSpriteRenderer(null, vec(6, 6)), tint: '#ffff00', sortingLayer: 2 }]),
    ]);
    const [, hero, , , badge] = first.entities;
    badge.parentId = hero.id;
    hero.children.push(badge.id);
    const steps: Array<(s: SceneData) => void> = [
      (s) => {
        Object.assign(s.entities[1].components[0], { position: vec(35.5, 20.25), rotation: 30 });
        Object.assign(componentOf(s, 2, 'SpriteRenderer'), { tint: '#ff0000', alpha: 0.5 });
      },
      () => undefined,
      (s) => {
        Object.assign(s.entities[1].components[0], { scale: vec(2, -1) });
        Object.assign(componentOf(s, 1, 'SpriteRenderer'), { flipX: true });
        Object.assign(componentOf(s, 2, 'SpriteRenderer'), { hitFlash: 0.7 });
        Object.assign(componentOf(s, 3, 'SpriteRenderer'), { anchor: vec(1, 1), size: vec(30, 12) });
      },
      (s) => {
        Object.assign(componentOf(s, 1, 'SpriteRenderer'), { assetId: 'asset_checker' });
        Object.assign(componentOf(s, 2, 'SpriteRenderer'), { hitFlash: 0 });
        Object.assign(s.entities[3].components[0], { rotation: -15 });
      },
      (s) => {
        Object.assign(componentOf(s, 1, 'SpriteRenderer'), { assetId: 'asset_white' });
        Object.assign(s.entities[1].components[0], { position: vec(-20, -10), scale: vec(1, 1) });
        Object.assign(componentOf(s, 2, 'SpriteRenderer'), { alpha: 1 });
      },
    ];
    const all = [first];
    for (const step of steps) all.push(changed(all[all.length - 1], step));
    return all;
  }

  it('draw as a full rebuild of the last frame does', async () => {
    const result = await harness.page.evaluate(
      ({ frames, assets }) => (window as unknown as { harness: RendererHarness }).harness.patchedAgainstRebuilt(frames, assets),
      { frames: frames(), assets: [white, grey, checker] },
    );
    expect(result.patched).toEqual([true, true, true, true, true]);
    for (const { drawn } of result.comparisons) expect(drawn).toBeGreaterThan(400);
    expect(result.comparisons.map(({ differing }) => differing)).toEqual([0, 0, 0, 0, 0]);
  });
});

describe('gameplay camera in the renderer', () => {
  function followScene(id: string, playerX: number): SceneData {
    const player = fixtureEntity('player', vec(playerX, 0), [createSpriteRenderer()]);
    const camera = fixtureEntity('camera', vec(-500, 0), [{ ...createCamera2D(vec(320, 180)), followTargetId: player.id, followSmoothing: 8, zoom: 9 }]);
    return scene([camera, player], id);
  }

  it('starts on the target of a new scene, follows by 1 − e^(−smoothing × dt) and resets on the next scene', async () => {
    const first = followScene('scene_a', 100);
    const moved = changed(first, (s) => void ((s.entities[1].components[0] as { position: { x: number } }).position.x = 200));
    const next = followScene('scene_b', -300);
    const trail = await harness.page.evaluate(
      (args) => (window as unknown as { harness: RendererHarness }).harness.cameraTrail(args.first, args.frames),
      { first, frames: [{ scene: moved, delta: 0.016 }, { scene: next, delta: 0, rebuild: true }] },
    );
    expect(trail[0]).toEqual({ position: { x: 100, y: 0 }, zoom: 4 });
    expect(trail[1].position.x).toBeCloseTo(100 + 100 * (1 - Math.exp(-8 * 0.016)), 6);
    expect(trail[2]).toEqual({ position: { x: -300, y: 0 }, zoom: 4 });
  });
});

describe('drawing positions during play', () => {
  it('keeps a camera child at its screen edge and a parallax layer fixed to the screen', async () => {
    const camera = fixtureEntity('camera', vec(1000, 0), [createCamera2D(vec(160, 180))]);
    const hud = fixtureEntity('hud', vec(40, 0), [createSpriteRenderer()]);
    hud.parentId = camera.id;
    camera.children = [hud.id];
    const sky = fixtureEntity('sky', vec(10, 5), [{ ...createParallaxLayer(), scrollFactor: vec(0, 0) }, createSpriteRenderer()]);
    const s = scene([camera, hud, sky]);
    const objects = await harness.page.evaluate(
      (sc) => (window as unknown as { harness: RendererHarness }).harness.renderObjectsOf(sc, true),
      s,
    );
    // The screen is 320 wide, the camera authored for 160: the child moves (320 − 160) / 2 further out.
    expect(objects[`${hud.id}:sprite`].position).toEqual({ x: 1000 + 40 + 80, y: 0 });
    // Scroll factor 0: world position + camera position.
    expect(objects[`${sky.id}:sprite`].position).toEqual({ x: 1010, y: 5 });
    const editor = await harness.page.evaluate(
      (sc) => (window as unknown as { harness: RendererHarness }).harness.renderObjectsOf(sc, false),
      s,
    );
    expect(editor[`${hud.id}:sprite`].position).toEqual({ x: 1040, y: 0 });
    expect(editor[`${sky.id}:sprite`].position).toEqual({ x: 10, y: 5 });
  });
});

describe('renderer lifecycle', () => {
  it('without a logical size the drawing surface follows the host element', async () => {
    const sizes = await call('surfaceAfterHostResize', baseScene(), 300, 150);
    expect(sizes).toEqual({ before: { width: 200, height: 100 }, after: { width: 300, height: 150 } });
  });

  it('a render superseded by a newer one leaves the display to the newer one', async () => {
    const first = baseScene();
    const second = scene([fixtureEntity('only', vec(0, 0), [createSpriteRenderer('asset_grey')])], 'scene_second');
    const keys = await call('supersededRender', first, second, [white, grey]);
    expect(keys).toEqual([`${second.entities[0].id}:sprite`]);
  });

  it('a font that cannot be loaded is reported by name and the scene still renders', async () => {
    const broken = { id: 'asset_font_broken', name: 'Broken.ttf', type: 'font' as const, mimeType: 'font/ttf', src: 'data:font/ttf;base64,AAAA', size: 3 };
    const s = scene([fixtureEntity('label', vec(0, 0), [{ ...createTextRenderer('Hi'), fontFamily: 'VeltoFont_asset_font_broken' }])]);
    const warnings = await call('warningsWhileRendering', s, [broken]);
    expect(warnings).toContain('Unable to load font asset Broken.ttf');
  });

  it('a texture outside the preloaded set loads when first drawn', async () => {
    const s = scene([fixtureEntity('late', vec(0, 0), [{ ...createSpriteRenderer('asset_grey', vec(40, 40)), tint: '#ffffff' }])]);
    const color = await call('centreColorAfterRender', s, [white, grey], []);
    expect(color.slice(0, 3).every((channel) => Math.abs(channel - 128) <= 3)).toBe(true);
  });

  it('leaving play removes particles and lights and restores the editor camera', async () => {
    const result = await call('kindsAroundExitRuntime', baseScene());
    expect(result.before.some((key) => key.endsWith(':particle'))).toBe(true);
    expect(result.before.some((key) => key.endsWith(':light'))).toBe(true);
    expect(result.after.some((key) => key.endsWith(':particle') || key.endsWith(':light'))).toBe(false);
    expect(result.after.some((key) => key.endsWith(':sprite'))).toBe(true);
    expect(result.camera).toEqual({ position: { x: 0, y: 80 }, zoom: 0.85 });
  });
});

describe('editor overlay', () => {
  const blue = (name: string, position = vec(0, 0)) => fixtureEntity(name, position, [{ ...createSpriteRenderer(null, vec(40, 40)), tint: '#0000ff' }]);
  const near = (actual: number[], expected: number[]) => actual.every((channel, index) => Math.abs(channel - expected[index]) <= 3);

  it('is drawn after each render, editor patch, camera move and request, with the scene as drawn, and never during play', async () => {
    const first = scene([blue('box')]);
    const moved = changed(first, (s) => void ((s.entities[0].components[0] as { position: { x: number } }).position.x = 30));
    const result = await call('overlayJourney', first, moved);
    const key = `${first.entities[0].id}:sprite`;
    expect(result.patched).toBe(true);
    expect(result.log).toEqual([
      { event: 'attach' },
      { event: 'draw', keys: [key], zoom: 1, firstPosition: { x: 0, y: 0 } },
      { event: 'draw', keys: [key], zoom: 1, firstPosition: { x: 30, y: 0 } },
      { event: 'draw', keys: [key], zoom: 2, firstPosition: { x: 30, y: 0 } },
      { event: 'draw', keys: [key], zoom: 2, firstPosition: { x: 30, y: 0 } },
      { event: 'draw', keys: [key], zoom: 2, firstPosition: { x: 0, y: 0 } },
      { event: 'detach' },
    ]);
    expect(result.drawsDuringPlay).toBe(0);
  });

  it('draws its overlay above the scene and its grid behind it, and shows neither during play', async () => {
    const result = await call('overlayJourney', scene([blue('box')]), scene([blue('box')]));
    const [origin, onSprite, offSprite] = result.editing;
    expect(near(origin, [255, 0, 0, 255])).toBe(true);
    expect(near(onSprite, [0, 0, 255, 255])).toBe(true);
    expect(near(offSprite, [255, 255, 255, 255])).toBe(true);
    const [playOrigin, , playOff] = result.playing;
    expect(near(playOrigin, [0, 0, 255, 255])).toBe(true);
    expect(playOff[3]).toBe(0);
  });

  it('a scene without ambient light after a dark one shows the grid undarkened', async () => {
    const dark = { ...scene([blue('box')], 'scene_dark'), settings: { ambientColor: '#000000', ambientIntensity: 1 } } as SceneData;
    const plain = scene([blue('box')], 'scene_plain');
    const [darkGrid, plainGrid] = await call('gridColorsAcrossScenes', [dark, plain]);
    expect(near(darkGrid, [0, 0, 0, 255])).toBe(true);
    expect(near(plainGrid, [255, 255, 255, 255])).toBe(true);
  });

  it('raised no page errors', () => {
    expect(harness.errors).toEqual([]);
  });
});
