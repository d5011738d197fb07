// The on-screen touch controls drawn over the game's surface: a layer of plain elements that
// lets pointer events through to the surface, where the input manager hit-tests them itself.
import type { TouchControlsSettings, Vector2 } from '../../shared/types';
import { DPAD_DIRECTIONS, dpadDirectionCenter, type DpadDirection } from './touchLayout';

export const TOUCH_OVERLAY_CLASS = 'velto-touch-controls';
const HIGHLIGHT = '#9fe870aa';
const IDLE = 'rgba(12, 16, 14, 0.55)';
const BORDER = '2px solid rgba(255, 255, 255, 0.6)';
const DPAD_LABELS: Record<DpadDirection, string> = { up: '▲', down: '▼', left: '◀', right: '▶' };

export interface TouchOverlayState {
  controls: TouchControlsSettings;
  /** Where the game's picture is shown, in pixels of the container. */
  box: { left: number; top: number; width: number; height: number };
  /** Logical viewport size. */
  size: Vector2;
  /** Displayed surface size ÷ logical size, per axis. */
  scale: Vector2;
  held(key: string): boolean;
  /** The stick touch's drag in logical pixels, or none. */
  stickDrag: Vector2 | null;
}

export interface TouchSurface {
  readonly parentElement: HTMLElement | null;
  readonly ownerDocument: Document;
}

function styleCircle(element: HTMLElement, diameter: Vector2, opacity: number): void {
  Object.assign(element.style, {
    position: 'absolute',
    boxSizing: 'border-box',
    width: `${diameter.x}px`,
    height: `${diameter.y}px`,
    borderRadius: '50%',
    border: BORDER,
    background: IDLE,
    opacity: String(opacity),
    display: 'flex',
    alignItems: 'center',
    justifyContent: 'center',
  });
}

export class TouchOverlay {
  readonly #document: Document;
  readonly #layer: HTMLDivElement;
  readonly #held = new Map<string, HTMLElement>();
  #knob: HTMLElement | undefined;
  #knobLimit = 0;

  constructor(surface: TouchSurface, container: HTMLElement) {
    this.#document = surface.ownerDocument;
    const layer = this.#document.createElement('div');
    layer.className = TOUCH_OVERLAY_CLASS;
    layer.setAttribute('aria-hidden', 'true');
    Object.assign(layer.style, {
      position: 'absolute',
      pointerEvents: 'none',
      zIndex: '25',
      overflow: 'hidden',
      color: '#ffffff',
      font: 'bold 15px system-ui, sans-serif',
      userSelect: 'none',
    });
    container.appendChild(layer);
    this.#layer = layer;
  }

  /** Lays the controls out again (settings, surface size) and shows the held state. */
  rebuild(state: TouchOverlayState): void {
    const { box } = state;
    Object.assign(this.#layer.style, {
      left: `${box.left}px`,
      top: `${box.top}px`,
      width: `${box.width}px`,
      height: `${box.height}px`,
    });
    this.#layer.replaceChildren();
    this.#held.clear();
    this.#knob = undefined;
    const { controls, size, scale } = state;
    const document = this.#document;
    const stick = controls.stick;
    if (stick.enabled && stick.mode === 'dpad') {
      for (const direction of DPAD_DIRECTIONS) {
        const center = dpadDirectionCenter(stick, size, direction);
        const pad = document.createElement('div');
        const side = { x: 2 * stick.knobRadius * scale.x, y: 2 * stick.knobRadius * scale.y };
        styleCircle(pad, side, stick.opacity);
        Object.assign(pad.style, {
          borderRadius: '6px',
          left: `${center.x * scale.x - side.x / 2}px`,
          top: `${center.y * scale.y - side.y / 2}px`,
        });
        pad.textContent = DPAD_LABELS[direction];
        this.#layer.appendChild(pad);
        this.#held.set(`touch:${direction}`, pad);
      }
    } else if (stick.enabled) {
      const base = document.createElement('div');
      const diameter = { x: 2 * stick.radius * scale.x, y: 2 * stick.radius * scale.y };
      styleCircle(base, diameter, stick.opacity);
      Object.assign(base.style, {
        left: `${(stick.x / 100) * size.x * scale.x}px`,
        bottom: `${(stick.y / 100) * size.y * scale.y}px`,
      });
      const knob = document.createElement('div');
      styleCircle(knob, { x: 2 * stick.knobRadius * scale.x, y: 2 * stick.knobRadius * scale.y }, 1);
      Object.assign(knob.style, { position: 'relative', background: 'rgba(255, 255, 255, 0.35)' });
      base.appendChild(knob);
      this.#layer.appendChild(base);
      this.#knob = knob;
      this.#knobLimit = Math.max(0, stick.radius - stick.knobRadius);
    }
    for (const button of controls.buttons) {
      if (!button.enabled) continue;
      const element = document.createElement('div');
      styleCircle(element, { x: 2 * button.radius * scale.x, y: 2 * button.radius * scale.y }, button.opacity);
      Object.assign(element.style, {
        right: `${(button.x / 100) * size.x * scale.x}px`,
        bottom: `${(button.y / 100) * size.y * scale.y}px`,
      });
      element.textContent = button.label;
      this.#layer.appendChild(element);
      this.#held.set(`touch:${button.id}`, element);
    }
    this.refresh(state);
  }

  /** Shows which controls are held and where the knob is. */
  refresh(state: TouchOverlayState): void {
    for (const [key, element] of this.#held) element.style.background = state.held(key) ? HIGHLIGHT : IDLE;
    const knob = this.#knob;
    if (!knob) return;
    const limit = this.#knobLimit;
    const drag = state.stickDrag ?? { x: 0, y: 0 };
    const x = Math.max(-limit, Math.min(limit, drag.x)) * state.scale.x;
    const y = Math.max(-limit, Math.min(limit, drag.y)) * state.scale.y;
    knob.style.transform = `translate(${x}px, ${y}px)`;
  }

  remove(): void {
    this.#layer.remove();
  }
}
