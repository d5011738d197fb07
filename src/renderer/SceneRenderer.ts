// Draws a scene with Pixi.js, for the editor's scene view and for every running
// game. A full rebuild (`render`) creates the displays; the per-frame patch
// (`updateRuntimeScene`) only updates them and answers false when the scene's
// structure no longer matches, so the host rebuilds. What the editor draws over
// the scene (grid, selection, gizmos) comes through the editor overlay seam.
import { Application, ColorMatrixFilter, Container, Texture } from 'pixi.js';
import type {
  AssetData,
  EntityData,
  Light2DComponent,
  ParticleEmitterComponent,
  SceneData,
  SpriteRendererComponent,
  TextRendererComponent,
  TilemapComponent,
  Vector2,
} from '../shared/types';
import { resolveWorldTransforms, type WorldTransform } from '../shared/utils/transforms';
import { ambientColorMatrix, ambientIntensity, shouldApplyAmbientFilter } from './colorFilters';
import type { EditorOverlay, EditorOverlayFrame, ScreenSize } from './editorOverlay';
import { DrawingRuleCache, drawingPosition, drawingRules, type DrawingRule, type PlacementContext } from './drawingPlacement';
import { entitiesInDrawOrder, ownParticleSortingLayer, resolveParticleSortingLayers } from './drawOrder';
import { collectDrawnComponents, emptyDrawnComponents, type DrawnComponents } from './drawnComponents';
import { FrameTransforms } from './frameTransforms';
import { findPrimaryCamera, resetGameplayCamera, stepGameplayCamera, type CameraView } from './gameplayCamera';
import { applyLightDisplay, createLightDisplay, lightBuckets, lightDisplayMatches, type LightDisplay } from './lightDisplay';
import { LightTextureCache } from './lightTextures';
import { createParticleDisplay, stepParticleDisplay, type ParticleDisplay } from './particleDisplay';
import { clearParticleEmitter } from './particleSimulation';
import { snapScreenCoordinate } from './pixelSnapping';
import { ProjectFontRegistry } from './projectFonts';
import type { RenderObject } from './renderObject';
import { drawnKindMask, RENDER_KIND_BIT, sceneRenderObjectKey, type WorldRenderKind } from './renderObjectKeys';
import { initialRendererResolution } from './resolution';
import { enabledComponent } from './sceneQueries';
import {
  applySpriteDisplay,
  createSpriteDisplay,
  createSpriteWrites,
  placeSpriteAsset,
  refreshSpriteObject,
  setSpriteTexture,
  syncSpriteObject,
  type SpriteDisplay,
  type SpriteWrites,
} from './spriteDisplay';
import { SpriteValueBlocks } from './spriteValues';
import { applyTextDisplay, createTextDisplay, type TextDisplay } from './textDisplay';
import { createTilemapDisplay, placeTilemapDisplay, TileTextureCache, type TilemapDisplay, type TilesetSource } from './tilemapDisplay';
import { tilemapContentSignature } from './tilemapDrawing';
import { TextureStore, textureImageAsset } from './textureStore';
import { UILayer } from './uiLayer';
import { resolveUIRects, type UIEventHandler, type UIRect } from './uiLayerSeam';

export type { RenderObject };

export interface RendererInitializeOptions {
  /** Fixed drawing size in game pixels; the page scales the canvas to fit. */
  logicalSize?: Vector2;
  /** Output pixel density. */
  resolution?: number;
}

export interface RenderOptions {
  /** Only these assets' textures load before the scene shows; the others load when first drawn. All when absent. */
  preloadAssetIds?: ReadonlySet<string>;
}

export interface RuntimePatchOptions {
  /** Also refuse when a tilemap's painted content changed (the editor edits it; a game does not). */
  validateStaticContent?: boolean;
  /** Step the gameplay camera (runtime mode); the editor's free camera stays where the editor put it. */
  applyGameplayCamera?: boolean;
}

/**
 * What the patch found for the entity at one index of the scene's list last time: the drawn kinds
 * and what was last written to its sprite. Valid while the slot's entity is the same record with the
 * same id and no display was added or removed since (`generation`), so a steady scene costs no Map
 * lookups. The slots and their sprite records are made together by the first patch after a rebuild,
 * so a frame walks them in order instead of visiting each display among the Pixi objects.
 */
interface PatchSlot {
  entity: EntityData;
  id: string;
  generation: number;
  mask: number;
  sprite: SpriteWrites | undefined;
}

interface WorldLayer {
  root: Container;
  objects: Container;
  lights: Container;
}

const NO_UI_RECTS: ReadonlyMap<string, UIRect> = new Map();

const EDITOR_CAMERA_START: CameraView = { position: { x: 0, y: 80 }, zoom: 0.85 };

export class SceneRenderer {
  /** UI interactions (click, pointer enter and exit, focus) for the runtime. */
  onUIEvent: UIEventHandler | null = null;

  private app: Application | null = null;
  private host: HTMLElement | null = null;
  private resizeObserver: ResizeObserver | null = null;
  private resizeFrame = 0;
  private fixedSize: Vector2 | null = null;
  private screen = { width: 1, height: 1 };
  private resolution = 1;

  private readonly world = new Container({ label: 'world' });
  private readonly gridLayer = new Container({ label: 'grid' });
  private readonly objectLayer = new Container({ label: 'objects', sortableChildren: true });
  private readonly overlayLayer = new Container({ label: 'overlay' });

  private camera: CameraView = { position: { ...EDITOR_CAMERA_START.position }, zoom: EDITOR_CAMERA_START.zoom };
  private savedEditorCamera: CameraView | null = null;
  private runtimeMode = false;
  private runtimeSceneId: string | null = null;
  private editorOverlay: EditorOverlay | null = null;

  private lastScene: SceneData | null = null;
  private lastAssets: readonly AssetData[] = [];
  private lastFontSignature = '';
  private assetIndex = new Map<string, AssetData>();
  private indexedAssets: readonly AssetData[] | null = null;
  private readonly drawn: DrawnComponents = emptyDrawnComponents();
  private renderVersion = 0;
  private rebuildsInFlight = 0;
  private loopWasRunning = false;

  private readonly worldLayers = new Map<number, WorldLayer>();
  private readonly renderObjects = new Map<string, RenderObject>();
  private readonly drawnKinds = new Map<string, number>();
  /** Bumped whenever a display is remembered or forgotten; older patch slots are refilled. */
  private displayGeneration = 0;
  private readonly patchSlots: PatchSlot[] = [];
  private readonly spriteValues = new SpriteValueBlocks();
  private readonly frameTransforms = new FrameTransforms();
  private readonly drawingRules = new DrawingRuleCache();
  private readonly sprites = new Map<string, SpriteDisplay>();
  private readonly texts = new Map<string, TextDisplay>();
  private readonly tilemaps = new Map<string, TilemapDisplay>();
  private readonly lights = new Map<string, LightDisplay>();
  private readonly particles = new Map<string, ParticleDisplay>();
  private readonly tileTextures = new TileTextureCache();
  private readonly textures = new TextureStore();
  private readonly lightTextures = new LightTextureCache();
  private readonly fonts = new ProjectFontRegistry();
  private readonly ambientFilter = new ColorMatrixFilter();
  private ambientOn = false;
  /** Whether the last build or patch laid out UI: a hint for `updateRuntimeScene`, whose answer is the same either way. */
  private patchedUI = false;
  private uiFocus: { entityId: string | null; pressed: boolean } = { entityId: null, pressed: false };
  private readonly ui = new UILayer(
    {
      texture: (assetId, assets) => this.textures.forAssetId(assetId, assets),
      loadable: (assetId, assets) => {
        const asset = this.assetById(assets, assetId);
        return Boolean(asset && textureImageAsset(asset, assets)?.src);
      },
    },
    (entityId, type) => this.onUIEvent?.(entityId, type),
  );

  async initialize(canvas: HTMLCanvasElement, host: HTMLElement, options: RendererInitializeOptions = {}): Promise<void> {
    this.host = host;
    this.resolution = initialRendererResolution(options.resolution, globalThis.devicePixelRatio || 1);
    this.fixedSize = options.logicalSize
      ? { x: Math.max(1, options.logicalSize.x || 1), y: Math.max(1, options.logicalSize.y || 1) }
      : null;
    const size = this.fixedSize ?? { x: Math.max(1, host.clientWidth), y: Math.max(1, host.clientHeight) };
    this.screen = { width: size.x, height: size.y };
    const app = new Application();
    await app.init({
      canvas,
      width: size.x,
      height: size.y,
      antialias: false,
      autoDensity: true,
      resolution: this.resolution,
      roundPixels: true,
      backgroundAlpha: 0,
      preference: 'webgl',
    });
    this.app = app;
    this.world.addChild(this.gridLayer, this.objectLayer);
    app.stage.addChild(this.world, this.ui.root, this.overlayLayer);
    this.applyCameraTransform();
    if (!this.fixedSize) this.watchHost(host);
  }

  /** The displays' records, for picking and tests of what was drawn. */
  getRenderObjects(): ReadonlyMap<string, RenderObject> {
    for (const display of this.sprites.values()) syncSpriteObject(display);
    return this.renderObjects;
  }

  getCamera(): CameraView {
    return { position: { ...this.camera.position }, zoom: this.camera.zoom };
  }

  /** The drawing surface's size in screen pixels, as the camera centres on it. */
  getScreenSize(): ScreenSize {
    return { ...this.screen };
  }

  /** The editor's scene view moves its free camera through this. */
  setCamera(view: CameraView): void {
    this.camera = { position: { ...view.position }, zoom: view.zoom };
    this.applyCameraTransform();
    this.redrawOverlay();
  }

  /**
   * Sets the editor's overlay (or none). The previous one is detached and whatever it left in the
   * layers removed; the new one is drawn at once when a scene is shown.
   */
  setEditorOverlay(overlay: EditorOverlay | null): void {
    if (overlay === this.editorOverlay) return;
    this.detachOverlay();
    this.editorOverlay = overlay;
    overlay?.attach({ grid: this.gridLayer, overlay: this.overlayLayer });
    this.redrawOverlay();
  }

  /** Draws the overlay over the current scene; the editor calls it when only its own state changed. */
  redrawOverlay(): void {
    // A rebuild in flight draws the overlay itself once its displays exist.
    if (this.rebuildsInFlight === 0) this.drawOverlay();
  }

  async render(scene: SceneData, assets: readonly AssetData[], options: RenderOptions = {}): Promise<void> {
    const app = this.requireApp();
    this.renderVersion += 1;
    const version = this.renderVersion;
    this.lastScene = scene;
    this.lastAssets = assets;
    if (this.runtimeMode && scene.id !== this.runtimeSceneId) {
      this.runtimeSceneId = scene.id;
      this.camera = resetGameplayCamera(scene, resolveWorldTransforms(scene));
      this.applyCameraTransform();
    }
    this.beginRebuild(app);
    try {
      this.clearDisplays();
      await Promise.all([this.textures.load(assets, options.preloadAssetIds), this.fonts.sync(assets)]);
      if (version !== this.renderVersion) return;
      this.lastFontSignature = ProjectFontRegistry.signature(assets);
      const uiRects = this.resolveUI(scene);
      this.patchedUI = uiRects.size > 0;
      this.buildWorld(scene, assets, uiRects);
      this.ui.build({ scene, assets, rects: uiRects, deltaSeconds: 0, runtime: this.runtimeMode }, (assetId) => this.textures.load(assets, new Set([assetId])));
      this.applyAmbient(scene);
      if (this.runtimeMode) this.uploadCachedTextures(app);
      else this.drawOverlay();
    } finally {
      this.endRebuild(app);
    }
  }

  updateRuntimeScene(scene: SceneData, deltaSeconds: number, options: RuntimePatchOptions = {}): boolean {
    if (!this.app) return false;
    const validateStaticContent = options.validateStaticContent ?? false;
    const applyGameplayCamera = options.applyGameplayCamera ?? true;
    // Most game scenes have no UI canvas, and laying the UI out starts with a scan of every
    // component; the pass below notes canvases anyway, so the layout is worked out up front only
    // when the last build or patch had UI, and otherwise when the first canvas turns up.
    let uiRects: ReadonlyMap<string, UIRect> = this.patchedUI ? this.resolveUI(scene) : NO_UI_RECTS;
    let uiResolved = this.patchedUI;
    const transforms = this.frameTransforms.begin(scene);
    // The camera moves before the displays are checked because camera children and parallax layers
    // are placed from it in the same pass. On a frame that ends in a rebuild it has still advanced by
    // the frame's delta, as the game itself has.
    if (this.runtimeMode && applyGameplayCamera) {
      this.camera = stepGameplayCamera(this.camera, scene, transforms, deltaSeconds);
      this.applyCameraTransform();
    }
    this.applyAmbient(scene);
    const primary = this.runtimeMode ? findPrimaryCamera(scene) : null;
    // Only entities with a parent or their own parallax layer can be drawn anywhere but at their
    // world position, so the rules are worked out when the first such entity comes up.
    let rules: Map<string, DrawingRule> | null = null;
    const context: PlacementContext = { primary, camera: this.camera, screen: this.screen, transforms };
    // A top-level emitter draws in its own layer; the ancestor walk runs once, when the first emitter with a parent comes up.
    let particleLayers: Map<string, number> | null = null;
    const dt = Math.max(0, Number.isFinite(deltaSeconds) ? deltaSeconds : 0);
    const drawn = this.drawn;
    // One pass both checks that the scene still draws exactly the displays that exist and patches
    // them. A mismatch found part way leaves some displays patched, which is harmless: the caller
    // rebuilds everything.
    let drawnEntities = 0;
    const entities = scene.entities;
    let checkUI = uiRects.size > 0;
    for (let index = 0; index < entities.length; index += 1) {
      const entity = entities[index];
      collectDrawnComponents(entity, drawn);
      if (drawn.canvas && !uiResolved) {
        uiRects = this.resolveUI(scene);
        uiResolved = true;
        checkUI = uiRects.size > 0;
        if (!this.slotsAgreeWithUI(index, uiRects)) return false;
      }
      const expected = drawnKindMask(entity, drawn, checkUI && uiRects.has(entity.id));
      const slot = this.patchSlot(index, entity);
      if (expected !== slot.mask) return false;
      if (!expected) continue;
      drawnEntities += 1;
      // A top-level entity's world transform is its own (enabled) Transform, found just above. Most
      // drawn entities are top-level sprites without a parallax layer, drawn right there: they
      // skip the general dispatch below.
      const transform = drawn.transform;
      if (expected === RENDER_KIND_BIT.sprite && !entity.parentId && !drawn.parallax && transform) {
        const writes = slot.sprite;
        if (!writes || !drawn.sprite || !this.patchSprite(writes, drawn.sprite, transform, transform.position)) return false;
        continue;
      }
      const world = entity.parentId ? transforms.of(entity) : transform;
      if (!world) continue;
      const rule = this.runtimeMode && (entity.parentId || drawn.parallax) ? (rules ??= this.drawingRules.rulesFor(scene, primary)).get(entity.id) : undefined;
      if (expected & RENDER_KIND_BIT.particle && entity.parentId) particleLayers ??= resolveParticleSortingLayers(scene);
      if (!this.patchEntity(slot, drawn, expected, world, rule, context, particleLayers, dt, validateStaticContent)) return false;
    }
    if (drawnEntities !== this.drawnKinds.size) return false;
    this.patchedUI = uiRects.size > 0;
    if (!this.ui.patch({ scene, assets: this.lastAssets, rects: uiRects, deltaSeconds: dt, runtime: this.runtimeMode })) return false;
    // Kept for redrawing after a host resize.
    this.lastScene = scene;
    return true;
  }

  /**
   * The editor's cheap update: refuses (false) when fonts or the data of an
   * asset a display uses changed, so the caller rebuilds with `render`.
   */
  updateEditorScene(scene: SceneData, assets: readonly AssetData[]): boolean {
    if (!this.app) return false;
    if (ProjectFontRegistry.signature(assets) !== this.lastFontSignature) return false;
    for (const display of this.sprites.values()) {
      if (display.assetId && this.textures.forAssetId(display.assetId, assets) === undefined) return false;
    }
    this.lastAssets = assets;
    if (!this.updateRuntimeScene(scene, 0, { validateStaticContent: true, applyGameplayCamera: false })) return false;
    this.redrawOverlay();
    return true;
  }

  /** Play: the gameplay camera takes over and the editor's grid and overlay are hidden. */
  enterRuntime(): void {
    if (!this.runtimeMode) this.savedEditorCamera = this.getCamera();
    this.runtimeMode = true;
    this.gridLayer.visible = false;
    this.overlayLayer.visible = false;
  }

  exitRuntime(): void {
    if (this.savedEditorCamera) this.camera = this.savedEditorCamera;
    this.savedEditorCamera = null;
    this.runtimeMode = false;
    this.runtimeSceneId = null;
    this.gridLayer.visible = true;
    this.overlayLayer.visible = true;
    for (const [entityId, display] of this.particles) {
      clearParticleEmitter(display.state, display.hooks);
      this.forget(entityId, 'particle');
      display.container.destroy({ children: true });
    }
    this.particles.clear();
    for (const [entityId, display] of this.lights) {
      this.forget(entityId, 'light');
      display.sprite.destroy();
    }
    this.lights.clear();
    this.uiFocus = { entityId: null, pressed: false };
    this.ui.resetInteraction();
    this.applyCameraTransform();
  }

  /** Keyboard focus of a UI element; drawn by the UI layer. */
  setUIFocus(entityId: string | null, pressed = false): void {
    this.uiFocus = { entityId, pressed };
    this.ui.setFocus(entityId, pressed);
  }

  getUIFocus(): { entityId: string | null; pressed: boolean } {
    return { ...this.uiFocus };
  }

  destroy(): void {
    this.resizeObserver?.disconnect();
    this.resizeObserver = null;
    if (this.resizeFrame) cancelAnimationFrame(this.resizeFrame);
    this.renderVersion += 1;
    this.detachOverlay();
    this.editorOverlay = null;
    this.clearDisplays();
    this.tileTextures.destroy();
    this.textures.destroy();
    this.lightTextures.destroy();
    this.fonts.destroy();
    this.ambientFilter.destroy();
    this.app?.destroy({ removeView: false }, { children: true });
    this.app = null;
    this.host = null;
  }

  // ---- rebuild ----

  private requireApp(): Application {
    if (!this.app) throw new Error('The scene renderer is not initialised');
    return this.app;
  }

  /** The loop stays stopped while any rebuild runs; the last one to end restarts it and draws one frame. */
  private beginRebuild(app: Application): void {
    if (this.rebuildsInFlight === 0) {
      this.loopWasRunning = app.ticker.started;
      app.ticker.stop();
    }
    this.rebuildsInFlight += 1;
  }

  private endRebuild(app: Application): void {
    this.rebuildsInFlight -= 1;
    if (this.rebuildsInFlight > 0 || this.app !== app) return;
    if (this.loopWasRunning) app.ticker.start();
    app.render();
  }

  private clearDisplays(): void {
    this.displayGeneration += 1;
    this.patchSlots.length = 0;
    this.renderObjects.clear();
    this.drawnKinds.clear();
    for (const display of this.particles.values()) clearParticleEmitter(display.state, display.hooks);
    for (const display of this.sprites.values()) display.flash?.destroy();
    this.sprites.clear();
    this.texts.clear();
    this.tilemaps.clear();
    this.lights.clear();
    this.particles.clear();
    for (const layer of this.worldLayers.values()) layer.root.destroy({ children: true });
    this.worldLayers.clear();
    this.objectLayer.removeChildren();
    this.ui.clear();
    // The world layers that carried the ambient filter are gone; the grid outlives them and must
    // lose it too, or a scene without ambient light shows the last scene's darkened grid.
    this.ambientOn = false;
    this.gridLayer.filters = null;
  }

  private drawOverlay(): void {
    const overlay = this.editorOverlay;
    const scene = this.lastScene;
    if (!overlay || !scene || !this.app || this.runtimeMode) return;
    const frame: EditorOverlayFrame = { scene, camera: this.getCamera(), screen: this.getScreenSize(), renderObjects: this.getRenderObjects() };
    overlay.draw(frame);
  }

  /** The overlay releases what it drew; anything it left behind is taken out of the layers. */
  private detachOverlay(): void {
    this.editorOverlay?.detach();
    this.gridLayer.removeChildren();
    this.overlayLayer.removeChildren();
  }

  private worldLayer(order: number): WorldLayer {
    let layer = this.worldLayers.get(order);
    if (!layer) {
      const root = new Container({ label: `world-order:${order}`, zIndex: order });
      const objects = new Container({ label: `world-order:${order}:objects`, sortableChildren: true });
      const lights = new Container({ label: `world-order:${order}:lights` });
      root.addChild(objects, lights);
      this.objectLayer.addChild(root);
      layer = { root, objects, lights };
      this.worldLayers.set(order, layer);
      if (this.ambientOn) objects.filters = [this.ambientFilter];
    }
    return layer;
  }

  private resolveUI(scene: SceneData): Map<string, UIRect> {
    return resolveUIRects(scene, { x: this.screen.width, y: this.screen.height });
  }

  /**
   * When a canvas turns up part way through a pass, the entities already checked were taken as
   * outside the UI. That holds for all of them unless one of them now has a UI rectangle while it
   * draws a world sprite or text, which the UI layer would draw instead.
   */
  private slotsAgreeWithUI(checked: number, uiRects: ReadonlyMap<string, unknown>): boolean {
    if (uiRects.size === 0) return true;
    const drawnInUI = RENDER_KIND_BIT.sprite | RENDER_KIND_BIT.text;
    for (let index = 0; index < checked; index += 1) {
      const slot = this.patchSlots[index];
      if (slot.mask & drawnInUI && uiRects.has(slot.id)) return false;
    }
    return true;
  }

  /** The slot of the entity at `index`, refilled from the display maps when it no longer applies. */
  private patchSlot(index: number, entity: EntityData): PatchSlot {
    const slots = this.patchSlots;
    let slot = slots[index];
    if (slot !== undefined && slot.entity === entity && slot.id === entity.id && slot.generation === this.displayGeneration) return slot;
    if (slot === undefined) {
      slot = { entity, id: entity.id, generation: 0, mask: 0, sprite: undefined };
      while (slots.length < index) slots.push({ entity, id: '', generation: -1, mask: 0, sprite: undefined });
      slots[index] = slot;
    }
    slot.entity = entity;
    slot.id = entity.id;
    slot.generation = this.displayGeneration;
    slot.mask = this.drawnKinds.get(entity.id) ?? 0;
    const display = this.sprites.get(entity.id);
    // The same display keeps its record: what was written to it still stands.
    slot.sprite = display === undefined ? undefined : slot.sprite?.display === display ? slot.sprite : createSpriteWrites(display, this.spriteValues);
    return slot;
  }

  private remember(object: RenderObject): void {
    this.displayGeneration += 1;
    this.renderObjects.set(sceneRenderObjectKey(object.entityId, object.kind), object);
    this.drawnKinds.set(object.entityId, (this.drawnKinds.get(object.entityId) ?? 0) | RENDER_KIND_BIT[object.kind]);
  }

  private forget(entityId: string, kind: WorldRenderKind): void {
    this.displayGeneration += 1;
    this.renderObjects.delete(sceneRenderObjectKey(entityId, kind));
    const mask = (this.drawnKinds.get(entityId) ?? 0) & ~RENDER_KIND_BIT[kind];
    if (mask) this.drawnKinds.set(entityId, mask);
    else this.drawnKinds.delete(entityId);
  }

  private buildWorld(scene: SceneData, assets: readonly AssetData[], uiRects: ReadonlyMap<string, unknown>): void {
    const transforms = resolveWorldTransforms(scene);
    const particleLayers = resolveParticleSortingLayers(scene);
    const primary = this.runtimeMode ? findPrimaryCamera(scene) : null;
    const rules = this.runtimeMode ? drawingRules(scene, primary) : null;
    const context: PlacementContext = { primary, camera: this.camera, screen: this.screen, transforms };
    for (const entity of entitiesInDrawOrder(scene)) {
      const world = transforms.get(entity.id);
      if (!world || !world.enabled) continue;
      const tilemap = enabledComponent(entity, 'Tilemap');
      if (tilemap) this.addTilemap(entity.id, tilemap, world, assets);
      const position = drawingPosition(rules?.get(entity.id), world.position, context);
      const inUI = uiRects.has(entity.id);
      const sprite = enabledComponent(entity, 'SpriteRenderer');
      if (sprite && !inUI) this.addSprite(entity.id, sprite, world, position, assets);
      const text = enabledComponent(entity, 'TextRenderer');
      if (text && !inUI) this.addText(entity.id, text, world, position);
      const emitter = enabledComponent(entity, 'ParticleEmitter');
      if (emitter) this.addParticles(entity.id, emitter, particleLayers.get(entity.id) ?? emitter.sortingLayer, position, assets);
      const light = enabledComponent(entity, 'Light2D');
      if (light) this.addLight(entity.id, light, world, position);
    }
  }

  // ---- displays ----

  private assetById(assets: readonly AssetData[], id: string | null): AssetData | undefined {
    if (!id) return undefined;
    if (this.indexedAssets !== assets) {
      // The first asset of an id wins, as in every other lookup by id.
      const index = new Map<string, AssetData>();
      for (const asset of assets) if (!index.has(asset.id)) index.set(asset.id, asset);
      this.assetIndex = index;
      this.indexedAssets = assets;
    }
    return this.assetIndex.get(id);
  }

  /** Places the sprite for its asset: the record, and whether it filters "nearest" for rounding and snapping. */
  private placeForAsset(writes: SpriteWrites, assetId: string | null, assets: readonly AssetData[]): void {
    const asset = this.assetById(assets, assetId);
    // A sprite frame filters as its source image does; found through the index, not a scan per sprite.
    const image = asset?.type === 'sprite-frame' ? this.assetById(assets, asset.spriteFrame?.sourceAssetId ?? null) : asset;
    placeSpriteAsset(writes, assetId, assets, asset, image?.spriteImport?.filterMode === 'nearest');
  }

  private addSprite(entityId: string, component: SpriteRendererComponent, world: WorldTransform, position: Vector2, assets: readonly AssetData[]): void {
    const texture = this.textures.forAssetId(component.assetId, assets);
    const display = createSpriteDisplay(entityId, component, texture ?? Texture.WHITE);
    const writes = createSpriteWrites(display, this.spriteValues);
    this.placeForAsset(writes, component.assetId, assets);
    applySpriteDisplay(writes, component, world, position, this.camera.zoom, this.resolution);
    this.worldLayer(component.sortingLayer).objects.addChild(display.sprite);
    this.sprites.set(entityId, display);
    this.remember(refreshSpriteObject(display));
    if (!texture && component.assetId) this.loadWhenFirstDrawn(entityId, display, component.assetId, assets);
  }

  /** Textures outside the preloaded set load when first drawn; the sprite shows white until then. */
  private loadWhenFirstDrawn(entityId: string, display: SpriteDisplay, assetId: string, assets: readonly AssetData[]): void {
    const version = this.renderVersion;
    this.textures
      .load(assets, new Set([assetId]))
      .then(() => {
        if (version !== this.renderVersion || this.sprites.get(entityId) !== display || display.assetId !== assetId) return;
        const texture = this.textures.forAssetId(assetId, assets);
        if (texture) setSpriteTexture(display, texture, assetId);
      })
      .catch((error: unknown) => console.warn(`[Velto] Texture ${assetId} could not be loaded`, error));
  }

  private patchSprite(writes: SpriteWrites, component: SpriteRendererComponent, world: WorldTransform, position: Vector2): boolean {
    const assets = this.lastAssets;
    if (component.assetId !== writes.placedAssetId || writes.assets !== assets) {
      const display = writes.display;
      if (component.assetId !== display.assetId) {
        const texture = this.textures.forAssetId(component.assetId, assets);
        // A texture that is not loaded yet needs the rebuild, which loads it.
        if (!texture) return false;
        setSpriteTexture(display, texture, component.assetId);
      }
      this.placeForAsset(writes, component.assetId, assets);
    }
    if (component.sortingLayer !== writes.sortingLayer) return false;
    applySpriteDisplay(writes, component, world, position, this.camera.zoom, this.resolution);
    return true;
  }

  private addText(entityId: string, component: TextRendererComponent, world: WorldTransform, position: Vector2): void {
    const display = createTextDisplay(entityId, component, world, position);
    this.worldLayer(component.sortingLayer).objects.addChild(display.text);
    this.texts.set(entityId, display);
    this.remember(display.object);
  }

  private addTilemap(entityId: string, tilemap: TilemapComponent, world: WorldTransform, assets: readonly AssetData[]): void {
    const tilesets: TilesetSource = {
      texture: (asset) => this.textures.get(asset, assets),
      tile: (base, asset, index, frame) => this.tileTextures.get(base, asset, index, frame),
    };
    const display = createTilemapDisplay(entityId, tilemap, world, assets, tilesets);
    this.worldLayer(tilemap.sortingLayer).objects.addChild(display.container);
    this.tilemaps.set(entityId, display);
    this.remember(display.object);
  }

  private addLight(entityId: string, component: Light2DComponent, world: WorldTransform, position: Vector2): void {
    const buckets = lightBuckets(component);
    const display = createLightDisplay(entityId, component, buckets, this.lightTextures.get(component.shape, buckets.falloffBucket, buckets.source));
    applyLightDisplay(display, component, world, position);
    this.worldLayer(component.sortingLayer).lights.addChild(display.sprite);
    this.lights.set(entityId, display);
    this.remember(display.object);
  }

  private addParticles(entityId: string, component: ParticleEmitterComponent, layer: number, position: Vector2, assets: readonly AssetData[]): void {
    const display = createParticleDisplay(entityId, component, layer, position, this.textures.forAssetId(component.assetId, assets) ?? Texture.WHITE);
    this.worldLayer(layer).objects.addChild(display.container);
    this.particles.set(entityId, display);
    this.remember(display.object);
  }

  // ---- per-frame patch ----

  private patchEntity(
    slot: PatchSlot,
    drawn: DrawnComponents,
    mask: number,
    world: WorldTransform,
    rule: DrawingRule | undefined,
    context: PlacementContext,
    particleLayers: ReadonlyMap<string, number> | null,
    dt: number,
    validateStaticContent: boolean,
  ): boolean {
    const id = slot.id;
    if (mask & RENDER_KIND_BIT.tilemap) {
      const display = this.tilemaps.get(id);
      const tilemap = drawn.tilemap;
      if (!display || !tilemap || tilemap.sortingLayer !== display.sortingLayer) return false;
      if (validateStaticContent && tilemapContentSignature(tilemap) !== display.signature) return false;
      placeTilemapDisplay(display, world);
    }
    const position = rule && mask & ~RENDER_KIND_BIT.tilemap ? drawingPosition(rule, world.position, context) : world.position;
    if (mask & RENDER_KIND_BIT.particle) {
      const display = this.particles.get(id);
      const emitter = drawn.emitter;
      if (!display || !emitter) return false;
      const layer = slot.entity.parentId ? (particleLayers?.get(id) ?? emitter.sortingLayer) : ownParticleSortingLayer(emitter);
      if (layer !== display.layer) return false;
      // Particles are simulated only during play; in the editor they stay as they are.
      if (this.runtimeMode) stepParticleDisplay(display, emitter, position, dt);
    }
    if (mask & RENDER_KIND_BIT.light) {
      const display = this.lights.get(id);
      const light = drawn.light;
      if (!display || !light || !lightDisplayMatches(display, light) || light.sortingLayer !== display.sortingLayer) return false;
      applyLightDisplay(display, light, world, position);
    }
    if (mask & RENDER_KIND_BIT.text) {
      const display = this.texts.get(id);
      const text = drawn.text;
      if (!display || !text || text.sortingLayer !== display.sortingLayer) return false;
      applyTextDisplay(display, text, world, position);
    }
    if (mask & RENDER_KIND_BIT.sprite) {
      const writes = slot.sprite;
      const sprite = drawn.sprite;
      if (!writes || !sprite || !this.patchSprite(writes, sprite, world, position)) return false;
    }
    return true;
  }

  // ---- camera, ambient, upload, resize ----

  private applyCameraTransform(): void {
    const { zoom } = this.camera;
    const offsetX = snapScreenCoordinate(this.screen.width / 2 - this.camera.position.x * zoom, this.resolution);
    const offsetY = snapScreenCoordinate(this.screen.height / 2 - this.camera.position.y * zoom, this.resolution);
    this.world.scale.set(zoom);
    this.world.position.set(offsetX, offsetY);
    this.overlayLayer.scale.set(zoom);
    this.overlayLayer.position.set(offsetX, offsetY);
  }

  private applyAmbient(scene: SceneData): void {
    const intensity = ambientIntensity(scene.settings?.ambientIntensity);
    const on = shouldApplyAmbientFilter(intensity);
    if (on) this.ambientFilter.matrix = ambientColorMatrix(scene.settings?.ambientColor ?? '#000000', intensity);
    if (on === this.ambientOn) return;
    this.ambientOn = on;
    const filters = on ? [this.ambientFilter] : null;
    this.gridLayer.filters = filters;
    for (const layer of this.worldLayers.values()) layer.objects.filters = filters;
  }

  /** Every cached texture goes to the GPU now, so frames first shown mid-animation do not stall the loop. */
  private uploadCachedTextures(app: Application): void {
    const textureSystem = (app.renderer as unknown as { texture?: { initSource(source: unknown): void } }).texture;
    if (!textureSystem) return;
    for (const source of this.textures.allSources()) textureSystem.initSource(source);
    for (const texture of this.lightTextures.all()) textureSystem.initSource(texture.source);
  }

  private watchHost(host: HTMLElement): void {
    this.resizeObserver = new ResizeObserver(() => {
      if (this.resizeFrame) return;
      this.resizeFrame = requestAnimationFrame(() => {
        this.resizeFrame = 0;
        this.resizeToHost();
      });
    });
    this.resizeObserver.observe(host);
  }

  private resizeToHost(): void {
    const app = this.app;
    const host = this.host;
    if (!app || !host) return;
    const width = Math.max(1, host.clientWidth);
    const height = Math.max(1, host.clientHeight);
    if (Math.abs(width - this.screen.width) < 0.5 && Math.abs(height - this.screen.height) < 0.5) return;
    this.screen = { width, height };
    app.renderer.resize(width, height);
    this.applyCameraTransform();
    const scene = this.lastScene;
    if (!scene) return;
    const patched = this.runtimeMode ? this.updateRuntimeScene(scene, 0) : this.updateEditorScene(scene, this.lastAssets);
    if (patched) return;
    this.render(scene, this.lastAssets).catch((error: unknown) => {
      console.error('[Velto] Viewport resize render failed', error);
    });
  }
}
