// A page that hands the real SceneRenderer to browser tests.
import { Graphics } from 'pixi.js';
import type { EditorOverlay, EditorOverlayFrame } from '../../../src/renderer/editorOverlay';
import { SceneRenderer } from '../../../src/renderer/SceneRenderer';
import type { AssetData, SceneData, Vector2 } from '../../../src/shared/types';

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
    await renderer.render(trial.before, assets, { preloadAssetIds: trial.preload ? new Set(trial.preload) : undefined });
    renderer.enterRuntime();
    return renderer.updateRuntimeScene(trial.after, 1 / 60, { validateStaticContent: trial.validateStaticContent });
  } finally {
    renderer.destroy();
  }
}

/** Renders the first scene, patches the frames in order and reports the camera after each. */
async function cameraTrail(first: SceneData, frames: Array<{ scene: SceneData; delta: number; rebuild?: boolean }>) {
  const renderer = await createRenderer();
  try {
    renderer.enterRuntime();
    await renderer.render(first, []);
    const trail = [renderer.getCamera()];
    for (const frame of frames) {
      if (frame.rebuild) await renderer.render(frame.scene, []);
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
    await renderer.render(scene, []);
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
    await renderer.render(scene, []);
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
    const a = renderer.render(first, assets);
    const b = renderer.render(second, assets);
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
    await renderer.render(scene, assets);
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
    await renderer.render(scene, []);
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

/** A 2D copy of the canvas once the next frames have been drawn, for reading its pixels. */
async function drawnCanvasCopy(): Promise<CanvasRenderingContext2D> {
  for (let i = 0; i < 2; i += 1) await nextFrame();
  return new Promise<CanvasRenderingContext2D>((resolve) =>
    requestAnimationFrame(() => {
      const canvas = document.querySelector('#host canvas') as HTMLCanvasElement;
      const copy = document.createElement('canvas');
      copy.width = canvas.width;
      copy.height = canvas.height;
      const context = copy.getContext('2d')!;
      context.drawImage(canvas, 0, 0);
      resolve(context);
    }),
  );
}

/** The colours (RGBA) at canvas points once the next frames have been drawn. */
async function pixelsAt(points: readonly Vector2[]): Promise<number[][]> {
  const context = await drawnCanvasCopy();
  return points.map((point) => Array.from(context.getImageData(point.x, point.y, 1, 1).data));
}

/** Every pixel of the canvas (RGBA) once the next frames have been drawn. */
async function canvasPixels(): Promise<Uint8ClampedArray> {
  const context = await drawnCanvasCopy();
  return context.getImageData(0, 0, context.canvas.width, context.canvas.height).data;
}

/** Copies every value of `source` into the records of `target` that already exist, as a running game changes its scene. */
function assignInPlace(target: Record<string, unknown>, source: Record<string, unknown>): void {
  for (const [key, value] of Object.entries(source)) {
    const existing = target[key];
    if (value && typeof value === 'object' && existing && typeof existing === 'object') assignInPlace(existing as Record<string, unknown>, value as Record<string, unknown>);
    else target[key] = value;
  }
}

/** How many pixels differ between two canvas reads, and how many of the first are drawn at all. */
function comparePixels(actual: Uint8ClampedArray, expected: Uint8ClampedArray): { differing: number; drawn: number } {
  let differing = 0;
  let drawn = 0;
  for (let i = 0; i < actual.length; i += 4) {
    if (actual[i + 3] > 0) drawn += 1;
    for (let channel = 0; channel < 4; channel += 1) {
      if (actual[i + channel] !== expected[i + channel]) {
        differing += 1;
        break;
      }
    }
  }
  return { differing, drawn };
}

/**
 * Plays the first frames as a game does, changing one scene's records in place between patches,
 * and compares the drawn canvas with a full rebuild of the last frame played; once for every frame,
 * so a value left behind by any patch shows. Answers what the patches answered and, per frame, how
 * many pixels differ and how many are drawn.
 */
async function patchedAgainstRebuilt(frames: SceneData[], assets: AssetData[]) {
  const patched: boolean[] = [];
  const comparisons: Array<{ differing: number; drawn: number }> = [];
  for (let last = 1; last < frames.length; last += 1) {
    const renderer = await createRenderer();
    try {
      const scene = structuredClone(frames[0]);
      renderer.enterRuntime();
      await renderer.render(scene, assets);
      renderer.enterRuntime();
      for (let frame = 1; frame <= last; frame += 1) {
        assignInPlace(scene as unknown as Record<string, unknown>, frames[frame] as unknown as Record<string, unknown>);
        const answer = renderer.updateRuntimeScene(scene, 1 / 60);
        if (frame === last) patched.push(answer);
      }
      const afterPatches = await canvasPixels();
      await renderer.render(structuredClone(frames[last]), assets);
      comparisons.push(comparePixels(afterPatches, await canvasPixels()));
    } finally {
      renderer.destroy();
    }
  }
  return { patched, comparisons };
}

/** The colour at the centre of the canvas a few frames after a render with the given preload set. */
async function centreColorAfterRender(scene: SceneData, assets: AssetData[], preload: string[]) {
  const renderer = await createRenderer();
  try {
    renderer.enterRuntime();
    await renderer.render(scene, assets, { preloadAssetIds: new Set(preload) });
    for (let i = 0; i < 8; i += 1) await nextFrame();
    const [centre] = await pixelsAt([{ x: 160, y: 90 }]);
    return centre;
  } finally {
    renderer.destroy();
  }
}

/** What an overlay was told, in order. */
type OverlayEvent =
  | { event: 'attach' | 'detach' }
  | { event: 'draw'; keys: string[]; zoom: number; firstPosition: Vector2 | null };

/**
 * An overlay as the editor's would be: a white rectangle over the whole 320 × 180 screen in the grid
 * layer and a red 10 × 10 mark at the world origin in the overlay layer, redrawn on every draw.
 */
function recordingOverlay(log: OverlayEvent[]): EditorOverlay {
  const grid = new Graphics();
  const mark = new Graphics();
  return {
    attach(layers) {
      log.push({ event: 'attach' });
      layers.grid.addChild(grid);
      layers.overlay.addChild(mark);
    },
    draw(frame: EditorOverlayFrame) {
      const first = [...frame.renderObjects.values()][0];
      log.push({ event: 'draw', keys: [...frame.renderObjects.keys()].sort(), zoom: frame.camera.zoom, firstPosition: first ? { ...first.position } : null });
      const halfWidth = frame.screen.width / 2 / frame.camera.zoom;
      const halfHeight = frame.screen.height / 2 / frame.camera.zoom;
      grid.clear().rect(frame.camera.position.x - halfWidth, frame.camera.position.y - halfHeight, halfWidth * 2, halfHeight * 2).fill(0xffffff);
      mark.clear().rect(-5, -5, 10, 10).fill(0xff0000);
    },
    detach() {
      log.push({ event: 'detach' });
      grid.destroy();
      mark.destroy();
    },
  };
}

const ORIGIN = { x: 160, y: 90 };
/** Inside the 40 × 40 sprite at the origin but outside the red mark. */
const ON_SPRITE = { x: 175, y: 90 };
/** Outside the sprite: only the grid layer is there. */
const OFF_SPRITE = { x: 200, y: 90 };

/**
 * Through the editor's life: set the overlay, render, patch, move the camera, redraw on request,
 * play (overlay hidden, never drawn), stop, then remove the overlay. Pixels are read at the origin,
 * on the sprite and beside it after the first render and during play.
 */
async function overlayJourney(first: SceneData, moved: SceneData) {
  const renderer = await createRenderer();
  const log: OverlayEvent[] = [];
  try {
    renderer.setCamera({ position: { x: 0, y: 0 }, zoom: 1 });
    renderer.setEditorOverlay(recordingOverlay(log));
    await renderer.render(first, []);
    const editing = await pixelsAt([ORIGIN, ON_SPRITE, OFF_SPRITE]);
    const patched = renderer.updateEditorScene(moved, []);
    renderer.setCamera({ position: { x: 0, y: 0 }, zoom: 2 });
    renderer.redrawOverlay();
    const drawsBeforePlay = log.length;
    renderer.enterRuntime();
    await renderer.render(first, []);
    renderer.enterRuntime();
    renderer.updateRuntimeScene(first, 1 / 60);
    const playing = await pixelsAt([ORIGIN, ON_SPRITE, OFF_SPRITE]);
    const drawsDuringPlay = log.length - drawsBeforePlay;
    renderer.exitRuntime();
    await renderer.render(first, []);
    renderer.setEditorOverlay(null);
    return { log, patched, editing, playing, drawsDuringPlay };
  } finally {
    renderer.destroy();
  }
}

/** The grid's colour beside the sprite after rendering each scene in turn (editor mode, camera at the origin). */
async function gridColorsAcrossScenes(scenes: SceneData[]) {
  const renderer = await createRenderer();
  try {
    renderer.setCamera({ position: { x: 0, y: 0 }, zoom: 1 });
    renderer.setEditorOverlay(recordingOverlay([]));
    const colors: number[][] = [];
    for (const scene of scenes) {
      await renderer.render(scene, []);
      colors.push((await pixelsAt([OFF_SPRITE]))[0]);
    }
    return colors;
  } finally {
    renderer.destroy();
  }
}

const harness = {
  centreColorAfterRender,
  gridColorsAcrossScenes,
  overlayJourney,
  createRenderer,
  patchAfterRender,
  patchedAgainstRebuilt,
  cameraTrail,
  renderObjectsOf,
  surfaceAfterHostResize,
  supersededRender,
  warningsWhileRendering,
  kindsAroundExitRuntime,
};
export type RendererHarness = typeof harness;
(window as unknown as { harness: RendererHarness }).harness = harness;
