// Runs in headless Chromium: scrubbing a property clip on a large scene (the preview time stored,
// the posed scene built and patched into the renderer, as the scene view does), and panning the
// animator graph of a large controller with real pointer events, timed per display frame.
import { createElement } from 'react';
import { createRoot } from 'react-dom/client';
import { flushSync } from 'react-dom';
import { createEditorStore, type EditorStore } from '../../../src/editor/store';
import { ProjectStorage, createMemoryStorage } from '../../../src/engine/project/ProjectStorage';
import { createEmptyProject } from '../../../src/engine/project/templates';
import { createCamera2D, createSpriteRenderer, createTransform, vec } from '../../../src/engine/components';
import { SceneRenderer } from '../../../src/renderer/SceneRenderer';
import type { AnimationClip, EntityData, ProjectData, TransformComponent } from '../../../src/shared/types';
import { editedScene } from '../../../src/editor/scene-view/SceneView';
import { createAnimationState, createAnimatorController, createAnimatorTransition } from '../../../src/engine/animation/AnimatorController';
import AnimatorEditor from '../../../src/editor/animator/AnimatorEditor';
import '../../../src/editor/ui/tokens.css';

import { nextFrame, summarize } from '../pageTiming';

/** 1,000 sprites and a clip of 200 keys (100 on x, 100 on y) for the first sprite. */
function animatedProject(count: number, keys: number): ProjectData {
  const project = createEmptyProject();
  const scene = project.scenes[0];
  const entities: EntityData[] = [{ id: 'camera', name: 'Camera', enabled: true, parentId: null, children: [], components: [createTransform(), createCamera2D(vec(800, 500))] }];
  for (let i = 0; i < count; i += 1) {
    entities.push({ id: `sprite_${i}`, name: `Sprite ${i}`, enabled: true, parentId: null, children: [], components: [createTransform(vec((i * 37) % 800 - 400, (i * 53) % 500 - 250)), createSpriteRenderer(null, vec(12, 12))] });
  }
  const half = keys / 2;
  const track = (property: 'transform.position.x' | 'transform.position.y', scale: number) => ({
    id: `track_${property}`,
    property,
    keyframes: Array.from({ length: half }, (_, i) => ({ id: `key_${property}_${i}`, time: (i / (half - 1)) * 4, value: Math.sin(i / 5) * scale, interpolation: 'linear' as const })),
  });
  const clip: AnimationClip = { id: 'animation_bench', name: 'Bench', duration: 4, loop: true, speed: 1, tracks: [track('transform.position.x', 300), track('transform.position.y', 200)], events: [] };
  const controller = createAnimatorController('Big');
  controller.states = Array.from({ length: 100 }, (_, i) => createAnimationState(`State ${i + 1}`, null, i));
  controller.defaultStateId = controller.states[0].id;
  controller.transitions = controller.states.slice(1).map((state, i) => createAnimatorTransition(controller.states[i].id, state.id));
  project.animations = [clip];
  project.animatorControllers = [controller];
  project.scenes = [{ ...scene, entities, rootEntityIds: entities.map((entity) => entity.id) }];
  return ProjectStorage.parse(JSON.stringify(project));
}

function newStore(project: ProjectData): EditorStore {
  const store = createEditorStore({ storage: new ProjectStorage(createMemoryStorage()), compileAsset: async (asset) => asset });
  store.getState().replaceProject(project);
  return store;
}

async function scrub(renderer: SceneRenderer, store: EditorStore) {
  const assets = store.getState().project.assets;
  store.getState().selectEntity('sprite_0');
  await renderer.render(store.getState().activeScene(), assets);
  const samples: number[] = [];
  for (let i = 0; i <= 200; i += 1) {
    const t0 = performance.now();
    store.getState().setAnimationPreview({ clipId: 'animation_bench', time: (i / 200) * 3.99, playing: false });
    if (!renderer.updateEditorScene(editedScene(store), assets)) throw new Error('the patch refused a posed scene');
    samples.push(performance.now() - t0);
  }
  // The baseline: the renderer's own patch of the scene with the one sprite moved by hand.
  const bare: number[] = [];
  let scene = store.getState().activeScene();
  for (let i = 0; i <= 200; i += 1) {
    const entities = [...scene.entities];
    const entity = entities[1];
    const transform = entity.components[0] as TransformComponent;
    entities[1] = { ...entity, components: [{ ...transform, position: { x: transform.position.x + 1, y: transform.position.y } }, ...entity.components.slice(1)] };
    scene = { ...scene, entities };
    const t0 = performance.now();
    renderer.updateEditorScene(scene, assets);
    bare.push(performance.now() - t0);
  }
  return { step: summarize(samples), bare: summarize(bare) };
}

async function pan(store: EditorStore) {
  const host = document.getElementById('graph')!;
  const controllerId = store.getState().project.animatorControllers[0].id;
  store.getState().setActiveAnimatorController(controllerId);
  const root = createRoot(host);
  flushSync(() => root.render(createElement(AnimatorEditor, { store, controllerId })));
  await nextFrame();
  const surface = host.querySelector<HTMLElement>('.velto-animator-graph')!;
  const box = surface.getBoundingClientRect();
  const at = (x: number) => ({ clientX: box.left + x, clientY: box.top + 30, pointerId: 1, button: 0, bubbles: true, isPrimary: true });
  // Frame times while idle are the baseline: what the page's display loop gives anyway.
  const idle: number[] = [];
  let last = await nextFrame();
  for (let i = 0; i < 60; i += 1) {
    const now = await nextFrame();
    idle.push(now - last);
    last = now;
  }
  surface.dispatchEvent(new PointerEvent('pointerdown', at(5)));
  const frames: number[] = [];
  const work: number[] = [];
  last = await nextFrame();
  for (let i = 1; i <= 120; i += 1) {
    const t0 = performance.now();
    flushSync(() => surface.dispatchEvent(new PointerEvent('pointermove', at(5 + i * 3))));
    work.push(performance.now() - t0);
    const now = await nextFrame();
    frames.push(now - last);
    last = now;
  }
  surface.dispatchEvent(new PointerEvent('pointerup', at(365)));
  const moved = host.querySelector<HTMLElement>('.velto-animator-layer')!.style.transform;
  root.unmount();
  return { frame: summarize(frames), work: summarize(work), idle: summarize(idle), panned: moved };
}

async function run() {
  const host = document.getElementById('host')!;
  const canvas = document.createElement('canvas');
  host.appendChild(canvas);
  const renderer = new SceneRenderer();
  await renderer.initialize(canvas, host);
  const store = newStore(animatedProject(1000, 200));
  const scrubbing = await scrub(renderer, store);
  renderer.destroy();
  const panning = await pan(store);
  return { scrubbing, panning };
}

(window as unknown as { runTimelineBenchmark(): Promise<unknown> }).runTimelineBenchmark = run;
