// Named input actions over the keyboard, the pointer of the game's surface, gamepads and the
// on-screen touch controls, answered per frame: held, just pressed, just released and analog
// values. Platform events arrive between frames; `beginFrame` polls gamepads and `endFrame`
// clears the per-frame sets.
import type { InputBinding, InputConfiguration, TouchControlsSettings, Vector2 } from '../../shared/types';
import { scalePointerToViewport } from '../../shared/utils/viewport';
import { normalizeTouchControls } from '../project/inputMigration';
import { inputBindingKey } from './inputBindingKey';
import { readStick, touchGrabAt, type TouchGrab } from './touchLayout';
import { TouchOverlay, type TouchSurface } from './touchOverlay';

/** The parts of a standard-mapping gamepad the manager reads. */
export interface GamepadLike {
  readonly connected: boolean;
  readonly axes: ArrayLike<number>;
  readonly buttons: ArrayLike<{ readonly pressed: boolean; readonly value: number } | undefined>;
}

export interface InputManagerOptions {
  // Where key, pointer-up and focus-loss events are heard; the page's window by default.
  window?: EventTarget | null;
  // The platform's gamepads; the browser Gamepad API by default, none where it is missing.
  gamepads?: () => ArrayLike<GamepadLike | null | undefined>;
}

interface BoundInput {
  binding: InputBinding;
  key: string;
}

interface ActiveTouch {
  start: Vector2;
  current: Vector2;
  grab: TouchGrab;
}

// Keys whose default action (scrolling the page) would fight the game.
const SCROLL_KEYS: ReadonlySet<string> = new Set(['Space', 'ArrowLeft', 'ArrowRight', 'ArrowUp', 'ArrowDown']);
const STICK_DIRECTIONS = ['left', 'right', 'up', 'down'] as const;
const NO_BINDINGS: readonly BoundInput[] = [];

function platformGamepads(): ArrayLike<GamepadLike | null | undefined> {
  const source = (globalThis as { navigator?: { getGamepads?: () => ArrayLike<GamepadLike | null> } }).navigator;
  try {
    return source?.getGamepads?.() ?? [];
  } catch {
    // A page without the permission to read gamepads reads none.
    return [];
  }
}

function hasAnyPad(pads: ArrayLike<GamepadLike | null | undefined>): boolean {
  for (let i = 0; i < pads.length; i += 1) if (pads[i]) return true;
  return false;
}

function defaultWindow(): EventTarget | null {
  const candidate = (globalThis as { window?: EventTarget }).window;
  return candidate && typeof candidate.addEventListener === 'function' ? candidate : null;
}

// Typing into a text field of the page (the editor around a game in Play Mode) is not game input.
function isEditableTarget(target: EventTarget | null): boolean {
  const element = target as { tagName?: unknown; isContentEditable?: unknown } | null;
  if (!element || typeof element.tagName !== 'string') return false;
  const tag = element.tagName.toUpperCase();
  return tag === 'INPUT' || tag === 'TEXTAREA' || tag === 'SELECT' || element.isContentEditable === true;
}

function clamp(value: number, min: number, max: number): number {
  return Math.min(max, Math.max(min, value));
}

interface Box {
  left: number;
  top: number;
  width: number;
  height: number;
}

type SurfaceElement = EventTarget &
  Partial<TouchSurface> & {
    clientWidth?: number;
    clientHeight?: number;
    offsetLeft?: number;
    offsetTop?: number;
    getBoundingClientRect?: () => Box;
  };

// Where the picture is shown inside the surface's box. A canvas styled to keep its aspect ratio
// ("object-fit: contain", as the game pages do) shows the viewport letterboxed in the middle; a
// pointer over the bars lies outside the game.
function contentBox(surface: SurfaceElement, rect: Box, viewport: Vector2 | null): Box {
  if (!viewport || viewport.x <= 0 || viewport.y <= 0) return rect;
  const view = surface.ownerDocument?.defaultView;
  const fit = view && surface instanceof view.Element ? view.getComputedStyle(surface).objectFit : '';
  if (fit !== 'contain') return rect;
  const scale = Math.min(rect.width / viewport.x, rect.height / viewport.y);
  const width = viewport.x * scale;
  const height = viewport.y * scale;
  return { left: rect.left + (rect.width - width) / 2, top: rect.top + (rect.height - height) / 2, width, height };
}

export class InputManager {
  readonly #configuration: InputConfiguration;
  readonly #controls: TouchControlsSettings;
  readonly #actions = new Map<string, readonly BoundInput[]>();
  readonly #gamepadBindings: BoundInput[] = [];
  readonly #options: InputManagerOptions;
  readonly #pressed = new Set<string>();
  readonly #justPressed = new Set<string>();
  readonly #justReleased = new Set<string>();
  // Just-pressed keys that the UI used this frame; no action reads them as just pressed again.
  readonly #consumed = new Set<string>();
  #gamepadKeys = new Set<string>();
  #pads: ArrayLike<GamepadLike | null | undefined> = [];
  readonly #touches = new Map<number, ActiveTouch>();
  #pointer: Vector2 = { x: 0, y: 0 };
  #viewport: Vector2 | null = null;
  #worldResolver: ((screen: Vector2) => Vector2) | null = null;
  #stickPointer: number | null = null;
  #stickValue: Vector2 = { x: 0, y: 0 };
  #previewActive = false;
  #overlay: TouchOverlay | undefined;
  #target: SurfaceElement | undefined;
  #window: EventTarget | null = null;

  constructor(configuration: InputConfiguration, options: InputManagerOptions = {}) {
    this.#configuration = configuration;
    this.#options = options;
    this.#controls = normalizeTouchControls(configuration.touchControls);
    const gamepadKeys = new Set<string>();
    for (const action of configuration.actions ?? []) {
      const bound = (action.bindings ?? []).map((binding) => ({ binding, key: inputBindingKey(binding) }));
      // Two actions of one name cannot both be meant; the first definition counts.
      if (!this.#actions.has(action.name)) this.#actions.set(action.name, bound);
      for (const entry of bound) {
        const kind = entry.binding.kind;
        if ((kind === 'gamepad-button' || kind === 'gamepad-axis') && !gamepadKeys.has(entry.key)) {
          gamepadKeys.add(entry.key);
          this.#gamepadBindings.push(entry);
        }
      }
    }
  }

  get configuration(): InputConfiguration {
    return this.#configuration;
  }

  get touchControls(): TouchControlsSettings {
    return this.#controls;
  }

  // --- attaching ------------------------------------------------------------------------------

  attach(target: EventTarget | null | undefined): void {
    if (this.#target || !target) return;
    const surface = target as SurfaceElement;
    this.#target = surface;
    surface.addEventListener('pointerdown', this.#onPointerDown);
    surface.addEventListener('pointermove', this.#onPointerMove);
    surface.addEventListener('contextmenu', this.#suppress);
    surface.addEventListener('dragstart', this.#suppress);
    surface.addEventListener('selectstart', this.#suppress);
    const windowTarget = this.#options.window === undefined ? defaultWindow() : this.#options.window;
    this.#window = windowTarget;
    windowTarget?.addEventListener('pointerup', this.#onPointerUp);
    windowTarget?.addEventListener('pointercancel', this.#onPointerUp);
    windowTarget?.addEventListener('keydown', this.#onKeyDown);
    windowTarget?.addEventListener('keyup', this.#onKeyUp);
    windowTarget?.addEventListener('blur', this.#onBlur);
    windowTarget?.addEventListener('resize', this.#onResize);
    // The touch preview may have been asked for before there was a surface to draw it over.
    if (this.#previewActive) this.#ensureOverlay();
  }

  detach(): void {
    const surface = this.#target;
    if (!surface) return;
    surface.removeEventListener('pointerdown', this.#onPointerDown);
    surface.removeEventListener('pointermove', this.#onPointerMove);
    surface.removeEventListener('contextmenu', this.#suppress);
    surface.removeEventListener('dragstart', this.#suppress);
    surface.removeEventListener('selectstart', this.#suppress);
    const windowTarget = this.#window;
    windowTarget?.removeEventListener('pointerup', this.#onPointerUp);
    windowTarget?.removeEventListener('pointercancel', this.#onPointerUp);
    windowTarget?.removeEventListener('keydown', this.#onKeyDown);
    windowTarget?.removeEventListener('keyup', this.#onKeyUp);
    windowTarget?.removeEventListener('blur', this.#onBlur);
    windowTarget?.removeEventListener('resize', this.#onResize);
    this.#resetState();
    this.#previewActive = false;
    this.#overlay?.remove();
    this.#overlay = undefined;
    this.#target = undefined;
    this.#window = null;
  }

  // --- frames ---------------------------------------------------------------------------------

  beginFrame(): void {
    const pads = (this.#options.gamepads ?? platformGamepads)();
    this.#pads = pads;
    if (this.#gamepadBindings.length === 0) return;
    // Without a gamepad no binding of one reads above zero, so only keys held before could change.
    if (this.#gamepadKeys.size === 0 && !hasAnyPad(pads)) return;
    const held = new Set<string>();
    for (const entry of this.#gamepadBindings) {
      if (this.#rawValue(entry) > 0) held.add(entry.key);
    }
    for (const key of held) if (!this.#gamepadKeys.has(key)) this.#press(key);
    for (const key of this.#gamepadKeys) if (!held.has(key)) this.#release(key);
    this.#gamepadKeys = held;
  }

  endFrame(): void {
    this.#justPressed.clear();
    this.#justReleased.clear();
    this.#consumed.clear();
  }

  // --- actions --------------------------------------------------------------------------------

  isPressed(action: string): boolean {
    for (const entry of this.#bindingsOf(action)) if (this.#pressed.has(entry.key)) return true;
    return false;
  }

  isJustPressed(action: string): boolean {
    for (const entry of this.#bindingsOf(action)) {
      if (this.#justPressed.has(entry.key) && !this.#consumed.has(entry.key)) return true;
    }
    return false;
  }

  isJustReleased(action: string): boolean {
    for (const entry of this.#bindingsOf(action)) if (this.#justReleased.has(entry.key)) return true;
    return false;
  }

  consumeJustPressed(action: string): void {
    for (const entry of this.#bindingsOf(action)) if (this.#justPressed.has(entry.key)) this.#consumed.add(entry.key);
  }

  getAxis(negativeOrAction: string, positive?: string): number {
    if (positive !== undefined) return clamp(this.#actionValue(positive) - this.#actionValue(negativeOrAction), -1, 1);
    if (negativeOrAction === 'Horizontal') return this.getAxis('MoveLeft', 'MoveRight');
    if (negativeOrAction === 'Vertical') return this.getAxis('MoveUp', 'MoveDown');
    return this.#actionValue(negativeOrAction);
  }

  // --- pointer, touches and gamepads ----------------------------------------------------------

  get mousePosition(): Vector2 {
    return { x: this.#pointer.x, y: this.#pointer.y };
  }

  get mouseWorldPosition(): Vector2 {
    const resolved = this.#worldResolver ? this.#worldResolver({ x: this.#pointer.x, y: this.#pointer.y }) : this.#pointer;
    return { x: resolved.x, y: resolved.y };
  }

  get touches(): Vector2[] {
    return [...this.#touches.values()].map((touch) => ({ x: touch.current.x, y: touch.current.y }));
  }

  get touchStick(): Vector2 {
    return { x: this.#stickValue.x, y: this.#stickValue.y };
  }

  mouseButton(button: number): boolean {
    return this.#pressed.has(`mouse:${button}`);
  }

  mouseButtonDown(button: number): boolean {
    return this.#justPressed.has(`mouse:${button}`);
  }

  mouseButtonUp(button: number): boolean {
    return this.#justReleased.has(`mouse:${button}`);
  }

  touchControl(control: string): boolean {
    return this.#pressed.has(`touch:${control}`);
  }

  gamepadConnected(index: number): boolean {
    return this.#pads[index]?.connected === true;
  }

  getGamepadAxis(index: number, axis: number): number {
    const value = this.#pads[index]?.axes[axis];
    return typeof value === 'number' && Number.isFinite(value) ? value : 0;
  }

  getGamepadButton(index: number, button: number): boolean {
    return this.#pads[index]?.buttons[button]?.pressed === true;
  }

  getGamepadButtonDown(index: number, button: number): boolean {
    return this.#justPressed.has(`gamepad:${index}:button:${button}`);
  }

  getGamepadButtonUp(index: number, button: number): boolean {
    return this.#justReleased.has(`gamepad:${index}:button:${button}`);
  }

  // --- configuration by the runtime -----------------------------------------------------------

  setWorldPositionResolver(resolver: ((screen: Vector2) => Vector2) | null): void {
    this.#worldResolver = resolver;
  }

  setScreenViewport(viewport: Vector2 | null): void {
    this.#viewport = viewport ? { x: viewport.x, y: viewport.y } : null;
    this.#rebuildOverlay();
  }

  showOverlayPreview(): void {
    this.#previewActive = true;
    this.#ensureOverlay();
    this.#rebuildOverlay();
  }

  hideOverlayPreview(): void {
    this.#previewActive = false;
    if (this.#touches.size === 0) {
      this.#overlay?.remove();
      this.#overlay = undefined;
    }
  }

  // --- state changes --------------------------------------------------------------------------

  #press(key: string): void {
    if (this.#pressed.has(key)) return;
    this.#pressed.add(key);
    this.#justPressed.add(key);
  }

  #release(key: string): void {
    if (!this.#pressed.delete(key)) return;
    this.#justReleased.add(key);
  }

  #resetState(): void {
    this.#pressed.clear();
    this.#justPressed.clear();
    this.#justReleased.clear();
    this.#consumed.clear();
    this.#gamepadKeys = new Set();
    this.#touches.clear();
    this.#stickPointer = null;
    this.#stickValue = { x: 0, y: 0 };
  }

  #bindingsOf(action: string): readonly BoundInput[] {
    return this.#actions.get(action) ?? NO_BINDINGS;
  }

  #actionValue(action: string): number {
    let best = 0;
    for (const entry of this.#bindingsOf(action)) {
      const value = this.#rawValue(entry);
      if (value > best) best = value;
    }
    return best;
  }

  #rawValue(entry: BoundInput): number {
    const binding = entry.binding;
    switch (binding.kind) {
      case 'key':
      case 'mouse':
        return this.#pressed.has(entry.key) ? 1 : 0;
      case 'gamepad-button': {
        const button = this.#pads[binding.gamepad]?.buttons[binding.button];
        if (!button) return 0;
        const value = Number.isFinite(button.value) ? button.value : 0;
        return button.pressed ? Math.max(1, value) : value;
      }
      case 'gamepad-axis': {
        const raw = this.#pads[binding.gamepad]?.axes[binding.axis];
        const value = (typeof raw === 'number' && Number.isFinite(raw) ? raw : 0) * binding.direction;
        return value >= clamp(binding.threshold, 0, 1) ? value : 0;
      }
      case 'touch': {
        const held = this.#pressed.has(entry.key) ? 1 : 0;
        const stick = this.#stickValue;
        switch (binding.control) {
          case 'left':
            return Math.max(held, -stick.x);
          case 'right':
            return Math.max(held, stick.x);
          case 'up':
            return Math.max(held, -stick.y);
          case 'down':
            return Math.max(held, stick.y);
          default:
            return held;
        }
      }
      default: {
        const unknownBinding: never = binding;
        return unknownBinding;
      }
    }
  }

  // --- platform events ------------------------------------------------------------------------

  readonly #suppress = (event: Event): void => {
    event.preventDefault();
  };

  readonly #onKeyDown = (event: Event): void => {
    const code = (event as KeyboardEvent).code;
    if (typeof code !== 'string' || code === '' || isEditableTarget(event.target)) return;
    if (SCROLL_KEYS.has(code)) event.preventDefault();
    this.#press(`key:${code}`);
  };

  readonly #onKeyUp = (event: Event): void => {
    const code = (event as KeyboardEvent).code;
    if (typeof code !== 'string' || code === '') return;
    this.#release(`key:${code}`);
  };

  // Focus loss drops everything held without reporting releases: the keys went up elsewhere.
  readonly #onBlur = (): void => {
    this.#resetState();
    this.#refreshOverlay();
  };

  // The surface is shown at another size: the controls are laid out for it again.
  readonly #onResize = (): void => {
    this.#rebuildOverlay();
  };

  readonly #onPointerDown = (event: Event): void => {
    const pointer = event as PointerEvent;
    this.#updatePointer(pointer);
    if (this.#isTouch(pointer)) {
      event.preventDefault();
      this.#touchStart(pointer.pointerId);
      return;
    }
    this.#press(`mouse:${pointer.button}`);
  };

  readonly #onPointerMove = (event: Event): void => {
    const pointer = event as PointerEvent;
    this.#updatePointer(pointer);
    if (!this.#touches.has(pointer.pointerId)) return;
    event.preventDefault();
    this.#touchMove(pointer.pointerId);
  };

  readonly #onPointerUp = (event: Event): void => {
    const pointer = event as PointerEvent;
    if (this.#touches.has(pointer.pointerId)) {
      this.#touchEnd(pointer.pointerId);
      return;
    }
    if (pointer.pointerType !== 'touch' && typeof pointer.button === 'number') this.#release(`mouse:${pointer.button}`);
  };

  #isTouch(pointer: PointerEvent): boolean {
    return pointer.pointerType === 'touch' || this.#previewActive;
  }

  #surfaceBox(): Box {
    const target = this.#target;
    const rect = target?.getBoundingClientRect?.() ?? { left: 0, top: 0, width: target?.clientWidth ?? 0, height: target?.clientHeight ?? 0 };
    return target ? contentBox(target, rect, this.#viewport) : rect;
  }

  #updatePointer(pointer: PointerEvent): void {
    const box = this.#surfaceBox();
    const local = { x: pointer.clientX - box.left, y: pointer.clientY - box.top };
    this.#pointer = this.#viewport ? scalePointerToViewport(local, { x: box.width, y: box.height }, this.#viewport) : local;
  }

  #surfaceSize(): Vector2 {
    if (this.#viewport) return this.#viewport;
    const target = this.#target;
    return { x: target?.clientWidth ?? 0, y: target?.clientHeight ?? 0 };
  }

  #touchStart(pointerId: number): void {
    const point = { x: this.#pointer.x, y: this.#pointer.y };
    if (!this.#controls.enabled) {
      this.#touches.set(pointerId, { start: point, current: point, grab: { kind: 'none' } });
      return;
    }
    const grab = touchGrabAt(this.#controls, this.#surfaceSize(), point, this.#stickPointer === null);
    if (grab.kind === 'button') this.#press(`touch:${grab.id}`);
    else if (grab.kind === 'direction') this.#press(`touch:${grab.direction}`);
    else if (grab.kind === 'stick') this.#stickPointer = pointerId;
    this.#touches.set(pointerId, { start: point, current: { ...point }, grab });
    this.#ensureOverlay();
    this.#refreshOverlay();
  }

  #touchMove(pointerId: number): void {
    const touch = this.#touches.get(pointerId);
    if (!touch) return;
    touch.current = { x: this.#pointer.x, y: this.#pointer.y };
    if (this.#stickPointer === pointerId) {
      const reading = readStick(this.#controls.stick, touch.start, touch.current);
      this.#stickValue = reading.value;
      for (const direction of STICK_DIRECTIONS) {
        if (reading.held[direction]) this.#press(`touch:${direction}`);
        else this.#release(`touch:${direction}`);
      }
    }
    this.#refreshOverlay();
  }

  #touchEnd(pointerId: number): void {
    const touch = this.#touches.get(pointerId);
    if (!touch) return;
    if (this.#stickPointer === pointerId) {
      for (const direction of STICK_DIRECTIONS) this.#release(`touch:${direction}`);
      this.#stickPointer = null;
      this.#stickValue = { x: 0, y: 0 };
    } else if (touch.grab.kind === 'button') {
      this.#release(`touch:${touch.grab.id}`);
    } else if (touch.grab.kind === 'direction') {
      this.#release(`touch:${touch.grab.direction}`);
    }
    this.#touches.delete(pointerId);
    this.#refreshOverlay();
  }

  // --- overlay --------------------------------------------------------------------------------

  #ensureOverlay(): void {
    if (this.#overlay || !this.#controls.enabled) return;
    const target = this.#target;
    const container = target?.parentElement;
    if (!target || !container || !target.ownerDocument) return;
    this.#overlay = new TouchOverlay(target as TouchSurface, container);
    this.#rebuildOverlay();
  }

  #overlayState() {
    const size = this.#surfaceSize();
    const target = this.#target;
    const rect = target?.getBoundingClientRect?.() ?? { left: 0, top: 0, width: target?.clientWidth ?? 0, height: target?.clientHeight ?? 0 };
    const shown = this.#surfaceBox();
    const box = {
      left: (target?.offsetLeft ?? 0) + shown.left - rect.left,
      top: (target?.offsetTop ?? 0) + shown.top - rect.top,
      width: shown.width,
      height: shown.height,
    };
    const displayed = { x: shown.width, y: shown.height };
    const stickTouch = this.#stickPointer === null ? undefined : this.#touches.get(this.#stickPointer);
    return {
      controls: this.#controls,
      box,
      size,
      scale: { x: displayed.x / Math.max(1, size.x), y: displayed.y / Math.max(1, size.y) },
      held: (key: string) => this.#pressed.has(key),
      stickDrag: stickTouch ? { x: stickTouch.current.x - stickTouch.start.x, y: stickTouch.current.y - stickTouch.start.y } : null,
    };
  }

  #rebuildOverlay(): void {
    this.#overlay?.rebuild(this.#overlayState());
  }

  #refreshOverlay(): void {
    this.#overlay?.refresh(this.#overlayState());
  }
}
