// The screen-space UI layer: one display per UI entity (a button, an image or a text), placed
// from the shared UI layout in screen pixels, above the world and independent of the camera.
// Buttons animate between their looks and, in a running game, report pointer interaction;
// elements with a hover animation move while the pointer is over them. The layer keeps the
// pointer state, the last animation frames and the hover state per entity across patches; a full
// rebuild starts them over.
import { Container, Graphics, NineSliceSprite, Sprite, Text, TextStyle, Texture } from 'pixi.js';
import type {
  AssetData,
  EntityData,
  SceneData,
  SpriteRendererComponent,
  TextRendererComponent,
  UIButtonComponent,
  UIHoverAnimationComponent,
} from '../shared/types';
import type { UIRect } from '../shared/utils/uiLayout';
import { DEG_TO_RAD } from './renderObject';
import { enabledComponent } from './sceneQueries';
import { textStyleRecord, textStyleSignature } from './textStyle';
import {
  advanceUIButtonAnimation,
  advanceUIHoverAnimation,
  resolveUIButtonVisualState,
  uiTextPlacement,
  type UIButtonAnimationFrame,
  type UIHoverAnimationFrame,
  type UIPointerState,
} from './uiAnimation';
import type { UIEventHandler } from './uiLayerSeam';

type ElementKind = 'button' | 'image' | 'text';
type SurfaceKind = 'nine-slice' | 'sprite' | 'shape';

/** A 2D affine matrix [a, b, c, d, tx, ty]: x' = a x + c y + tx, y' = b x + d y + ty. */
type Matrix = [number, number, number, number, number, number];

interface ResolvedUITransform {
  matrix: Matrix;
  scale: number;
  rotation: number;
  alpha: number;
  // The layout pass that last wrote it: a parent's transform counts only from the same pass.
  pass: number;
}

interface UIDisplay {
  kind: ElementKind;
  surface: SurfaceKind | 'text';
  object: Container;
  assetId: string | null;
  // The flat shape's drawn geometry, redrawn only when it changes.
  shapeKey: string;
  textSignature: string;
}

interface UIElementState {
  pointer: UIPointerState;
  buttonFrame: UIButtonAnimationFrame | null;
  hoverFrame: UIHoverAnimationFrame | null;
  hovered: boolean;
}

export interface UILayerFrame {
  scene: SceneData;
  assets: readonly AssetData[];
  rects: ReadonlyMap<string, UIRect>;
  deltaSeconds: number;
  /** A running game: animations play and elements take pointer input. */
  runtime: boolean;
}

export interface UITextures {
  /** The loaded texture of an asset, or undefined while it is not loaded (or has no image). */
  texture(assetId: string | null, assets: readonly AssetData[]): Texture | undefined;
  /** Whether the asset exists with an image that a load could still provide. */
  loadable(assetId: string, assets: readonly AssetData[]): boolean;
}

const IDENTITY: ResolvedUITransform = { matrix: [1, 0, 0, 1, 0, 0], scale: 1, rotation: 0, alpha: 1, pass: -1 };
// Whole canvases stack by their own layer, elements inside a canvas by theirs, scene order breaks ties.
const CANVAS_LAYER_STEP = 10_000_000;
const ELEMENT_LAYER_STEP = 100_000;

/** out = m × n (out may not be m or n). */
function multiplyInto(out: Matrix, m: Matrix, n: Matrix): void {
  out[0] = m[0] * n[0] + m[2] * n[1];
  out[1] = m[1] * n[0] + m[3] * n[1];
  out[2] = m[0] * n[2] + m[2] * n[3];
  out[3] = m[1] * n[2] + m[3] * n[3];
  out[4] = m[0] * n[4] + m[2] * n[5] + m[4];
  out[5] = m[1] * n[4] + m[3] * n[5] + m[5];
}

function apply(m: Matrix, x: number, y: number): { x: number; y: number } {
  return { x: m[0] * x + m[2] * y + m[4], y: m[1] * x + m[3] * y + m[5] };
}

/** Scale σ and rotation θ about the centre (cx, cy), then a move by the offset o, into `out`. */
function localMatrixInto(out: Matrix, scale: number, degrees: number, cx: number, cy: number, offset: { x: number; y: number }): void {
  const cos = degrees === 0 ? scale : Math.cos(degrees * DEG_TO_RAD) * scale;
  const sin = degrees === 0 ? 0 : Math.sin(degrees * DEG_TO_RAD) * scale;
  out[0] = cos;
  out[1] = sin;
  out[2] = -sin;
  out[3] = cos;
  out[4] = cx - (cos * cx - sin * cy) + offset.x;
  out[5] = cy - (sin * cx + cos * cy) + offset.y;
}

type UIElementComponent = UIButtonComponent | SpriteRendererComponent | TextRendererComponent;

/** What a UI entity shows: its button, else its image, else its text (enabled ones only). */
export function uiElementOf(entity: EntityData): UIElementComponent | null {
  return enabledComponent(entity, 'UIButton') ?? enabledComponent(entity, 'SpriteRenderer') ?? enabledComponent(entity, 'TextRenderer') ?? null;
}

function kindOf(component: UIElementComponent): ElementKind {
  return component.type === 'UIButton' ? 'button' : component.type === 'SpriteRenderer' ? 'image' : 'text';
}

function tintOf(text: string): number {
  const value = parseInt(String(text ?? '').replace('#', ''), 16);
  return Number.isFinite(value) ? value & 0xffffff : 0xffffff;
}

const clamp01 = (value: number) => Math.min(1, Math.max(0, value));

export class UILayer {
  readonly root = new Container({ label: 'ui', sortableChildren: true });

  readonly #textures: UITextures;
  readonly #displays = new Map<string, UIDisplay>();
  readonly #states = new Map<string, UIElementState>();
  #clock = 0;
  #focus: { entityId: string | null; pressed: boolean } = { entityId: null, pressed: false };
  #runtime = false;
  #creating = false;
  // Set when a texture a UI element waits for has arrived: the next patch asks for a rebuild.
  #textureArrived = false;

  readonly #onUIEvent: UIEventHandler;

  constructor(textures: UITextures, onUIEvent: UIEventHandler) {
    this.#textures = textures;
    this.#onUIEvent = onUIEvent;
  }

  setFocus(entityId: string | null, pressed: boolean): void {
    this.#focus = { entityId, pressed };
  }

  /** Forgets displays and every per-element state (a full rebuild, or leaving the running game). */
  clear(): void {
    for (const display of this.#displays.values()) display.object.destroy({ children: true });
    this.#displays.clear();
    this.#states.clear();
    this.#transforms.clear();
    this.root.removeChildren();
    this.#clock = 0;
    this.#textureArrived = false;
  }

  resetInteraction(): void {
    this.#states.clear();
    this.#clock = 0;
    this.#focus = { entityId: null, pressed: false };
  }

  /** Creates the displays of every UI element; textures that are not loaded yet load now and trigger a rebuild when they arrive. */
  build(frame: UILayerFrame, loadTexture: (assetId: string) => Promise<void>): void {
    this.clear();
    this.#runtime = frame.runtime;
    for (const entity of frame.scene.entities) {
      if (!frame.rects.has(entity.id)) continue;
      const element = uiElementOf(entity);
      if (!element) continue;
      const assetId = element.type === 'TextRenderer' ? null : element.assetId;
      if (assetId && !this.#textures.texture(assetId, frame.assets) && this.#textures.loadable(assetId, frame.assets)) {
        void loadTexture(assetId).then(() => {
          // Only an image that really arrived asks for a rebuild; a broken one stays flat or white.
          if (this.#textures.texture(assetId, frame.assets)) this.#textureArrived = true;
        });
      }
    }
    this.#place(frame, true);
  }

  /** Updates the displays; false when the set of elements no longer matches them (the caller rebuilds). */
  patch(frame: UILayerFrame): boolean {
    if (this.#textureArrived) return false;
    this.#runtime = frame.runtime;
    return this.#place(frame, false);
  }

  get displayCount(): number {
    return this.#displays.size;
  }

  // Per-pass lookups, kept between passes so a steady frame allocates no maps.
  readonly #byId = new Map<string, EntityData>();
  readonly #sceneIndex = new Map<string, number>();
  readonly #chainEnabled = new Map<string, boolean>();
  readonly #canvasLayers = new Map<string, number>();
  // Each UI entity's transform record, rewritten in place every pass (no allocation per frame).
  readonly #transforms = new Map<string, ResolvedUITransform>();
  readonly #local: Matrix = [1, 0, 0, 1, 0, 0];
  #pass = 0;

  #indexScene(scene: SceneData): void {
    this.#byId.clear();
    this.#sceneIndex.clear();
    this.#chainEnabled.clear();
    this.#canvasLayers.clear();
    this.#pass += 1;
    const entities = scene.entities;
    for (let index = 0; index < entities.length; index += 1) {
      this.#byId.set(entities[index].id, entities[index]);
      this.#sceneIndex.set(entities[index].id, index);
    }
  }

  #isChainEnabled(entity: EntityData): boolean {
    const known = this.#chainEnabled.get(entity.id);
    if (known !== undefined) return known;
    this.#chainEnabled.set(entity.id, false); // a loop in the chain counts as disabled
    const parent = entity.parentId ? this.#byId.get(entity.parentId) : undefined;
    const value = entity.enabled && (!parent || this.#isChainEnabled(parent));
    this.#chainEnabled.set(entity.id, value);
    return value;
  }

  /** The sorting layer of the nearest enabled UICanvas on the entity or its ancestors (0 when none). */
  #canvasLayerOf(entity: EntityData): number {
    const known = this.#canvasLayers.get(entity.id);
    if (known !== undefined) return known;
    this.#canvasLayers.set(entity.id, 0);
    const canvas = entity.enabled ? enabledComponent(entity, 'UICanvas') : undefined;
    const parent = entity.parentId ? this.#byId.get(entity.parentId) : undefined;
    const layer = canvas ? canvas.sortingLayer : parent ? this.#canvasLayerOf(parent) : 0;
    this.#canvasLayers.set(entity.id, layer);
    return layer;
  }

  #place(frame: UILayerFrame, creating: boolean): boolean {
    this.#creating = creating;
    const { scene, rects, assets } = frame;
    const dt = Math.max(0, Number.isFinite(frame.deltaSeconds) ? frame.deltaSeconds : 0);
    if (!creating) this.#clock += dt;
    if (rects.size === 0) return creating || this.#displays.size === 0;
    this.#indexScene(scene);
    const transforms = this.#transforms;
    const pass = this.#pass;
    let shown = 0;
    for (const entity of scene.entities) {
      const rect = rects.get(entity.id);
      if (!rect || !this.#isChainEnabled(entity)) continue;
      const element = uiElementOf(entity);
      const parentRecord = entity.parentId ? transforms.get(entity.parentId) : undefined;
      const parentTransform = parentRecord && parentRecord.pass === pass ? parentRecord : IDENTITY;
      const state = this.#stateOf(entity.id);
      const hover = advanceUIHoverAnimation(state.hoverFrame, enabledComponent(entity, 'UIHoverAnimation') as UIHoverAnimationComponent | undefined, state.hovered, creating ? 0 : dt, this.#runtime);
      state.hoverFrame = hover.frame;
      let buttonColor = 0xffffff;
      let extraScale = 1;
      if (element?.type === 'UIButton') {
        const button = element;
        const focused = this.#focus.entityId === entity.id;
        const visual = resolveUIButtonVisualState(button, state.pointer, focused, this.#focus.pressed);
        const animation = advanceUIButtonAnimation(state.buttonFrame, button, visual, creating ? 0 : dt, this.#clock, this.#runtime);
        state.buttonFrame = animation.frame;
        buttonColor = animation.color;
        extraScale = animation.scale;
      }
      const sigma = hover.scale * extraScale;
      let transform = transforms.get(entity.id);
      if (!transform) {
        transform = { matrix: [1, 0, 0, 1, 0, 0], scale: 1, rotation: 0, alpha: 1, pass };
        transforms.set(entity.id, transform);
      }
      localMatrixInto(this.#local, sigma, hover.rotation, rect.x + rect.width / 2, rect.y + rect.height / 2, hover.offset);
      multiplyInto(transform.matrix, parentTransform.matrix, this.#local);
      transform.scale = parentTransform.scale * sigma;
      transform.rotation = parentTransform.rotation + hover.rotation;
      transform.alpha = parentTransform.alpha * hover.alpha;
      transform.pass = pass;
      if (!element) continue;
      shown += 1;

      let display = this.#displays.get(entity.id);
      if (!display) {
        if (!creating) return false;
        display = this.#createDisplay(entity, kindOf(element));
      } else if (display.kind !== kindOf(element)) {
        return false;
      }
      const zIndex = this.#canvasLayerOf(entity) * CANVAS_LAYER_STEP + (element.sortingLayer ?? 0) * ELEMENT_LAYER_STEP + (this.#sceneIndex.get(entity.id) ?? 0);
      display.object.zIndex = Number.isFinite(zIndex) ? zIndex : 0;
      const placed =
        element.type === 'UIButton'
          ? this.#placeButton(display, element, rect, transform, buttonColor, assets)
          : element.type === 'SpriteRenderer'
            ? this.#placeImage(display, element, rect, transform, assets)
            : this.#placeText(display, element, rect, transform);
      if (!placed) return false;
      this.#wire(display, entity, element.type === 'UIButton' ? element : undefined);
    }
    // A display whose entity no longer shows an element: the set changed.
    return creating || shown === this.#displays.size;
  }

  #stateOf(entityId: string): UIElementState {
    let state = this.#states.get(entityId);
    if (!state) {
      state = { pointer: null, buttonFrame: null, hoverFrame: null, hovered: false };
      this.#states.set(entityId, state);
    }
    return state;
  }

  #createDisplay(entity: EntityData, kind: ElementKind): UIDisplay {
    const display: UIDisplay = { kind, surface: kind === 'text' ? 'text' : 'shape', object: new Container(), assetId: null, shapeKey: '', textSignature: '' };
    display.object.label = entity.id;
    this.root.addChild(display.object);
    this.#displays.set(entity.id, display);
    return display;
  }

  /** Replaces the drawn surface when its kind (nine-slice, sprite, flat shape, text) changes. */
  #surface(display: UIDisplay, surface: SurfaceKind | 'text', texture: Texture | undefined): Container {
    const current = display.object.children[0] as Container | undefined;
    if (current && display.surface === surface && (surface === 'shape' || surface === 'text' || (current as Sprite).texture === texture)) return current;
    current?.destroy();
    let next: Container;
    if (surface === 'nine-slice') next = new NineSliceSprite({ texture: texture ?? Texture.WHITE });
    else if (surface === 'sprite') next = new Sprite(texture ?? Texture.WHITE);
    else if (surface === 'text') next = new Text({ text: '' });
    else next = new Graphics();
    display.surface = surface;
    display.shapeKey = '';
    display.textSignature = '';
    display.object.addChild(next);
    return next;
  }

  /** Places a rectangle surface (origin top-left) by the resolved transform, with optional flips. */
  #placeRect(surface: Container, rect: UIRect, transform: ResolvedUITransform, flipX = false, flipY = false, sized = true): void {
    const width = rect.width * transform.scale;
    const height = rect.height * transform.scale;
    const centre = apply(transform.matrix, rect.x + rect.width / 2, rect.y + rect.height / 2);
    const radians = transform.rotation * DEG_TO_RAD;
    const hx = (flipX ? -1 : 1) * (width / 2);
    const hy = (flipY ? -1 : 1) * (height / 2);
    const cos = Math.cos(radians);
    const sin = Math.sin(radians);
    surface.position.set(centre.x - (hx * cos - hy * sin), centre.y - (hx * sin + hy * cos));
    surface.rotation = radians;
    if (sized) {
      surface.width = Math.max(0, width);
      surface.height = Math.max(0, height);
    } else {
      surface.scale.set(transform.scale);
    }
    if (flipX) surface.scale.x = -Math.abs(surface.scale.x);
    if (flipY) surface.scale.y = -Math.abs(surface.scale.y);
  }

  /** A flat rectangle drawn white at the rectangle's own size (tinted and scaled afterwards). */
  #drawShape(display: UIDisplay, graphics: Graphics, rect: UIRect, cornerRadius: number): void {
    const radius = Math.min(Math.max(0, cornerRadius || 0), rect.width / 2, rect.height / 2);
    const key = `${rect.width}x${rect.height}r${radius}`;
    if (display.shapeKey === key) return;
    display.shapeKey = key;
    graphics.clear();
    if (radius > 0) graphics.roundRect(0, 0, rect.width, rect.height, radius);
    else graphics.rect(0, 0, rect.width, rect.height);
    graphics.fill(0xffffff);
  }

  /**
   * The texture of an asset-backed element, and whether the patch must hand over to a rebuild: an
   * element switched to an asset whose texture is not loaded yet (the rebuild loads it). While
   * a rebuild's own loads are under way the element shows flat or white.
   */
  #textureFor(display: UIDisplay, assetId: string | null, assets: readonly AssetData[]): { texture: Texture | undefined; rebuild: boolean } {
    if (!assetId) return { texture: undefined, rebuild: false };
    const texture = this.#textures.texture(assetId, assets);
    const pending = !texture && this.#textures.loadable(assetId, assets);
    return { texture, rebuild: pending && !this.#creating && display.assetId !== assetId };
  }

  #placeButton(display: UIDisplay, button: UIButtonComponent, rect: UIRect, transform: ResolvedUITransform, color: number, assets: readonly AssetData[]): boolean {
    const { texture: usable, rebuild } = this.#textureFor(display, button.assetId, assets);
    if (rebuild) return false;
    const surfaceKind: SurfaceKind = usable ? (button.nineSlice ? 'nine-slice' : 'sprite') : 'shape';
    const surface = this.#surface(display, surfaceKind, usable);
    display.assetId = button.assetId;
    if (surface instanceof NineSliceSprite) this.#borders(surface, button.nineSliceBorder);
    if (surface instanceof Graphics) {
      this.#drawShape(display, surface, rect, button.cornerRadius);
      this.#placeRect(surface, rect, transform, false, false, false);
    } else {
      this.#placeRect(surface, rect, transform);
    }
    (surface as Sprite).tint = color;
    surface.alpha = clamp01(transform.alpha);
    return true;
  }

  #placeImage(display: UIDisplay, image: SpriteRendererComponent, rect: UIRect, transform: ResolvedUITransform, assets: readonly AssetData[]): boolean {
    const { texture: usable, rebuild } = this.#textureFor(display, image.assetId, assets);
    if (rebuild) return false;
    const surfaceKind: SurfaceKind =
      image.nineSlice && usable && usable !== Texture.WHITE ? 'nine-slice' : !image.assetId && (image.cornerRadius ?? 0) > 0 ? 'shape' : 'sprite';
    const surface = this.#surface(display, surfaceKind, usable ?? Texture.WHITE);
    display.assetId = image.assetId;
    if (surface instanceof NineSliceSprite && image.nineSliceBorder) this.#borders(surface, image.nineSliceBorder);
    if (surface instanceof Graphics) {
      this.#drawShape(display, surface, rect, image.cornerRadius ?? 0);
      this.#placeRect(surface, rect, transform, false, false, false);
    } else {
      this.#placeRect(surface, rect, transform, image.flipX, image.flipY);
    }
    (surface as Sprite).tint = tintOf(image.tint);
    surface.alpha = clamp01((image.alpha ?? 1) * transform.alpha);
    return true;
  }

  #placeText(display: UIDisplay, component: TextRendererComponent, rect: UIRect, transform: ResolvedUITransform): boolean {
    const text = this.#surface(display, 'text', undefined) as Text;
    const record = textStyleRecord(component);
    const signature = textStyleSignature(record);
    if (display.textSignature !== signature) {
      text.style = new TextStyle(record);
      display.textSignature = signature;
    }
    if (text.text !== component.text) text.text = component.text;
    const placement = uiTextPlacement(rect, component.align);
    const point = apply(transform.matrix, placement.x, placement.y);
    text.anchor.set(placement.anchorX, placement.anchorY);
    text.position.set(point.x, point.y);
    text.scale.set(transform.scale);
    text.rotation = transform.rotation * DEG_TO_RAD;
    text.alpha = clamp01((component.alpha ?? 1) * transform.alpha);
    return true;
  }

  #borders(surface: NineSliceSprite, border: { left: number; top: number; right: number; bottom: number }): void {
    surface.leftWidth = border.left;
    surface.topHeight = border.top;
    surface.rightWidth = border.right;
    surface.bottomHeight = border.bottom;
  }

  /** Pointer input on the element's display, in a running game only. */
  #wire(display: UIDisplay, entity: EntityData, button: UIButtonComponent | undefined): void {
    const hoverAnimation = enabledComponent(entity, 'UIHoverAnimation');
    const interactive = this.#runtime && ((button?.interactable ?? false) || Boolean(hoverAnimation));
    const target = display.object;
    if (!interactive) {
      if (target.eventMode !== 'none') {
        target.eventMode = 'none';
        target.removeAllListeners();
      }
      return;
    }
    if (target.eventMode === 'static') return;
    target.eventMode = 'static';
    target.cursor = button?.interactable || hoverAnimation?.pointerCursor ? 'pointer' : 'default';
    const id = entity.id;
    const isButton = Boolean(button?.interactable);
    let downOnIt = false;
    target.on('pointerover', () => {
      const state = this.#stateOf(id);
      state.hovered = true;
      if (!isButton) return;
      state.pointer = 'hover';
      this.#onUIEvent(id, 'pointerenter');
    });
    target.on('pointerout', () => {
      const state = this.#stateOf(id);
      state.hovered = false;
      if (!isButton) return;
      state.pointer = null;
      downOnIt = false;
      this.#onUIEvent(id, 'pointerexit');
    });
    target.on('pointerdown', () => {
      if (!isButton) return;
      this.#stateOf(id).pointer = 'pressed';
      downOnIt = true;
    });
    target.on('pointerup', () => {
      if (!isButton) return;
      this.#stateOf(id).pointer = 'hover';
      if (downOnIt) this.#onUIEvent(id, 'click');
      downOnIt = false;
    });
    target.on('pointerupoutside', () => {
      if (!isButton) return;
      this.#stateOf(id).pointer = null;
      downOnIt = false;
    });
  }
}
