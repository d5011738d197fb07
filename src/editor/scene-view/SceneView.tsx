// The editor's central canvas: the active scene drawn by the scene renderer
// with the editor overlay on top, pointer tools, the editor camera, drops from
// the asset browser, and Play Mode on the same canvas.
import { Loader2, Minus, Plus } from 'lucide-react';
import { useCallback, useEffect, useRef, useState, type DragEvent, type KeyboardEvent, type PointerEvent, type WheelEvent } from 'react';
import { SceneRenderer } from '../../renderer/SceneRenderer';
import type { SceneData, Vector2 } from '../../shared/types';
import { cloneValue } from '../../shared/utils/clone';
import { errorMessage } from '../../shared/utils/errors';
import { applyAnimationClip } from '../../engine/animation/AnimationEvaluator';
import { resolveUIRects, type UIRect } from '../../renderer/uiLayerSeam';
import { uiElementOf } from '../../renderer/uiLayer';
import { useEditorStore, type EditorStore } from '../store';
import { useShellStore } from '../shell';
import { panBy, screenToWorld, startCamera, wheelFactor, zoomAt, zoomPercent, WHEEL_ZOOM_IN, WHEEL_ZOOM_OUT, type EditorCamera } from './editorCamera';
import { droppedAssetPosition, droppedFilePosition, importedAssetsInfo, isSpriteSource, notSpriteWarning } from './dropPlacement';
import { isSceneDrop, PREFAB_MEDIA_TYPE, readAssetIds } from './dropPayload';
import { pickEntity } from './picking';
import { PlayModeSession } from './playMode';
import { SceneOverlay } from './sceneOverlay';
import { SceneToolbar } from './SceneToolbar';
import { SceneToolMachine } from './sceneTools';
import { sceneToolStore } from './sceneToolStore';
import { TextureAlphaCache } from './textureAlpha';
import { useTouchLayoutOverlay } from './touchLayoutOverlay';
import './sceneView.css';

/** The scene shown while editing: the active scene, or a copy with the previewed clip applied to the one selected entity. */
export function editedScene(store: EditorStore): SceneData {
  const state = store.getState();
  const scene = state.activeScene();
  const preview = state.animationPreview;
  if (!preview || state.selectedIds.length !== 1) return scene;
  const clip = state.project.animations.find((candidate) => candidate.id === preview.clipId);
  if (!clip) return scene;
  const copy = cloneValue(scene);
  const entity = copy.entities.find((candidate) => candidate.id === state.selectedIds[0]);
  if (entity) applyAnimationClip(entity, clip, preview.time);
  return copy;
}

/** The drawn UI elements' screen rectangles, backmost first: by sorting layer, scene order among equals. */
export function drawnUIRects(scene: SceneData, size: { width: number; height: number }): Array<{ entityId: string; rect: UIRect }> {
  const rects = resolveUIRects(scene, { x: size.width, y: size.height });
  return scene.entities
    .map((entity, index) => ({ entity, index, element: rects.has(entity.id) ? uiElementOf(entity) : null }))
    .filter((entry) => entry.element !== null)
    .sort((a, b) => (a.element?.sortingLayer ?? 0) - (b.element?.sortingLayer ?? 0) || a.index - b.index)
    .map(({ entity }) => ({ entityId: entity.id, rect: rects.get(entity.id)! }));
}

export function SceneView({ store = useEditorStore }: { store?: EditorStore }) {
  const hostRef = useRef<HTMLDivElement | null>(null);
  const canvasRef = useRef<HTMLCanvasElement | null>(null);
  const rendererRef = useRef<SceneRenderer | null>(null);
  const overlayRef = useRef(new SceneOverlay());
  const playRef = useRef<PlayModeSession | null>(null);
  const alphaRef = useRef(new TextureAlphaCache());
  const machineRef = useRef<SceneToolMachine | null>(null);
  const pointerRef = useRef<HTMLSpanElement | null>(null);
  const [ready, setReady] = useState(false);
  const [zoom, setZoom] = useState(zoomPercent(startCamera()));
  const [dropping, setDropping] = useState(false);

  const project = store((state) => state.project);
  const selectedIds = store((state) => state.selectedIds);
  const gridVisible = store((state) => state.gridVisible);
  const tool = store((state) => state.transformTool);
  const activeColliderId = store((state) => state.activeColliderId);
  const playMode = store((state) => state.playMode);
  const snapEnabled = store((state) => state.snapEnabled);
  const animationPreview = store((state) => state.animationPreview);
  const previewTouchControls = store((state) => state.previewTouchControls);
  const editingTouchControlsLayout = store((state) => state.editingTouchControlsLayout);
  const TouchLayout = useTouchLayoutOverlay();

  const camera = useCallback((): EditorCamera => rendererRef.current?.getCamera() ?? startCamera(), []);
  const viewSize = useCallback(() => rendererRef.current?.getScreenSize() ?? { width: 1, height: 1 }, []);
  const toWorld = useCallback((screen: Vector2) => screenToWorld(camera(), viewSize(), screen), [camera, viewSize]);
  const setCamera = useCallback((next: EditorCamera) => {
    rendererRef.current?.setCamera(next);
    setZoom(zoomPercent(next));
  }, []);

  if (!machineRef.current) {
    machineRef.current = new SceneToolMachine({
      store: sceneToolStore(store),
      screenToWorld: (screen) => toWorld(screen),
      zoom: () => camera().zoom,
      renderObjects: () => rendererRef.current?.getRenderObjects() ?? new Map(),
      pick: (screen, world) => {
        const state = store.getState();
        const scene = state.activeScene();
        const size = viewSize();
        return pickEntity({
          scene,
          objects: rendererRef.current?.getRenderObjects().values() ?? [],
          uiRects: drawnUIRects(scene, size),
          screenPoint: screen,
          worldPoint: world,
          spriteAlpha: (id) => {
            const sprite = scene.entities.find((entity) => entity.id === id)?.components.find((component) => component.type === 'SpriteRenderer');
            return sprite?.type === 'SpriteRenderer' ? sprite.alpha : 1;
          },
          sampleAlpha: (object, u, v) => alphaRef.current.sample(object, u, v, state.project.assets),
        });
      },
      panBy: (delta) => setCamera(panBy(camera(), delta)),
    });
  }
  const machine = machineRef.current;

  // The renderer lives as long as the view.
  useEffect(() => {
    const canvas = canvasRef.current;
    const host = hostRef.current;
    if (!canvas || !host) return;
    const renderer = new SceneRenderer();
    let disposed = false;
    renderer
      .initialize(canvas, host)
      .then(() => {
        if (disposed) return;
        rendererRef.current = renderer;
        renderer.setCamera(startCamera());
        renderer.setEditorOverlay(overlayRef.current);
        setReady(true);
      })
      .catch((reason: unknown) => store.getState().addConsole('error', errorMessage(reason, 'Scene view could not start'), 'Scene'));
    return () => {
      disposed = true;
      playRef.current?.stop();
      playRef.current = null;
      rendererRef.current = null;
      renderer.destroy();
    };
  }, [store]);

  // Editing: patch the drawing when only values changed, rebuild when the patch refuses.
  useEffect(() => {
    const renderer = rendererRef.current;
    if (!ready || !renderer || playMode !== 'editing' || playRef.current) return;
    const scene = editedScene(store);
    overlayRef.current.state = { selectedIds, tool, gridVisible, activeColliderId };
    if (renderer.updateEditorScene(scene, project.assets)) return;
    renderer.render(scene, project.assets).catch((reason: unknown) => store.getState().addConsole('error', errorMessage(reason, 'Scene render failed'), 'Scene'));
  }, [ready, project, playMode, animationPreview, store]);

  // Selection, tool and grid change only the overlay.
  useEffect(() => {
    overlayRef.current.state = { selectedIds, tool, gridVisible, activeColliderId };
    if (ready && playMode === 'editing') rendererRef.current?.redrawOverlay();
  }, [ready, selectedIds, tool, gridVisible, activeColliderId, playMode]);

  // Play Mode follows the store's play state.
  useEffect(() => {
    const renderer = rendererRef.current;
    const canvas = canvasRef.current;
    if (!ready || !renderer || !canvas) return;
    const session = playRef.current;
    if (playMode === 'editing') {
      if (!session) return;
      machine.cancel();
      session.stop();
      playRef.current = null;
      // The game's displays usually still match the edited scene's: patching them back is enough.
      const scene = editedScene(store);
      const assets = store.getState().project.assets;
      if (renderer.updateEditorScene(scene, assets)) return;
      renderer.render(scene, assets).catch((reason: unknown) => store.getState().addConsole('error', errorMessage(reason, 'Scene render failed'), 'Scene'));
      return;
    }
    if (session) {
      if (playMode === 'paused') session.pause();
      else session.resume();
      return;
    }
    machine.cancel();
    const started = new PlayModeSession(renderer, canvas, {
      log: (level, message, source, location) => store.getState().addConsole(level, message, source, location),
      setAnimatorDebug: (snapshots) => store.getState().setAnimatorDebug(snapshots),
    });
    playRef.current = started;
    const state = store.getState();
    started.start(state.project, playMode === 'paused', state.previewTouchControls).catch((reason: unknown) => {
      store.getState().addConsole('error', errorMessage(reason, 'Play Mode failed to start'), 'Runtime');
      if (playRef.current === started) playRef.current = null;
      store.getState().stopPlay();
    });
  }, [ready, playMode, store, machine]);

  // The touch controls of the running game here, or of the desktop preview window (whose errors do not matter here).
  const shownTouchControls = useRef(previewTouchControls);
  useEffect(() => {
    if (shownTouchControls.current === previewTouchControls) return;
    shownTouchControls.current = previewTouchControls;
    playRef.current?.setTouchControls(previewTouchControls);
    window.veltoDesktop?.setGamePreviewTouchControls(previewTouchControls).catch(() => undefined);
  }, [previewTouchControls]);

  const local = (event: { clientX: number; clientY: number }): Vector2 => {
    const rect = hostRef.current?.getBoundingClientRect();
    return { x: event.clientX - (rect?.left ?? 0), y: event.clientY - (rect?.top ?? 0) };
  };

  const showPointer = (screen: Vector2) => {
    const label = pointerRef.current;
    if (!label) return;
    const world = toWorld(screen);
    label.textContent = `X ${Math.round(world.x)}  Y ${Math.round(world.y)}`;
  };

  const onPointerDown = (event: PointerEvent<HTMLDivElement>) => {
    if (store.getState().playMode !== 'editing') return;
    hostRef.current?.focus({ preventScroll: true });
    event.currentTarget.setPointerCapture(event.pointerId);
    machine.pointerDown({ screen: local(event), button: event.button, alt: event.altKey, additive: event.metaKey || event.ctrlKey });
  };
  const onPointerMove = (event: PointerEvent<HTMLDivElement>) => {
    const screen = local(event);
    showPointer(screen);
    machine.pointerMove(screen);
  };
  const onPointerUp = (event: PointerEvent<HTMLDivElement>) => {
    if (event.currentTarget.hasPointerCapture(event.pointerId)) event.currentTarget.releasePointerCapture(event.pointerId);
    machine.pointerUp(local(event));
  };
  const onWheel = (event: WheelEvent<HTMLDivElement>) => {
    if (store.getState().playMode !== 'editing') return;
    setCamera(zoomAt(camera(), viewSize(), local(event), wheelFactor(event.deltaY)));
  };
  const zoomCentre = (factor: number) => {
    const size = viewSize();
    setCamera(zoomAt(camera(), size, { x: size.width / 2, y: size.height / 2 }, factor));
  };
  const frameAll = () => setCamera(startCamera());

  // Tool keys and F are the editor's shortcuts (one command table); Escape here abandons a drag.
  const onKeyDown = (event: KeyboardEvent<HTMLDivElement>) => {
    if (event.key === 'Escape' && machine.state.mode !== 'idle') {
      event.stopPropagation();
      machine.cancel();
    }
  };

  useEffect(() => {
    useShellStore.getState().bindSceneView({ frameAll });
    return () => useShellStore.getState().bindSceneView(null);
  });

  const onDragOver = (event: DragEvent<HTMLDivElement>) => {
    if (!isSceneDrop([...event.dataTransfer.types])) return;
    event.preventDefault();
    event.dataTransfer.dropEffect = 'copy';
    setDropping(true);
  };
  const onDrop = (event: DragEvent<HTMLDivElement>) => {
    setDropping(false);
    const state = store.getState();
    if (!isSceneDrop([...event.dataTransfer.types])) return;
    event.preventDefault();
    if (state.playMode !== 'editing') return;
    const point = toWorld(local(event));
    const transfer = { types: [...event.dataTransfer.types], getData: (type: string) => event.dataTransfer.getData(type) };
    const prefabId = transfer.types.includes(PREFAB_MEDIA_TYPE) ? transfer.getData(PREFAB_MEDIA_TYPE).trim() : '';
    if (prefabId) {
      state.instantiatePrefab(prefabId, point);
      return;
    }
    const ids = readAssetIds(transfer);
    if (ids.length > 0) {
      const assets = ids.map((id) => state.project.assets.find((asset) => asset.id === id)).filter((asset) => asset !== undefined);
      const sprites = assets.filter(isSpriteSource);
      const others = ids.length - sprites.length;
      sprites.forEach((asset, index) => state.createSpriteEntity(asset.id, droppedAssetPosition(point, index, sprites.length, state.project.settings.gridSize)));
      if (others > 0) state.addConsole('warning', notSpriteWarning(others), 'Assets');
      return;
    }
    const files = [...event.dataTransfer.files];
    if (files.length === 0) return;
    void importDroppedFiles(store, files, point);
  };

  const sceneCount = project.scenes.find((scene) => scene.id === project.activeSceneId)?.entities.length ?? 0;
  const editing = playMode === 'editing';
  return (
    <section className="velto-scene-view" aria-label="Scene view">
      <SceneToolbar onFrameAll={frameAll} onStep={() => playRef.current?.step()} />
      <div
        ref={hostRef}
        className={`velto-scene-canvas${dropping ? ' is-dropping' : ''}`}
        tabIndex={0}
        data-testid="scene-canvas"
        onPointerDown={onPointerDown}
        onPointerMove={onPointerMove}
        onPointerUp={onPointerUp}
        onPointerCancel={() => machine.cancel()}
        onLostPointerCapture={() => machine.cancel()}
        onWheel={onWheel}
        onKeyDown={onKeyDown}
        onContextMenu={(event) => event.preventDefault()}
        onDragOver={onDragOver}
        onDragLeave={() => setDropping(false)}
        onDrop={onDrop}
      >
        <canvas ref={canvasRef} tabIndex={-1} aria-label="Scene canvas" />
        <div className="velto-scene-corner is-top-left">
          <span className="velto-scene-chip">{editing ? 'World' : 'Game'}</span>
          <span>{editing ? `${sceneCount} objects` : playMode === 'paused' ? 'Simulation paused' : 'Simulation running'}</span>
        </div>
        {editing && (
          <div className="velto-scene-corner is-top-right">
            <button type="button" aria-label="Zoom out" title="Zoom out" onClick={() => zoomCentre(WHEEL_ZOOM_OUT)}>
              <Minus size={13} />
            </button>
            <span data-testid="scene-zoom">{zoom}%</span>
            <button type="button" aria-label="Zoom in" title="Zoom in" onClick={() => zoomCentre(WHEEL_ZOOM_IN)}>
              <Plus size={13} />
            </button>
          </div>
        )}
        <div className="velto-scene-corner is-bottom-left">{editing ? ' Q/W/E/R tools · Alt-drag pan · Scroll zoom' : 'A / D or arrows to move / Space to jump'}</div>
        <div className="velto-scene-corner is-bottom-right">
          <span ref={pointerRef}>X 0  Y 0</span>
          <span>{snapEnabled ? `Snap ${project.settings.gridSize}px` : 'Free move'}</span>
        </div>
        {dropping && (
          <div className="velto-scene-drop">
            <strong>Drop into scene</strong>
            <span>Images create sprites · Prefabs create instances</span>
          </div>
        )}
        {editing && editingTouchControlsLayout && TouchLayout && <TouchLayout />}
        {!ready && (
          <div className="velto-scene-loading" role="status">
            <Loader2 size={18} className="velto-spin" /> Loading scene view…
          </div>
        )}
      </div>
    </section>
  );
}

async function importDroppedFiles(store: EditorStore, files: File[], point: Vector2): Promise<void> {
  const imported = await store.getState().importAssets(files);
  const images = imported.filter((asset) => asset.type === 'image');
  images.forEach((asset, index) => store.getState().createSpriteEntity(asset.id, droppedFilePosition(point, index)));
  if (images.length === 0 && imported.length > 0) store.getState().addConsole('info', importedAssetsInfo(imported.length), 'Assets');
}

export default function SceneViewDock() {
  return <SceneView />;
}
