// A page that hands the real SceneRenderer to browser tests.
import { SceneRenderer } from '../../../src/renderer/SceneRenderer';
import type { AssetData, SceneData } from '../../../src/shared/types';

async function createRenderer(width = 320, height = 180): Promise<SceneRenderer> {
  const host = document.getElementById('host')!;
  const canvas = document.createElement('canvas');
  host.replaceChildren(canvas);
  const renderer = new SceneRenderer();
  await renderer.initialize(canvas, host, { logicalSize: { x: width, y: height }, resolution: 1 });
  return renderer;
}

interface PatchTrial {
  before: SceneData;
  after: SceneData;
  assets?: AssetData[];
  /** Assets loaded for the first render; all when absent. */
  preload?: string[];
  validateStaticContent?: boolean;
}

/** Renders `before` in runtime mode, then asks the patch to take `after`. */
async function patchAfterRender(trial: PatchTrial): Promise<boolean> {
  const renderer = await createRenderer();
  try {
    renderer.enterRuntime();
    const assets = trial.assets ?? [];
    await renderer.render(trial.before, assets, [], false, 'move', trial.preload ? new Set(trial.preload) : undefined);
    renderer.enterRuntime();
    return renderer.updateRuntimeScene(trial.after, 1 / 60, trial.validateStaticContent ?? false);
  } finally {
    renderer.destroy();
  }
}

/** Renders the first scene, patches the frames in order and reports the camera after each. */
async function cameraTrail(first: SceneData, frames: Array<{ scene: SceneData; delta: number; rebuild?: boolean }>) {
  const renderer = await createRenderer();
  try {
    renderer.enterRuntime();
    await renderer.render(first, [], [], false);
    const trail = [renderer.getCamera()];
    for (const frame of frames) {
      if (frame.rebuild) await renderer.render(frame.scene, [], [], false);
      else renderer.updateRuntimeScene(frame.scene, frame.delta);
      trail.push(renderer.getCamera());
    }
    return trail;
  } finally {
    renderer.destroy();
  }
}

/** The render objects after one full render (editor or runtime mode), by key. */
async function renderObjectsOf(scene: SceneData, runtime: boolean) {
  const renderer = await createRenderer();
  try {
    if (runtime) renderer.enterRuntime();
    await renderer.render(scene, [], [], !runtime);
    if (runtime) renderer.updateRuntimeScene(scene, 0);
    return Object.fromEntries([...renderer.getRenderObjects()].map(([key, object]) => [key, { position: object.position, sortingLayer: object.sortingLayer }]));
  } finally {
    renderer.destroy();
  }
}

const harness = { createRenderer, patchAfterRender, cameraTrail, renderObjectsOf };
export type RendererHarness = typeof harness;
(window as unknown as { harness: RendererHarness }).harness = harness;
