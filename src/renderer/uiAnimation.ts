// How UI buttons and hover-animated elements move between their looks: the button's visual
// state from pointer and focus, eased colour and scale transitions with a release bounce and a
// focus pulse, and the hover motion of any UI element. Pure functions over plain frames, so the
// renderer keeps only the last frame per entity.
import { createUIButtonAnimation } from '../engine/components/factories';
import type { UIButtonAnimationConfig, UIButtonAnimationEasing, UIButtonComponent, UIHoverAnimationComponent, Vector2 } from '../shared/types';

export type UIButtonVisualState = 'normal' | 'hover' | 'focused' | 'pressed' | 'disabled';
export type UIPointerState = 'hover' | 'pressed' | null;
export type Rgb = [number, number, number];

export interface UIButtonAnimationFrame {
  visualState: UIButtonVisualState;
  color: Rgb;
  fromColor: Rgb;
  targetColor: Rgb;
  scale: number;
  fromScale: number;
  targetScale: number;
  elapsed: number;
  duration: number;
  releaseBounce: number;
}

export interface UIButtonAnimationResult {
  frame: UIButtonAnimationFrame;
  /** Packed 0xRRGGBB. */
  color: number;
  scale: number;
}

export interface UIHoverAnimationFrame {
  progress: number;
}

export interface UIHoverAnimationResult {
  frame: UIHoverAnimationFrame;
  scale: number;
  offset: Vector2;
  rotation: number;
  alpha: number;
}

// The component factory's record is the one list of defaults; a button's record overlays it.
export const UI_BUTTON_ANIMATION_DEFAULTS: Readonly<UIButtonAnimationConfig> = Object.freeze(createUIButtonAnimation());

export function easeUI(easing: UIButtonAnimationEasing | string, t: number): number {
  const x = Math.min(1, Math.max(0, t));
  if (x === 0 || x === 1) return x;
  switch (easing) {
    case 'linear':
      return x;
    case 'ease-in-out':
      return x < 0.5 ? 4 * x * x * x : 1 - (2 - 2 * x) ** 3 / 2;
    case 'spring':
      return 1 - Math.exp(-6 * x) * Math.cos(10 * x);
    default:
      return 1 - (1 - x) ** 3;
  }
}

// Colour texts seen so far; a scene uses a handful, read every frame.
const parsedColors = new Map<string, Rgb>();

/** "#rgb" or "#rrggbb" as a triple; anything else is white. */
export function parseUIColor(text: string): Rgb {
  const known = parsedColors.get(text);
  if (known) return [known[0], known[1], known[2]];
  const parsed = parseColorText(text);
  if (parsedColors.size < 1024) parsedColors.set(text, parsed);
  return [parsed[0], parsed[1], parsed[2]];
}

function parseColorText(text: string): Rgb {
  const match = /^#([0-9a-f]{3}|[0-9a-f]{6})$/i.exec(typeof text === 'string' ? text.trim() : '');
  if (!match) return [255, 255, 255];
  const hex = match[1].length === 3 ? [...match[1]].map((digit) => digit + digit).join('') : match[1];
  return [0, 2, 4].map((at) => parseInt(hex.slice(at, at + 2), 16)) as Rgb;
}

export function resolveUIButtonVisualState(
  button: Pick<UIButtonComponent, 'interactable'>,
  pointerState: UIPointerState,
  focused: boolean,
  focusPressed: boolean,
): UIButtonVisualState {
  if (!button.interactable) return 'disabled';
  if (pointerState === 'pressed' || (focused && focusPressed)) return 'pressed';
  if (pointerState === 'hover') return 'hover';
  if (focused) return 'focused';
  return 'normal';
}

const ANIMATION_KEYS = Object.keys(UI_BUTTON_ANIMATION_DEFAULTS) as (keyof UIButtonAnimationConfig)[];

/** The button's animation record over the defaults; a complete record (the usual case) is used as it is. */
export function buttonAnimationConfig(button: Pick<UIButtonComponent, 'animation'>): UIButtonAnimationConfig {
  const animation = button.animation;
  if (animation && ANIMATION_KEYS.every((key) => animation[key] !== undefined)) return animation;
  return { ...UI_BUTTON_ANIMATION_DEFAULTS, ...(animation ?? {}) };
}

function targetColorOf(button: UIButtonComponent, state: UIButtonVisualState): Rgb {
  switch (state) {
    case 'disabled':
      return parseUIColor(button.disabledColor);
    case 'pressed':
      return parseUIColor(button.pressedColor);
    case 'hover':
      return parseUIColor(button.hoverColor);
    case 'focused':
      return parseUIColor(button.focusedColor || button.hoverColor);
    case 'normal':
      return parseUIColor(button.normalColor);
  }
}

function targetScaleOf(config: UIButtonAnimationConfig, state: UIButtonVisualState, animated: boolean): number {
  if (!animated) return 1;
  if (state === 'pressed') return config.pressedScale;
  if (state === 'hover') return config.hoverScale;
  if (state === 'focused') return config.focusedScale;
  return 1;
}

function settledFrame(state: UIButtonVisualState, color: Rgb, scale: number): UIButtonAnimationFrame {
  return {
    visualState: state,
    color: [...color],
    fromColor: [...color],
    targetColor: [...color],
    scale,
    fromScale: scale,
    targetScale: scale,
    elapsed: 0,
    duration: 0,
    releaseBounce: 0,
  };
}

const sameColor = (a: Rgb, b: Rgb) => a[0] === b[0] && a[1] === b[1] && a[2] === b[2];
const packColor = (color: Rgb) =>
  color.reduce((packed, channel) => (packed << 8) | Math.min(255, Math.max(0, Math.round(channel))), 0);

export function advanceUIButtonAnimation(
  previous: UIButtonAnimationFrame | null | undefined,
  button: UIButtonComponent,
  visualState: UIButtonVisualState,
  deltaSeconds: number,
  animationTime: number,
  animate: boolean,
): UIButtonAnimationResult {
  const config = buttonAnimationConfig(button);
  const animated = animate && config.enabled;
  const targetColor = targetColorOf(button, visualState);
  const targetScale = targetScaleOf(config, visualState, animated);
  if (!animated) {
    const frame = settledFrame(visualState, targetColor, targetScale);
    return { frame, color: packColor(targetColor), scale: 1 };
  }
  const pulse =
    visualState === 'focused' && config.focusPulse
      ? Math.sin(animationTime * 2 * Math.PI * Math.max(0, config.focusPulseSpeed)) * Math.max(0, config.focusPulseAmount)
      : 0;
  // A settled button (most of them, most of the time) keeps its frame as it is.
  if (previous && previous.visualState === visualState && previous.targetScale === targetScale && previous.elapsed >= previous.duration && sameColor(previous.targetColor, targetColor)) {
    return { frame: previous, color: packColor(previous.color), scale: Math.max(0.01, previous.scale + pulse) };
  }
  let frame = previous ? { ...previous } : settledFrame(visualState, targetColor, targetScale);
  if (frame.visualState !== visualState || !sameColor(frame.targetColor, targetColor) || frame.targetScale !== targetScale) {
    frame = {
      visualState,
      color: [...frame.color],
      fromColor: [...frame.color],
      targetColor: [...targetColor],
      scale: frame.scale,
      fromScale: frame.scale,
      targetScale,
      elapsed: 0,
      duration: Math.max(0, visualState === 'pressed' ? config.pressDuration : config.transitionDuration),
      releaseBounce: previous?.visualState === 'pressed' && visualState !== 'pressed' ? Math.max(0, config.releaseBounce) : 0,
    };
  }
  frame.elapsed = Math.min(frame.duration, frame.elapsed + Math.max(0, deltaSeconds));
  const progress = frame.duration === 0 ? 1 : Math.min(1, frame.elapsed / frame.duration);
  const eased = easeUI(config.easing, progress);
  const bounce = progress >= 1 ? 0 : Math.sin(Math.PI * progress) * frame.releaseBounce;
  frame.color = frame.fromColor.map((from, channel) => from + (frame.targetColor[channel] - from) * eased) as Rgb;
  frame.scale = frame.fromScale + (frame.targetScale - frame.fromScale) * eased + bounce;
  return { frame, color: packColor(frame.color), scale: Math.max(0.01, frame.scale + pulse) };
}

// Shared and frozen: most UI elements have no hover animation and take this every frame.
const RESTING_HOVER: UIHoverAnimationResult = Object.freeze({
  frame: Object.freeze({ progress: 0 }),
  scale: 1,
  offset: Object.freeze({ x: 0, y: 0 }),
  rotation: 0,
  alpha: 1,
}) as UIHoverAnimationResult;

export function advanceUIHoverAnimation(
  previous: UIHoverAnimationFrame | null | undefined,
  component: UIHoverAnimationComponent | null | undefined,
  hovered: boolean,
  deltaSeconds: number,
  animate: boolean,
): UIHoverAnimationResult {
  if (!component || !component.enabled || !animate) return RESTING_HOVER;
  const step = component.transitionDuration <= 0 ? 1 : Math.max(0, deltaSeconds) / component.transitionDuration;
  const before = previous?.progress ?? 0;
  const progress = Math.min(1, Math.max(0, hovered ? before + step : before - step));
  const eased = easeUI(component.easing, progress);
  return {
    frame: { progress },
    scale: Math.max(0.01, 1 + (component.hoverScale - 1) * eased),
    offset: { x: component.hoverOffset.x * eased, y: component.hoverOffset.y * eased },
    rotation: component.hoverRotation * eased,
    alpha: Math.min(1, Math.max(0, 1 + (component.hoverAlpha - 1) * eased)),
  };
}

/** Where a UI text is anchored inside its rectangle: vertically centred, horizontally by alignment. */
export function uiTextPlacement(rect: { x: number; y: number; width: number; height: number }, align: string): { anchorX: number; anchorY: number; x: number; y: number } {
  const anchorX = align === 'left' ? 0 : align === 'right' ? 1 : 0.5;
  return { anchorX, anchorY: 0.5, x: rect.x + rect.width * anchorX, y: rect.y + rect.height / 2 };
}
