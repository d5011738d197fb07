// Draws a scene with Pixi.js, for the editor's scene view and for every running
// game. A full rebuild (`render`) creates the displays; the per-frame patch
// (`updateRuntimeScene`) only updates them and answers false when the scene's
// structure no longer matches, so the host rebuilds.
import { Application, ColorMatrixFilter, Container, Graphics, Rectangle, Sprite, Text, TextStyle, Texture } from 'pixi.js';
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
import { tilemapTilesetFrames } from '../engine/assets/tilemapTileset';
import { tilemapPaintedBounds } from '../engine/tilemap/visibleTiles';
import { ambientColorMatrix, ambientIntensity, hitFlashAmount, hitFlashMatrix, shouldApplyAmbientFilter } from './colorFilters';
import { drawingPosition, drawingRules, type DrawingRule, type PlacementContext } from './drawingPlacement';
import { entitiesInDrawOrder, resolveParticleSortingLayers } from './drawOrder';
import { findPrimaryCamera, resetGameplayCamera, stepGameplayCamera, type CameraView } from './gameplayCamera';
import { LightTextureCache } from './lightTextures';
import { lightFalloffBucket, lightSize, lightSourceBucket } from './lights';
import {
  clearParticleEmitter,
  createParticleEmitterState,
  stepParticleEmitter,
  type ParticleEmitterState,
  type ParticleViewHooks,
} from './particleSimulation';
import { snapScreenCoordinate, snapWorldCoordinate } from './pixelSnapping';
import { ProjectFontRegistry } from './projectFonts';
import { drawnKindMask, RENDER_KIND_BIT, sceneRenderObjectKey, type WorldRenderKind } from './renderObjectKeys';
import { collectDrawnComponents, emptyDrawnComponents, type DrawnComponents } from './drawnComponents';
import { FrameTransforms } from './frameTransforms';
import { initialRendererResolution } from './resolution';
import { enabledComponent } from './sceneQueries';
import { spriteRenderSize } from './spriteGeometry';
import { textStyleRecord, textStyleSignature } from './textStyle';
import { layerTilesetAssetId, placeholderTileColor, tilemapContentSignature } from './tilemapDrawing';
import { assetFiltersNearest, TextureStore } from './textureStore';
import { resolveUIRects, type UIEventHandler } from './uiLayerSeam';

export interface RendererInitializeOptions {
  /** Fixed drawing size in game pixels; the page scales the canvas to fit. */
  logicalSize?: Vector2;
  /** Output pixel density. */
  resolution?: number;
}

export type TransformTool = 'move' | 'rotate' | 'scale' | 'rect';

export interface RenderObject {
  entityId: string;
  kind: WorldRenderKind;
  origin: 'center' | 'top-left';
  anchor?: Vector2;
  assetId?: string | null;
  position: Vector2;
  width: number;
  height: number;
  /** Radians. */
  rotation: number;
  sortingLayer: number;
  scale?: Vector2;
  localBounds?: { left: number; top: number; right: number; bottom: number };
  textStyleSignature?: string;
  falloffBucket?: number;
  lightShape?: Light2DComponent['shape'];
  lightSource?: Vector2;
}

interface WorldLayer {
  root: Container;
  objects: Container;
  lights: Container;
}

interface SpriteDisplay {
  sprite: Sprite;
  object: RenderObject | null;
  /** What was last written to the sprite, so unchanged values are not written again. */
  x: number;
  y: number;
  rotation: number;
  scaleX: number;
  scaleY: number;
  anchorX: number;
  anchorY: number;
  alpha: number;
  zIndex: number;
  roundPixels: boolean;
  hitFlash: unknown;
  /** The texture's untrimmed size, read once per texture. */
  origWidth: number;
  origHeight: number;
  assetId: string | null;
  sortingLayer: number;
  tint: string;
  flash: ColorMatrixFilter | null;
  flashAmount: number;
}

interface TextDisplay {
  text: Text;
  signature: string;
  sortingLayer: number;
}

interface TilemapDisplay {
  container: Container;
  sortingLayer: number;
  signature: string;
}

interface LightDisplay {
  sprite: Sprite;
  shape: Light2DComponent['shape'];
  falloffBucket: number;
  sourceKey: string;
  sortingLayer: number;
  tint: string;
}

interface ParticleDisplay {
  container: Container;
  state: ParticleEmitterState<Sprite>;
  texture: Texture;
  textureAssetId: string | null;
  layer: number;
}

/** Particles without a texture are small white squares. */
const PLAIN_PARTICLE_SIZE = 8;
const DEG_TO_RAD = Math.PI / 180;
const EDITOR_CAMERA_START: CameraView = { position: { x: 0, y: 80 }, zoom: 0.85 };

function errorText(error: unknown, fallback: string): string {
  return error instanceof Error && error.message ? error.message : fallback;
}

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
  private readonly uiLayer = new Container({ label: 'ui', sortableChildren: true });
  private readonly overlayLayer = new Container({ label: 'overlay' });

  private camera: CameraView = { position: { ...EDITOR_CAMERA_START.position }, zoom: EDITOR_CAMERA_START.zoom };
  private savedEditorCamera: CameraView | null = null;
  private runtimeMode = false;
  private editorGuides = true;
  private runtimeSceneId: string | null = null;

  private lastScene: SceneData | null = null;
  private lastAssets: readonly AssetData[] = [];
  private lastSelection: readonly string[] = [];
  private lastTool: TransformTool = 'move';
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
  private readonly sprites = new Map<string, SpriteDisplay>();
  private readonly texts = new Map<string, TextDisplay>();
  private readonly tilemaps = new Map<string, TilemapDisplay>();
  private readonly lights = new Map<string, LightDisplay>();
  private readonly particles = new Map<string, ParticleDisplay>();
  private readonly tileTextures = new Map<string, Texture>();
  private readonly textures = new TextureStore();
  private readonly lightTextures = new LightTextureCache();
  private readonly fonts = new ProjectFontRegistry();
  private readonly ambientFilter = new ColorMatrixFilter();
  private ambientOn = false;
  private uiFocus: { entityId: string | null; pressed: boolean } = { entityId: null, pressed: false };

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
    app.stage.addChild(this.world, this.uiLayer, this.overlayLayer);
    this.applyCameraTransform();
    if (!this.fixedSize) this.watchHost(host);
  }

  /** The displays' records, for picking and tests of what was drawn. */
  getRenderObjects(): ReadonlyMap<string, RenderObject> {
    return this.renderObjects;
  }

  getCamera(): CameraView {
    return { position: { ...this.camera.position }, zoom: this.camera.zoom };
  }

  /** The editor's scene view moves its free camera through this. */
  setCamera(view: CameraView): void {
    this.camera = { position: { ...view.position }, zoom: view.zoom };
    this.applyCameraTransform();
  }

  async render(
    scene: SceneData,
    assets: readonly AssetData[],
    selectedIds: readonly string[],
    editorGuides = true,
    transformTool: TransformTool = 'move',
    preloadAssetIds?: ReadonlySet<string>,
  ): Promise<void> {
    const app = this.requireApp();
    this.renderVersion += 1;
    const version = this.renderVersion;
    this.lastScene = scene;
    this.lastAssets = assets;
    this.lastSelection = selectedIds;
    this.editorGuides = editorGuides;
    this.lastTool = transformTool;
    if (this.runtimeMode && scene.id !== this.runtimeSceneId) {
      this.runtimeSceneId = scene.id;
      this.camera = resetGameplayCamera(scene, resolveWorldTransforms(scene));
      this.applyCameraTransform();
    }
    this.beginRebuild(app);
    try {
      this.clearDisplays();
      await Promise.all([this.textures.load(assets, preloadAssetIds), this.fonts.sync(assets)]);
      if (version !== this.renderVersion) return;
      this.lastFontSignature = ProjectFontRegistry.signature(assets);
      this.buildWorld(scene, assets);
      this.applyAmbient(scene);
      if (this.runtimeMode) this.uploadCachedTextures(app);
    } finally {
      this.endRebuild(app);
    }
  }

  updateRuntimeScene(scene: SceneData, deltaSeconds: number, validateStaticContent = false, applyGameplayCamera = true): boolean {
    if (!this.app) return false;
    const uiRects = resolveUIRects(scene, { x: this.screen.width, y: this.screen.height });
    const transforms = new FrameTransforms(scene);
    if (this.runtimeMode && applyGameplayCamera) {
      this.camera = stepGameplayCamera(this.camera, scene, transforms, deltaSeconds);
      this.applyCameraTransform();
    }
    this.applyAmbient(scene);
    const primary = this.runtimeMode ? findPrimaryCamera(scene) : null;
    const rules = this.runtimeMode ? drawingRules(scene, primary) : null;
    const context: PlacementContext = { primary, camera: this.camera, screen: this.screen, transforms };
    const particleLayers = this.particles.size > 0 ? resolveParticleSortingLayers(scene) : null;
    const dt = Math.max(0, Number.isFinite(deltaSeconds) ? deltaSeconds : 0);
    const drawn = this.drawn;
    // One pass both checks that the scene still draws exactly the displays that exist and patches
    // them. A mismatch found part way leaves some displays patched, which is harmless: the caller
    // rebuilds everything.
    let drawnEntities = 0;
    for (const entity of scene.entities) {
      collectDrawnComponents(entity, drawn);
      const expected = drawnKindMask(entity, drawn, uiRects.size > 0 && uiRects.has(entity.id));
      if (expected !== (this.drawnKinds.get(entity.id) ?? 0)) return false;
      if (!expected) continue;
      drawnEntities += 1;
      const world = transforms.of(entity);
      if (!world) continue;
      if (!this.patchEntity(entity.id, drawn, expected, world, rules?.get(entity.id), context, particleLayers, dt, validateStaticContent)) return false;
    }
    if (drawnEntities !== this.drawnKinds.size) return false;
    this.overlayLayer.removeChildren();
    return true;
  }

  /**
   * The editor's cheap update: refuses (false) when fonts or the data of an
   * asset a display uses changed, so the caller rebuilds with `render`.
   */
  updateEditorScene(scene: SceneData, assets: readonly AssetData[], selectedIds: readonly string[], transformTool: TransformTool): boolean {
    if (!this.app) return false;
    if (ProjectFontRegistry.signature(assets) !== this.lastFontSignature) return false;
    for (const display of this.sprites.values()) {
      if (display.assetId && this.textures.forAssetId(display.assetId, assets) === undefined) return false;
    }
    this.lastAssets = assets;
    this.lastSelection = selectedIds;
    this.lastTool = transformTool;
    if (!this.updateRuntimeScene(scene, 0, true, false)) return false;
    this.lastScene = scene;
    return true;
  }

  enterRuntime(): void {
    if (!this.runtimeMode) this.savedEditorCamera = this.getCamera();
    this.runtimeMode = true;
    this.gridLayer.visible = false;
  }

  exitRuntime(): void {
    if (this.savedEditorCamera) this.camera = this.savedEditorCamera;
    this.savedEditorCamera = null;
    this.runtimeMode = false;
    this.editorGuides = true;
    this.runtimeSceneId = null;
    this.gridLayer.visible = true;
    for (const [entityId, display] of this.particles) {
      clearParticleEmitter(display.state, { destroy: (sprite) => sprite.destroy() });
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
    this.applyCameraTransform();
  }

  /** Keyboard focus of a UI element; drawn by the UI layer. */
  setUIFocus(entityId: string | null, pressed = false): void {
    this.uiFocus = { entityId, pressed };
  }

  destroy(): void {
    this.resizeObserver?.disconnect();
    this.resizeObserver = null;
    if (this.resizeFrame) cancelAnimationFrame(this.resizeFrame);
    this.renderVersion += 1;
    this.clearDisplays();
    for (const texture of this.tileTextures.values()) texture.destroy(false);
    this.tileTextures.clear();
    this.textures.destroy();
    this.lightTextures.destroy();
    this.fonts.destroy();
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
    this.renderObjects.clear();
    this.drawnKinds.clear();
    for (const display of this.particles.values()) clearParticleEmitter(display.state, { destroy: (sprite) => sprite.destroy() });
    this.sprites.clear();
    this.texts.clear();
    this.tilemaps.clear();
    this.lights.clear();
    this.particles.clear();
    for (const layer of this.worldLayers.values()) layer.root.destroy({ children: true });
    this.worldLayers.clear();
    this.objectLayer.removeChildren();
    this.uiLayer.removeChildren().forEach((child) => child.destroy({ children: true }));
    this.gridLayer.removeChildren().forEach((child) => child.destroy({ children: true }));
    this.overlayLayer.removeChildren().forEach((child) => child.destroy({ children: true }));
    this.ambientOn = false;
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

  private remember(object: RenderObject): void {
    this.renderObjects.set(sceneRenderObjectKey(object.entityId, object.kind), object);
    this.drawnKinds.set(object.entityId, (this.drawnKinds.get(object.entityId) ?? 0) | RENDER_KIND_BIT[object.kind]);
  }

  private forget(entityId: string, kind: WorldRenderKind): void {
    this.renderObjects.delete(sceneRenderObjectKey(entityId, kind));
    const mask = (this.drawnKinds.get(entityId) ?? 0) & ~RENDER_KIND_BIT[kind];
    if (mask) this.drawnKinds.set(entityId, mask);
    else this.drawnKinds.delete(entityId);
  }

  private buildWorld(scene: SceneData, assets: readonly AssetData[]): void {
    const transforms = resolveWorldTransforms(scene);
    const particleLayers = resolveParticleSortingLayers(scene);
    const uiRects = resolveUIRects(scene, { x: this.screen.width, y: this.screen.height });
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

  // ---- sprites ----

  private assetById(assets: readonly AssetData[], id: string | null): AssetData | undefined {
    if (!id) return undefined;
    if (this.indexedAssets !== assets) {
      this.assetIndex = new Map(assets.map((asset) => [asset.id, asset]));
      this.indexedAssets = assets;
    }
    return this.assetIndex.get(id);
  }

  private addSprite(entityId: string, component: SpriteRendererComponent, world: WorldTransform, position: Vector2, assets: readonly AssetData[]): void {
    const texture = this.textures.forAssetId(component.assetId, assets) ?? Texture.WHITE;
    const sprite = new Sprite({ texture, label: entityId });
    const display: SpriteDisplay = { sprite, object: null, x: NaN, y: NaN, rotation: NaN, scaleX: NaN, scaleY: NaN, anchorX: NaN, anchorY: NaN, alpha: NaN, zIndex: NaN, roundPixels: false, hitFlash: 0, origWidth: texture.orig.width, origHeight: texture.orig.height, assetId: component.assetId, sortingLayer: component.sortingLayer, tint: '', flash: null, flashAmount: 0 };
    this.applySprite(display, component, world, position, assets);
    this.worldLayer(component.sortingLayer).objects.addChild(sprite);
    this.sprites.set(entityId, display);
    display.object = this.spriteObject(entityId, display, component);
    this.remember(display.object);
  }

  private spriteObject(entityId: string, display: SpriteDisplay, component: SpriteRendererComponent): RenderObject {
    const { sprite } = display;
    const width = Math.abs(sprite.scale.x * sprite.texture.orig.width);
    const height = Math.abs(sprite.scale.y * sprite.texture.orig.height);
    return {
      entityId,
      kind: 'sprite',
      origin: 'center',
      anchor: { x: sprite.anchor.x, y: sprite.anchor.y },
      assetId: component.assetId,
      position: { x: sprite.x, y: sprite.y },
      width,
      height,
      rotation: sprite.rotation,
      sortingLayer: component.sortingLayer,
      scale: { x: sprite.scale.x, y: sprite.scale.y },
      localBounds: { left: -sprite.anchor.x * width, top: -sprite.anchor.y * height, right: (1 - sprite.anchor.x) * width, bottom: (1 - sprite.anchor.y) * height },
    };
  }

  /** Runs every frame for every sprite: compares before it writes, and allocates nothing. */
  private applySprite(display: SpriteDisplay, component: SpriteRendererComponent, world: WorldTransform, position: Vector2, assets: readonly AssetData[]): void {
    const { sprite } = display;
    const asset = this.assetById(assets, component.assetId);
    const nearest = asset ? assetFiltersNearest(asset, assets) : false;
    if (display.roundPixels !== nearest) {
      sprite.roundPixels = nearest;
      display.roundPixels = nearest;
    }
    const pivot = asset?.type === 'sprite-frame' && asset.spriteFrame ? asset.spriteFrame.pivot : component.anchor;
    if (display.anchorX !== pivot.x || display.anchorY !== pivot.y) {
      sprite.anchor.set(pivot.x, pivot.y);
      display.anchorX = pivot.x;
      display.anchorY = pivot.y;
    }
    const zoom = this.camera.zoom;
    const x = nearest ? snapWorldCoordinate(position.x, zoom, this.resolution) : position.x;
    const y = nearest ? snapWorldCoordinate(position.y, zoom, this.resolution) : position.y;
    if (display.x !== x || display.y !== y) {
      sprite.position.set(x, y);
      display.x = x;
      display.y = y;
    }
    const rotation = world.rotation * DEG_TO_RAD;
    if (display.rotation !== rotation) {
      sprite.rotation = rotation;
      display.rotation = rotation;
    }
    const size = component.autoFit ? spriteRenderSize(component, asset) : null;
    const width = size ? size.width : component.size.x;
    const height = size ? size.height : component.size.y;
    // A flip mirrors an axis, and a negative world scale mirrors it again.
    const mirrorX = (component.flipX ? -1 : 1) * (world.scale.x < 0 ? -1 : 1);
    const mirrorY = (component.flipY ? -1 : 1) * (world.scale.y < 0 ? -1 : 1);
    const scaleX = ((width * Math.abs(world.scale.x)) / Math.max(1e-9, display.origWidth)) * mirrorX;
    const scaleY = ((height * Math.abs(world.scale.y)) / Math.max(1e-9, display.origHeight)) * mirrorY;
    if (display.scaleX !== scaleX || display.scaleY !== scaleY) {
      sprite.scale.set(scaleX, scaleY);
      display.scaleX = scaleX;
      display.scaleY = scaleY;
    }
    if (display.alpha !== component.alpha) {
      sprite.alpha = component.alpha;
      display.alpha = component.alpha;
    }
    if (display.tint !== component.tint) {
      sprite.tint = component.tint;
      display.tint = component.tint;
    }
    if (display.zIndex !== component.sortingLayer) {
      sprite.zIndex = component.sortingLayer;
      display.zIndex = component.sortingLayer;
    }
    if (display.hitFlash !== component.hitFlash) {
      display.hitFlash = component.hitFlash;
      this.applyHitFlash(display, hitFlashAmount(component.hitFlash));
    }
  }

  private applyHitFlash(display: SpriteDisplay, amount: number): void {
    if (amount === display.flashAmount) return;
    display.flashAmount = amount;
    if (amount <= 0) {
      display.sprite.filters = null;
      display.flash?.destroy();
      display.flash = null;
      return;
    }
    if (!display.flash) {
      display.flash = new ColorMatrixFilter();
      display.sprite.filters = [display.flash];
    }
    display.flash.matrix = hitFlashMatrix(amount);
  }

  private patchSprite(display: SpriteDisplay, component: SpriteRendererComponent, world: WorldTransform, position: Vector2): boolean {
    if (component.assetId !== display.assetId) {
      const texture = this.textures.forAssetId(component.assetId, this.lastAssets);
      if (!texture) return false;
      display.sprite.texture = texture;
      display.assetId = component.assetId;
      display.origWidth = texture.orig.width;
      display.origHeight = texture.orig.height;
      display.scaleX = NaN;
    }
    if (component.sortingLayer !== display.sortingLayer) return false;
    this.applySprite(display, component, world, position, this.lastAssets);
    const object = display.object;
    if (object) {
      object.position.x = display.x;
      object.position.y = display.y;
      object.rotation = display.rotation;
      object.assetId = component.assetId;
    }
    return true;
  }

  // ---- text ----

  private addText(entityId: string, component: TextRendererComponent, world: WorldTransform, position: Vector2): void {
    const record = textStyleRecord(component);
    const signature = textStyleSignature(record);
    const text = new Text({ text: component.text, style: new TextStyle(record), label: entityId });
    const display: TextDisplay = { text, signature, sortingLayer: component.sortingLayer };
    this.applyText(display, component, world, position);
    this.worldLayer(component.sortingLayer).objects.addChild(text);
    this.texts.set(entityId, display);
    this.remember({
      entityId,
      kind: 'text',
      origin: 'center',
      anchor: { ...component.anchor },
      position: { ...position },
      width: text.width,
      height: text.height,
      rotation: text.rotation,
      sortingLayer: component.sortingLayer,
      scale: { ...world.scale },
      textStyleSignature: signature,
    });
  }

  private applyText(display: TextDisplay, component: TextRendererComponent, world: WorldTransform, position: Vector2): void {
    const { text } = display;
    if (text.text !== component.text) text.text = component.text;
    text.position.set(position.x, position.y);
    text.rotation = world.rotation * DEG_TO_RAD;
    text.scale.set(world.scale.x, world.scale.y);
    text.anchor.set(component.anchor.x, component.anchor.y);
    text.alpha = component.alpha;
    text.zIndex = component.sortingLayer;
  }

  private patchText(entityId: string, display: TextDisplay, component: TextRendererComponent, world: WorldTransform, position: Vector2): boolean {
    if (component.sortingLayer !== display.sortingLayer) return false;
    const record = textStyleRecord(component);
    const signature = textStyleSignature(record);
    if (signature !== display.signature) {
      display.text.style = new TextStyle(record);
      display.signature = signature;
      const object = this.renderObjects.get(sceneRenderObjectKey(entityId, 'text'));
      if (object) object.textStyleSignature = signature;
    }
    this.applyText(display, component, world, position);
    return true;
  }

  // ---- tilemaps ----

  private tileTexture(base: Texture, assetId: string, index: number, frame: Rectangle): Texture {
    const key = `${assetId}:${base.source.uid}:${index}:${frame.x},${frame.y},${frame.width},${frame.height}`;
    let texture = this.tileTextures.get(key);
    if (!texture) {
      texture = new Texture({ source: base.source, frame: new Rectangle(base.frame.x + frame.x, base.frame.y + frame.y, frame.width, frame.height) });
      this.tileTextures.set(key, texture);
    }
    return texture;
  }

  private addTilemap(entityId: string, tilemap: TilemapComponent, world: WorldTransform, assets: readonly AssetData[]): void {
    const container = new Container({ label: `${entityId}:tilemap`, zIndex: tilemap.sortingLayer });
    const columns = Math.max(1, Math.floor(tilemap.columns));
    const rows = Math.max(1, Math.floor(tilemap.rows));
    const { x: tileWidth, y: tileHeight } = tilemap.tileSize;
    for (const layer of tilemap.layers) {
      if (!layer.enabled) continue;
      const layerContainer = new Container({ label: `${entityId}:tilemap:${layer.id}`, alpha: layer.opacity });
      const tilesetId = layerTilesetAssetId(tilemap, layer);
      const tileset = tilesetId ? assets.find((asset) => asset.id === tilesetId && asset.type === 'image') : undefined;
      const base = tileset ? this.textures.get(tileset, assets) : undefined;
      const frames = tileset && base ? tilemapTilesetFrames(tileset, assets, tilemap.tileSize, tilemap.tilesetColumns) : [];
      const placeholders = base ? null : new Graphics();
      for (let row = 0; row < rows; row += 1) {
        for (let column = 0; column < columns; column += 1) {
          const tile = layer.tiles[row * columns + column];
          if (typeof tile !== 'number' || tile < 0) continue;
          if (placeholders) {
            placeholders.rect(column * tileWidth, row * tileHeight, tileWidth - 1, tileHeight - 1).fill(placeholderTileColor(tile));
            continue;
          }
          const frame = frames[tile];
          if (!frame || !base || !tileset) continue;
          const sprite = new Sprite(this.tileTexture(base, tileset.id, tile, new Rectangle(frame.x, frame.y, frame.width, frame.height)));
          sprite.roundPixels = true;
          sprite.position.set(column * tileWidth, row * tileHeight);
          sprite.setSize(tileWidth, tileHeight);
          layerContainer.addChild(sprite);
        }
      }
      if (placeholders) layerContainer.addChild(placeholders);
      container.addChild(layerContainer);
    }
    this.placeTilemap(container, world);
    this.worldLayer(tilemap.sortingLayer).objects.addChild(container);
    this.tilemaps.set(entityId, { container, sortingLayer: tilemap.sortingLayer, signature: tilemapContentSignature(tilemap) });
    this.remember({
      entityId,
      kind: 'tilemap',
      origin: 'top-left',
      assetId: tilemap.tilesetAssetId,
      position: { ...world.position },
      width: columns * tileWidth,
      height: rows * tileHeight,
      rotation: world.rotation * DEG_TO_RAD,
      sortingLayer: tilemap.sortingLayer,
      scale: { ...world.scale },
      localBounds: tilemapPaintedBounds(tilemap),
    });
  }

  private placeTilemap(container: Container, world: WorldTransform): void {
    container.position.set(world.position.x, world.position.y);
    container.rotation = world.rotation * DEG_TO_RAD;
    container.scale.set(world.scale.x, world.scale.y);
  }

  // ---- lights ----

  private lightKeyParts(component: Light2DComponent) {
    const falloffBucket = lightFalloffBucket(component.falloff);
    const source = lightSourceBucket(component.shape, component.source);
    return { falloffBucket, source, sourceKey: `${source.x}:${source.y}` };
  }

  private addLight(entityId: string, component: Light2DComponent, world: WorldTransform, position: Vector2): void {
    const { falloffBucket, source, sourceKey } = this.lightKeyParts(component);
    const sprite = new Sprite({ texture: this.lightTextures.get(component.shape, falloffBucket, source), label: `${entityId}:light` });
    sprite.anchor.set(0.5, 0.5);
    sprite.blendMode = 'add';
    const display: LightDisplay = { sprite, shape: component.shape, falloffBucket, sourceKey, sortingLayer: component.sortingLayer, tint: '' };
    this.applyLight(display, component, world, position);
    this.worldLayer(component.sortingLayer).lights.addChild(sprite);
    this.lights.set(entityId, display);
    const size = lightSize(component);
    this.remember({
      entityId,
      kind: 'light',
      origin: 'center',
      anchor: { x: 0.5, y: 0.5 },
      position: { ...position },
      width: size.width,
      height: size.height,
      rotation: sprite.rotation,
      sortingLayer: component.sortingLayer,
      falloffBucket,
      lightShape: component.shape,
      lightSource: source,
    });
  }

  private applyLight(display: LightDisplay, component: Light2DComponent, world: WorldTransform, position: Vector2): void {
    const { sprite } = display;
    sprite.position.set(position.x, position.y);
    sprite.rotation = world.rotation * DEG_TO_RAD;
    if (display.tint !== component.color) {
      sprite.tint = component.color;
      display.tint = component.color;
    }
    sprite.alpha = Math.max(0, Number.isFinite(component.intensity) ? component.intensity : 0);
    const size = lightSize(component);
    sprite.setSize(size.width, size.height);
    sprite.zIndex = component.sortingLayer;
  }

  private patchLight(display: LightDisplay, component: Light2DComponent, world: WorldTransform, position: Vector2): boolean {
    const { falloffBucket, sourceKey } = this.lightKeyParts(component);
    if (falloffBucket !== display.falloffBucket || component.shape !== display.shape || sourceKey !== display.sourceKey) return false;
    if (component.sortingLayer !== display.sortingLayer) return false;
    this.applyLight(display, component, world, position);
    return true;
  }

  // ---- particles ----

  private addParticles(entityId: string, component: ParticleEmitterComponent, layer: number, position: Vector2, assets: readonly AssetData[]): void {
    const texture = this.textures.forAssetId(component.assetId, assets) ?? Texture.WHITE;
    const container = new Container({ label: `${entityId}:particles`, zIndex: layer });
    this.worldLayer(layer).objects.addChild(container);
    this.particles.set(entityId, { container, state: createParticleEmitterState(), texture, textureAssetId: component.assetId, layer });
    this.remember({ entityId, kind: 'particle', origin: 'center', assetId: component.assetId, position: { ...position }, width: 32, height: 32, rotation: 0, sortingLayer: layer });
  }

  private particleHooks(display: ParticleDisplay): ParticleViewHooks<Sprite> {
    const base = display.texture === Texture.WHITE ? PLAIN_PARTICLE_SIZE / Math.max(1, display.texture.orig.width) : 1;
    const place = (sprite: Sprite, particle: { x: number; y: number; rotation: number; scale: number; alpha: number; tint: number }) => {
      sprite.position.set(particle.x, particle.y);
      sprite.rotation = particle.rotation * DEG_TO_RAD;
      sprite.scale.set(particle.scale * base);
      sprite.alpha = particle.alpha;
      sprite.tint = particle.tint;
    };
    return {
      create: (particle) => {
        const sprite = new Sprite(display.texture);
        sprite.anchor.set(0.5, 0.5);
        place(sprite, particle);
        display.container.addChild(sprite);
        return sprite;
      },
      update: (particle) => place(particle.view, particle),
      destroy: (sprite) => sprite.destroy(),
    };
  }

  private patchParticles(display: ParticleDisplay, component: ParticleEmitterComponent, layer: number, position: Vector2, dt: number): boolean {
    if (layer !== display.layer) return false;
    if (!this.runtimeMode) return true;
    stepParticleEmitter(display.state, component, position, dt, Math.random, this.particleHooks(display));
    return true;
  }

  // ---- per-frame patch ----

  private patchEntity(
    id: string,
    drawn: DrawnComponents,
    mask: number,
    world: WorldTransform,
    rule: DrawingRule | undefined,
    context: PlacementContext,
    particleLayers: ReadonlyMap<string, number> | null,
    dt: number,
    validateStaticContent: boolean,
  ): boolean {
    if (mask & RENDER_KIND_BIT.tilemap) {
      const display = this.tilemaps.get(id);
      const tilemap = drawn.tilemap;
      if (!display || !tilemap || tilemap.sortingLayer !== display.sortingLayer) return false;
      if (validateStaticContent && tilemapContentSignature(tilemap) !== display.signature) return false;
      this.placeTilemap(display.container, world);
    }
    const position = mask & ~RENDER_KIND_BIT.tilemap ? drawingPosition(rule, world.position, context) : world.position;
    if (mask & RENDER_KIND_BIT.particle) {
      const display = this.particles.get(id);
      const emitter = drawn.emitter;
      if (!display || !emitter) return false;
      if (!this.patchParticles(display, emitter, particleLayers?.get(id) ?? emitter.sortingLayer, position, dt)) return false;
    }
    if (mask & RENDER_KIND_BIT.light) {
      const display = this.lights.get(id);
      const light = drawn.light;
      if (!display || !light || !this.patchLight(display, light, world, position)) return false;
    }
    if (mask & RENDER_KIND_BIT.text) {
      const display = this.texts.get(id);
      const text = drawn.text;
      if (!display || !text || !this.patchText(id, display, text, world, position)) return false;
    }
    if (mask & RENDER_KIND_BIT.sprite) {
      const display = this.sprites.get(id);
      const sprite = drawn.sprite;
      if (!display || !sprite || !this.patchSprite(display, sprite, world, position)) return false;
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
    const patched = this.runtimeMode
      ? this.updateRuntimeScene(scene, 0)
      : this.updateEditorScene(scene, this.lastAssets, this.lastSelection, this.lastTool);
    if (patched) return;
    this.render(scene, this.lastAssets, this.lastSelection, this.editorGuides, this.lastTool).catch((error: unknown) => {
      console.error('[Velto] Viewport resize render failed', error);
    });
  }

  /** The message a host shows for a failed rebuild. */
  static renderFailureMessage(error: unknown): string {
    return errorText(error, 'Render failed');
  }
}
