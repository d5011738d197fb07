// A page that hands the real SceneRenderer to browser tests.
import { SceneRenderer } from '../../../src/renderer/SceneRenderer';
import type { AssetData, SceneData } from '../../../src/shared/types';

async function createRenderer(width = 320, height = 180, fixed = true): Promise<SceneRenderer> {
  const host = document.getElementById('host')!;
  host.style.width = `${width}px`;
  host.style.height = `${height}px`;
  const canvas = document.createElement('canvas');
  host.replaceChildren(canvas);
  const renderer = new SceneRenderer();
  await renderer.initialize(canvas, host, { logicalSize: fixed ? { x: width, y: height } : undefined, resolution: 1 });
  return renderer;
}

const nextFrame = () => new Promise<void>((resolve) => requestAnimationFrame(() => resolve()));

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

/** Without a logical size the drawing surface follows the host element's size. */
async function surfaceAfterHostResize(scene: SceneData, width: number, height: number) {
  const renderer = await createRenderer(200, 100, false);
  try {
    await renderer.render(scene, [], [], true);
    const canvas = document.querySelector('#host canvas') as HTMLCanvasElement;
    const before = { width: canvas.width, height: canvas.height };
    const host = document.getElementById('host')!;
    host.style.width = `${width}px`;
    host.style.height = `${height}px`;
    for (let i = 0; i < 4; i += 1) await nextFrame();
    return { before, after: { width: canvas.width, height: canvas.height } };
  } finally {
    renderer.destroy();
  }
}

/** Two renders started back to back: the first is superseded and must leave the display to the second. */
async function supersededRender(first: SceneData, second: SceneData, assets: AssetData[]) {
  const renderer = await createRenderer();
  try {
    const a = renderer.render(first, assets, [], false);
    const b = renderer.render(second, assets, [], false);
    await Promise.all([a, b]);
    return [...renderer.getRenderObjects().keys()].sort();
  } finally {
    renderer.destroy();
  }
}

/** Console warnings written while a scene with these assets renders. */
async function warningsWhileRendering(scene: SceneData, assets: AssetData[]) {
  const warnings: string[] = [];
  const original = console.warn;
  console.warn = (...args: unknown[]) => void warnings.push(args.map(String).join(' '));
  const renderer = await createRenderer();
  try {
    await renderer.render(scene, assets, [], false);
    return warnings;
  } finally {
    console.warn = original;
    renderer.destroy();
  }
}

/** Plays a few frames, leaves play and reports the render object kinds before and after. */
async function kindsAroundExitRuntime(scene: SceneData) {
  const renderer = await createRenderer();
  try {
    renderer.enterRuntime();
    await renderer.render(scene, [], [], false);
    renderer.enterRuntime();
    for (let i = 0; i < 5; i += 1) renderer.updateRuntimeScene(scene, 1 / 60);
    const before = [...renderer.getRenderObjects().keys()].sort();
    renderer.exitRuntime();
    const after = [...renderer.getRenderObjects().keys()].sort();
    return { before, after, camera: renderer.getCamera() };
  } finally {
    renderer.destroy();
  }
}

/** The colour at the centre of the canvas a few frames after a render with the given preload set. */
async function centreColorAfterRender(scene: SceneData, assets: AssetData[], preload: string[]) {
  const renderer = await createRenderer();
  try {
    renderer.enterRuntime();
    await renderer.render(scene, assets, [], false, 'move', new Set(preload));
    for (let i = 0; i < 10; i += 1) await nextFrame();
    return await new Promise<number[]>((resolve) =>
      requestAnimationFrame(() => {
        const canvas = document.querySelector('#host canvas') as HTMLCanvasElement;
        const copy = document.createElement('canvas');
        copy.width = canvas.width;
        copy.height = canvas.height;
        const context = copy.getContext('2d')!;
        context.drawImage(canvas, 0, 0);
        resolve(Array.from(context.getImageData(canvas.width / 2, canvas.height / 2, 1, 1).data));
      }),
    );
  } finally {
    renderer.destroy();
  }
}

const harness = {
  centreColorAfterRender,
  createRenderer,
  patchAfterRender,
  cameraTrail,
  renderObjectsOf,
  surfaceAfterHostResize,
  supersededRender,
  warningsWhileRendering,
  kindsAroundExitRuntime,
};
export type RendererHarness = typeof harness;
(window as unknown as { harness: RendererHarness }).harness = harness;
