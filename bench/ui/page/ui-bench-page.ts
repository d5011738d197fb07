// Runs in headless Chromium: the scene renderer's per-frame patch of a 300-element screen-space
// UI (panels laid out as columns of buttons and texts, the focus moving every frame, a text that
// changes every frame), against the same renderer patching 300 world sprites and texts.
import type { Application } from 'pixi.js';
import {
  createAnchor,
  createCamera2D,
  createSpriteRenderer,
  createTextRenderer,
  createTransform,
  createUIButton,
  createUICanvas,
  createUIPanel,
  vec,
} from '../../../src/engine/components/factories';
import { SceneRenderer } from '../../../src/renderer/SceneRenderer';
import type { EngineComponent, EntityData, SceneData, TextRendererComponent, TransformComponent } from '../../../src/shared/types';

const WIDTH = 1280;
const HEIGHT = 720;
const PANELS = 30;

interface Timing {
  medianMs: number;
  meanMs: number;
  p95Ms: number;
}

function summarize(samples: number[]): Timing {
  const sorted = [...samples].sort((a, b) => a - b);
  const mean = samples.reduce((sum, value) => sum + value, 0) / samples.length;
  return { medianMs: sorted[Math.floor(sorted.length / 2)], meanMs: mean, p95Ms: sorted[Math.floor(sorted.length * 0.95)] };
}

function entity(id: string, components: EngineComponent[], parentId: string | null = null): EntityData {
  return { id, name: id, enabled: true, parentId, children: [], components: [createTransform(), ...components] };
}

/** 30 panels of 4 buttons and 5 texts under one canvas: 300 drawn elements. */
function uiScene(): { scene: SceneData; buttons: string[]; clock: TextRendererComponent } {
  const camera = entity('camera', [createCamera2D(vec(WIDTH, HEIGHT))]);
  const canvas = entity('canvas', [createUICanvas()]);
  const entities = [camera, canvas];
  const buttons: string[] = [];
  for (let p = 0; p < PANELS; p += 1) {
    const anchor = { ...createAnchor('top-left', vec(120, 230)), offset: vec(10 + (p % 10) * 126, 10 + Math.floor(p / 10) * 236) };
    const panel = entity(`panel_${p}`, [
      anchor,
      { ...createSpriteRenderer(null, vec(120, 230)), tint: '#202824', cornerRadius: 6 },
      { ...createUIPanel(), layout: 'vertical' as const, spacing: 2, padding: { left: 4, top: 4, right: 4, bottom: 4 } },
    ], canvas.id);
    canvas.children.push(panel.id);
    entities.push(panel);
    for (let i = 0; i < 9; i += 1) {
      const isButton = i % 2 === 0 && buttons.length < PANELS * 4;
      const components: EngineComponent[] = isButton
        ? [createAnchor('stretch', vec(0, 22)), { ...createUIButton(), cornerRadius: 4 }]
        : [{ ...createAnchor('top-left', vec(112, 22)) }, { ...createTextRenderer(`Item ${p}.${i}`), fontSize: 12, fill: '#dbe6dc', align: 'left' }];
      if (!isButton) (components[0] as ReturnType<typeof createAnchor>).size = vec(112, 22);
      const element = entity(`element_${p}_${i}`, components, panel.id);
      if (isButton) {
        (element.components[1] as ReturnType<typeof createAnchor>).size = vec(112, 22);
        buttons.push(element.id);
      }
      panel.children.push(element.id);
      entities.push(element);
    }
  }
  const clock = entities.at(-1)!.components.find((c) => c.type === 'TextRenderer') as TextRendererComponent;
  return { scene: { schemaVersion: 1, id: 'scene_ui', name: 'UI', entities, rootEntityIds: [camera.id, canvas.id] }, buttons, clock };
}

/** The same number of world sprites and texts, moved every frame, without any UI. */
function worldScene(): SceneData {
  const entities = [entity('camera', [createCamera2D(vec(WIDTH, HEIGHT))])];
  for (let i = 0; i < 300; i += 1) {
    const drawn = i % 2 ? { ...createTextRenderer(`Item ${i}`), fontSize: 12 } : { ...createSpriteRenderer(null, vec(20, 20)), tint: '#9fe870' };
    const placed = entity(`world_${i}`, [drawn]);
    (placed.components[0] as TransformComponent).position = vec((i * 37) % WIDTH - WIDTH / 2, (i * 53) % HEIGHT - HEIGHT / 2);
    entities.push(placed);
  }
  return { schemaVersion: 1, id: 'scene_world', name: 'World', entities, rootEntityIds: entities.map((e) => e.id) };
}

async function newRenderer(): Promise<SceneRenderer> {
  const host = document.getElementById('host')!;
  host.replaceChildren();
  const canvas = document.createElement('canvas');
  host.appendChild(canvas);
  const renderer = new SceneRenderer();
  await renderer.initialize(canvas, host, { logicalSize: vec(WIDTH, HEIGHT), resolution: 1 });
  return renderer;
}

async function measure(scene: SceneData, frames: number, step: (frame: number, renderer: SceneRenderer) => void) {
  const renderer = await newRenderer();
  renderer.enterRuntime();
  const rebuildStart = performance.now();
  await renderer.render(scene, [], { preloadAssetIds: new Set() });
  const firstRebuild = performance.now() - rebuildStart;
  renderer.enterRuntime();
  const app = (renderer as unknown as { app: Application }).app;
  app.ticker.stop();
  const firstPatchStart = performance.now();
  const firstOk = renderer.updateRuntimeScene(scene, 1 / 60);
  const firstPatch = performance.now() - firstPatchStart;
  const patch: number[] = [];
  const frame: number[] = [];
  let refused = firstOk ? 0 : 1;
  for (let i = 0; i < frames; i += 1) {
    step(i, renderer);
    const start = performance.now();
    if (!renderer.updateRuntimeScene(scene, 1 / 60)) refused += 1;
    const patched = performance.now();
    app.render();
    const drawn = performance.now();
    patch.push(patched - start);
    frame.push(drawn - start);
  }
  renderer.destroy();
  return { firstRebuildMs: firstRebuild, firstPatchMs: firstPatch, patch: summarize(patch), frame: summarize(frame), refused };
}

async function runUIBenchmark() {
  const ui = uiScene();
  const world = worldScene();
  const results = { ui: [] as Awaited<ReturnType<typeof measure>>[], world: [] as Awaited<ReturnType<typeof measure>>[] };
  // Alternating rounds, so drift in the machine's speed touches both sides alike.
  for (let round = 0; round < 3; round += 1) {
    results.ui.push(
      await measure(ui.scene, 300, (frame, renderer) => {
        renderer.setUIFocus(ui.buttons[frame % ui.buttons.length], frame % 7 === 0);
        ui.clock.text = `Frame ${frame}`;
      }),
    );
    results.world.push(
      await measure(world, 300, (frame) => {
        for (const placed of world.entities) {
          const transform = placed.components[0] as TransformComponent;
          transform.position.x += Math.sin(frame * 0.05) * 0.5;
        }
      }),
    );
  }
  return results;
}

(window as unknown as { runUIBenchmark: typeof runUIBenchmark }).runUIBenchmark = runUIBenchmark;
