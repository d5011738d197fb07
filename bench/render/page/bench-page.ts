// Runs in headless Chromium: measures the scene renderer's per-frame patch and
// full rebuild against a bare Pixi loop that moves the same sprites.
import { Application, Container, Sprite, Texture } from 'pixi.js';
import { createCamera2D, createParticleEmitter, createSpriteRenderer, createTransform, vec } from '../../../src/engine/components/factories';
import { SceneRenderer } from '../../../src/renderer/SceneRenderer';
import type { EntityData, SceneData, SpriteRendererComponent, TransformComponent } from '../../../src/shared/types';

const WIDTH = 640;
const HEIGHT = 360;

interface Timing {
  medianMs: number;
  meanMs: number;
  p95Ms: number;
}

type Samples = number[];

function summarize(samples: Samples): Timing {
  const sorted = [...samples].sort((a, b) => a - b);
  const mean = samples.reduce((sum, value) => sum + value, 0) / samples.length;
  return { medianMs: sorted[Math.floor(sorted.length / 2)], meanMs: mean, p95Ms: sorted[Math.floor(sorted.length * 0.95)] };
}

/** With `parents` above 0, every sprite after the first `parents` is the child of one of them. */
function spriteScene(count: number, emitters = 0, particlesPerEmitter = 0, parents = 0): SceneData {
  const entities: EntityData[] = [
    { id: 'camera', name: 'Camera', enabled: true, parentId: null, children: [], components: [createTransform(), createCamera2D(vec(WIDTH, HEIGHT))] },
  ];
  for (let i = 0; i < count; i += 1) {
    const sprite = { ...createSpriteRenderer(null, vec(6, 6)), tint: i % 2 ? '#9fe870' : '#ffcf8a', sortingLayer: i % 4 };
    const parentId = parents > 0 && i >= parents ? `sprite_${i % parents}` : null;
    entities.push({
      id: `sprite_${i}`, name: `Sprite ${i}`, enabled: true, parentId, children: [],
      components: [createTransform(vec((i * 37) % WIDTH - WIDTH / 2, (i * 53) % HEIGHT - HEIGHT / 2)), sprite],
    });
  }
  for (let i = 0; i < emitters; i += 1) {
    const emitter = { ...createParticleEmitter(), rate: 400, maxParticles: particlesPerEmitter, lifetime: { min: 5, max: 5 } };
    entities.push({ id: `emitter_${i}`, name: `Emitter ${i}`, enabled: true, parentId: null, children: [], components: [createTransform(vec(i * 40 - 100, 0)), emitter] });
  }
  for (const entity of entities) if (entity.parentId) entities[Number(entity.parentId.slice('sprite_'.length)) + 1].children.push(entity.id);
  return { schemaVersion: 1, id: 'scene_bench', name: 'Bench', entities, rootEntityIds: entities.filter((e) => !e.parentId).map((e) => e.id) };
}

function moveTransforms(scene: SceneData, frame: number): void {
  for (const entity of scene.entities) {
    const transform = entity.components[0] as TransformComponent;
    if (entity.id === 'camera') continue;
    transform.position.x += Math.sin(frame * 0.05 + transform.position.y) * 0.5;
    transform.rotation = (transform.rotation + 1) % 360;
  }
}

function newCanvas(): HTMLCanvasElement {
  const host = document.getElementById('host')!;
  host.replaceChildren();
  const canvas = document.createElement('canvas');
  host.appendChild(canvas);
  return canvas;
}

async function benchRenderer(scene: SceneData, frames: number) {
  const renderer = new SceneRenderer();
  const canvas = newCanvas();
  await renderer.initialize(canvas, canvas.parentElement!, { logicalSize: vec(WIDTH, HEIGHT), resolution: 1 });
  renderer.enterRuntime();
  const rebuilds: number[] = [];
  for (let i = 0; i < 5; i += 1) {
    const start = performance.now();
    await renderer.render(scene, [], { preloadAssetIds: new Set() });
    rebuilds.push(performance.now() - start);
  }
  renderer.enterRuntime();
  // Warm the particle emitters up to their cap before measuring.
  for (let i = 0; i < 60; i += 1) renderer.updateRuntimeScene(scene, 1 / 60);
  const app = (renderer as unknown as { app: Application }).app;
  app.ticker.stop();
  const patch: number[] = [];
  const frame: number[] = [];
  for (let i = 0; i < frames; i += 1) {
    moveTransforms(scene, i);
    const start = performance.now();
    const ok = renderer.updateRuntimeScene(scene, 1 / 60);
    const patched = performance.now();
    app.render();
    const end = performance.now();
    if (!ok) throw new Error('the patch asked for a rebuild');
    patch.push(patched - start);
    frame.push(end - start);
  }
  // Profiling runs (the page opened with ?profile) sample the moving patch alone, without drawing.
  if (location.search.includes('profile')) {
    console.profile('patch');
    for (let i = 0; i < frames; i += 1) {
      moveTransforms(scene, i);
      renderer.updateRuntimeScene(scene, 1 / 60);
    }
    console.profileEnd('patch');
  }
  // The same scene again with nothing moved: the patch's own bookkeeping without display writes.
  const still: number[] = [];
  for (let i = 0; i < frames; i += 1) {
    const start = performance.now();
    renderer.updateRuntimeScene(scene, 0);
    still.push(performance.now() - start);
  }
  renderer.destroy();
  // The first rebuild of a renderer loads nothing from a cache; the first of the page also runs
  // every rendering path for the first time.
  return { firstRebuild: rebuilds[0], rebuild: rebuilds.slice(1), patch, frame, still };
}

// The fair baseline draws exactly what the renderer draws: the same sprites (size, anchor, tint) in
// one container per sorting layer, created in draw order, with the same application options, and
// moved from the same transforms. Only the renderer's own bookkeeping is missing.
async function benchBarePixi(scene: SceneData, frames: number) {
  const app = new Application();
  await app.init({ canvas: newCanvas(), width: WIDTH, height: HEIGHT, antialias: false, resolution: 1, roundPixels: true, backgroundAlpha: 0, preference: 'webgl' });
  app.ticker.stop();
  const world = new Container();
  world.position.set(WIDTH / 2, HEIGHT / 2);
  app.stage.addChild(world);
  const layers = new Map<number, Container>();
  const drawn = scene.entities.flatMap((entity, index) => {
    const sprite = entity.components.find((component): component is SpriteRendererComponent => component.type === 'SpriteRenderer');
    return sprite ? [{ entity, index, component: sprite }] : [];
  });
  const byLayer = [...drawn].sort((a, b) => a.component.sortingLayer - b.component.sortingLayer || a.index - b.index);
  const sprites = new Map<EntityData, Sprite>();
  for (const { entity, component } of byLayer) {
    let layer = layers.get(component.sortingLayer);
    if (!layer) {
      layer = new Container({ zIndex: component.sortingLayer });
      layers.set(component.sortingLayer, layer);
      world.addChild(layer);
    }
    const sprite = new Sprite(Texture.WHITE);
    sprite.anchor.set(component.anchor.x, component.anchor.y);
    sprite.setSize(component.size.x, component.size.y);
    sprite.tint = component.tint;
    sprite.zIndex = component.sortingLayer;
    layer.addChild(sprite);
    sprites.set(entity, sprite);
  }
  // Moved in scene order, as a game loop walks its entities.
  const moved = drawn.map(({ entity }) => ({ sprite: sprites.get(entity)!, transform: entity.components[0] as TransformComponent }));
  const update: number[] = [];
  const frame: number[] = [];
  for (let i = 0; i < frames; i += 1) {
    moveTransforms(scene, i);
    const start = performance.now();
    for (const { sprite, transform } of moved) {
      sprite.position.set(transform.position.x, transform.position.y);
      sprite.rotation = (transform.rotation * Math.PI) / 180;
    }
    const updated = performance.now();
    app.render();
    const end = performance.now();
    update.push(updated - start);
    frame.push(end - start);
  }
  app.destroy({ removeView: true }, { children: true });
  return { update, frame };
}

async function run() {
  const frames = 120;
  // The machine is shared: the renderer and the bare loop take turns over three rounds, so a busy
  // spell weighs on both sides of the ratio alike.
  const rounds = 3;
  const spriteRounds: Awaited<ReturnType<typeof benchRenderer>>[] = [];
  const bareRounds: Awaited<ReturnType<typeof benchBarePixi>>[] = [];
  for (let round = 0; round < rounds; round += 1) {
    spriteRounds.push(await benchRenderer(spriteScene(10000), frames));
    bareRounds.push(await benchBarePixi(spriteScene(10000), frames));
  }
  const pooled = <K extends string>(results: Record<K, Samples>[], key: K) => summarize(results.flatMap((result) => result[key]));
  const sprites = { rebuild: pooled(spriteRounds, 'rebuild'), patch: pooled(spriteRounds, 'patch'), frame: pooled(spriteRounds, 'frame'), still: pooled(spriteRounds, 'still') };
  const bare = { update: pooled(bareRounds, 'update'), frame: pooled(bareRounds, 'frame') };
  const once = (result: Awaited<ReturnType<typeof benchRenderer>>) => ({ rebuild: summarize(result.rebuild), patch: summarize(result.patch), frame: summarize(result.frame), still: summarize(result.still) });
  const particles = once(await benchRenderer(spriteScene(2000, 5, 100), frames));
  const parented = once(await benchRenderer(spriteScene(10000, 0, 0, 100), frames));
  const rebuild2000 = once(await benchRenderer(spriteScene(2000), 10));
  // The very first renderer of the page is the first round's: its first rebuild is the cold figure.
  const coldRebuild = spriteRounds[0].firstRebuild;
  return { sprites, bare, particles, rebuild2000, parented, coldRebuild, fineTimer: globalThis.crossOriginIsolated === true };
}

(window as unknown as { runRenderBenchmark: typeof run }).runRenderBenchmark = run;
