// Runs in headless Chromium: the scene view's tools, renderer and Play Mode on
// the real editor store, timed on the paths a user takes.
import { createEditorStore, type EditorStore } from '../../../src/editor/store';
import { ProjectStorage, createMemoryStorage } from '../../../src/engine/project/ProjectStorage';
import { createEmptyProject } from '../../../src/engine/project/templates';
import { createCamera2D, createSpriteRenderer, createTilemap, createTransform, vec } from '../../../src/engine/components';
import { SceneRenderer } from '../../../src/renderer/SceneRenderer';
import type { EntityData, ProjectData, TransformComponent } from '../../../src/shared/types';
import { screenToWorld, worldToScreen } from '../../../src/editor/scene-view/editorCamera';
import { pickEntity } from '../../../src/editor/scene-view/picking';
import { PlayModeSession } from '../../../src/editor/scene-view/playMode';
import { SceneOverlay } from '../../../src/editor/scene-view/sceneOverlay';
import { SceneToolMachine } from '../../../src/editor/scene-view/sceneTools';
import { sceneToolStore } from '../../../src/editor/scene-view/sceneToolStore';

import { nextFrame, summarize } from '../pageTiming';

function spriteProject(count: number): ProjectData {
  const project = createEmptyProject();
  const scene = project.scenes[0];
  const entities: EntityData[] = [{ id: 'camera', name: 'Camera', enabled: true, parentId: null, children: [], components: [createTransform(), createCamera2D(vec(800, 500))] }];
  for (let i = 0; i < count; i += 1) {
    entities.push({ id: `sprite_${i}`, name: `Sprite ${i}`, enabled: true, parentId: null, children: [], components: [createTransform(vec((i * 37) % 800 - 400, (i * 53) % 500 - 250)), { ...createSpriteRenderer(null, vec(12, 12)), sortingLayer: i % 4 }] });
  }
  project.scenes = [{ ...scene, entities, rootEntityIds: entities.map((entity) => entity.id) }];
  return ProjectStorage.parse(JSON.stringify(project));
}

function tileProject(size: number): ProjectData {
  const project = createEmptyProject();
  const scene = project.scenes[0];
  const entity: EntityData = { id: 'map', name: 'Map', enabled: true, parentId: null, children: [], components: [createTransform(), createTilemap(size, size, vec(8, 8))] };
  project.scenes = [{ ...scene, entities: [entity], rootEntityIds: ['map'] }];
  return ProjectStorage.parse(JSON.stringify(project));
}

function newStore(project: ProjectData): EditorStore {
  const store = createEditorStore({ storage: new ProjectStorage(createMemoryStorage()), compileAsset: async (asset) => asset });
  store.getState().replaceProject(project);
  return store;
}

function machineFor(store: EditorStore, renderer: SceneRenderer | null): SceneToolMachine {
  const camera = () => renderer?.getCamera() ?? { position: { x: 0, y: 0 }, zoom: 1 };
  const size = () => renderer?.getScreenSize() ?? { width: 800, height: 500 };
  return new SceneToolMachine({
    store: sceneToolStore(store),
    screenToWorld: (screen) => screenToWorld(camera(), size(), screen),
    zoom: () => camera().zoom,
    renderObjects: () => renderer?.getRenderObjects() ?? new Map(),
    pick: (_screen, world) => pickEntity({ scene: store.getState().activeScene(), objects: renderer?.getRenderObjects().values() ?? [], worldPoint: world }),
    panBy: () => undefined,
  });
}

async function gizmoMove(renderer: SceneRenderer, overlay: SceneOverlay) {
  const store = newStore(spriteProject(2000));
  store.getState().setSnapEnabled(false);
  const assets = store.getState().project.assets;
  await renderer.render(store.getState().activeScene(), assets);
  const id = 'sprite_10';
  store.getState().selectEntity(id);
  overlay.state = { selectedIds: [id], tool: 'move', gridVisible: true, activeColliderId: null };
  const machine = machineFor(store, renderer);
  const start = (store.getState().activeScene().entities.find((e) => e.id === id)!.components[0] as TransformComponent).position;
  const camera = renderer.getCamera();
  const size = renderer.getScreenSize();
  const centre = worldToScreen(camera, size, start);
  machine.pointerDown({ screen: { x: centre.x + 30, y: centre.y }, button: 0, alt: false, additive: false });
  const samples: number[] = [];
  for (let i = 1; i <= 120; i += 1) {
    const t0 = performance.now();
    machine.pointerMove({ x: centre.x + 30 + i, y: centre.y });
    if (!renderer.updateEditorScene(store.getState().activeScene(), assets)) throw new Error('the patch refused a moved entity');
    samples.push(performance.now() - t0);
  }
  machine.pointerUp({ x: centre.x + 150, y: centre.y });
  // The baseline: the renderer's own patch of the same scene with one position changed by hand.
  const bare: number[] = [];
  let scene = store.getState().activeScene();
  for (let i = 0; i < 120; i += 1) {
    const entities = [...scene.entities];
    const entity = entities[11];
    const transform = entity.components[0] as TransformComponent;
    entities[11] = { ...entity, components: [{ ...transform, position: { x: transform.position.x + 1, y: transform.position.y } }, ...entity.components.slice(1)] };
    scene = { ...scene, entities };
    const t0 = performance.now();
    renderer.updateEditorScene(scene, assets);
    bare.push(performance.now() - t0);
  }
  return { move: summarize(samples), bare: summarize(bare), undoSteps: store.getState().canUndo ? 1 : 0 };
}

function tileCell() {
  const store = newStore(tileProject(500));
  store.getState().selectEntity('map');
  store.getState().setTilemapEditing(true);
  store.getState().setSelectedTile(2);
  const machine = machineFor(store, null);
  // Screen (400, 250) is world (0, 0) in the renderer-less view; cells are 8 px. The stroke starts
  // away from the map's pivot, where the move gizmo's handles would take the press.
  machine.pointerDown({ screen: { x: 504, y: 354 }, button: 0, alt: false, additive: false });
  if (machine.state.mode !== 'tilemap') throw new Error('the press did not start a tile stroke');
  const samples: number[] = [];
  for (let i = 1; i <= 200; i += 1) {
    const t0 = performance.now();
    machine.pointerMove({ x: 504 + 8 * i, y: 354 + 8 * (i % 40) });
    samples.push(performance.now() - t0);
  }
  machine.pointerUp({ x: 504, y: 354 });
  // The baseline: the store's one-cell action, which copies and resolves the whole layer per cell.
  const bare: number[] = [];
  store.getState().beginHistoryTransaction();
  for (let i = 1; i <= 60; i += 1) {
    const t0 = performance.now();
    store.getState().paintTileAt('map', { x: 4 + 8 * i, y: 4 + 8 * 100 });
    bare.push(performance.now() - t0);
  }
  store.getState().endHistoryTransaction();
  return { stroke: summarize(samples), bare: summarize(bare) };
}

async function playMode(renderer: SceneRenderer, canvas: HTMLCanvasElement) {
  const store = newStore(spriteProject(2000));
  const assets = store.getState().project.assets;
  const starts: number[] = [];
  const stops: number[] = [];
  const rebuilds: number[] = [];
  for (let round = 0; round < 4; round += 1) {
    await renderer.render(store.getState().activeScene(), assets);
    let firstFrame = 0;
    const session = new PlayModeSession(renderer, canvas, { log: () => undefined, setAnimatorDebug: () => undefined });
    const t0 = performance.now();
    await session.start(store.getState().project, false, false);
    await nextFrame();
    firstFrame = performance.now();
    starts.push(firstFrame - t0);
    const t1 = performance.now();
    // What the view does on Stop: patch the edited scene back, rebuild only when the patch refuses.
    session.stop();
    if (!renderer.updateEditorScene(store.getState().activeScene(), assets)) await renderer.render(store.getState().activeScene(), assets);
    await nextFrame();
    stops.push(performance.now() - t1);
    const t2 = performance.now();
    await renderer.render(store.getState().activeScene(), assets);
    await nextFrame();
    rebuilds.push(performance.now() - t2);
  }
  return { start: summarize(starts), stop: summarize(stops), rebuild: summarize(rebuilds) };
}

async function run() {
  const host = document.getElementById('host')!;
  const canvas = document.createElement('canvas');
  host.appendChild(canvas);
  const renderer = new SceneRenderer();
  await renderer.initialize(canvas, host);
  const overlay = new SceneOverlay();
  renderer.setEditorOverlay(overlay);
  const gizmo = await gizmoMove(renderer, overlay);
  const tiles = tileCell();
  const play = await playMode(renderer, canvas);
  renderer.destroy();
  return { gizmo, tiles, play };
}

(window as unknown as { runSceneToolsBenchmark(): Promise<unknown> }).runSceneToolsBenchmark = run;
