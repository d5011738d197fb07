// The input map panel's rules, kept apart from React: kind labels, what a device event captures,
// the next touch button, the d-pad's radius rule and the layout handles' drag and resize maths.
import type { InputBinding, InputBindingKind, TouchButtonSettings, TouchControlsSettings, TouchStickSettings } from '../../shared/types';
import { DEFAULT_TOUCH_CONTROLS } from '../../shared/types';
import { dpadArmLength } from '../../engine/input/touchLayout';

export const BINDING_KIND_LABELS: Record<InputBindingKind, string> = {
  key: 'Key',
  mouse: 'Mouse',
  'gamepad-button': 'Pad button',
  'gamepad-axis': 'Pad axis',
  touch: 'Touch',
};

/** The buttons that append a binding, in their order, with their texts. */
export const ADD_BINDING_BUTTONS: ReadonlyArray<{ kind: InputBindingKind; label: string }> = [
  { kind: 'key', label: 'Key' },
  { kind: 'mouse', label: 'Mouse' },
  { kind: 'gamepad-button', label: 'Button' },
  { kind: 'gamepad-axis', label: 'Axis' },
  { kind: 'touch', label: 'Touch' },
];

/** The binding being captured: which action, which entry and what kind of device event ends it. */
export interface CaptureTarget {
  action: string;
  index: number;
  kind: Exclude<InputBindingKind, 'touch'>;
}

export type CaptureOutcome = { type: 'binding'; binding: InputBinding } | { type: 'cancel' } | null;

/** A key press while capturing: Escape cancels; for a key binding any other key is taken by its physical code. */
export function captureFromKey(target: CaptureTarget, code: string): CaptureOutcome {
  if (code === 'Escape') return { type: 'cancel' };
  if (target.kind !== 'key' || code === '') return null;
  return { type: 'binding', binding: { kind: 'key', code } };
}

/** A pointer press while capturing a mouse binding; touches never count. */
export function captureFromPointer(target: CaptureTarget, pointerType: string, button: number): CaptureOutcome {
  if (target.kind !== 'mouse' || pointerType === 'touch' || button < 0) return null;
  return { type: 'binding', binding: { kind: 'mouse', button } };
}

/** The part of a gamepad the capture reads (the Gamepad API's shape). */
export interface GamepadReading {
  readonly index: number;
  readonly buttons: ReadonlyArray<{ readonly pressed: boolean; readonly value: number }>;
  readonly axes: ReadonlyArray<number>;
}

/** One display frame's scan of the connected pads, in order: the first pressed button or deflected axis wins. */
export function captureFromGamepads(target: CaptureTarget, pads: ReadonlyArray<GamepadReading | null>): CaptureOutcome {
  for (const pad of pads) {
    if (!pad) continue;
    if (target.kind === 'gamepad-button') {
      const button = pad.buttons.findIndex((entry) => entry.pressed || entry.value > 0.5);
      if (button >= 0) return { type: 'binding', binding: { kind: 'gamepad-button', gamepad: pad.index, button } };
    } else if (target.kind === 'gamepad-axis') {
      const axis = pad.axes.findIndex((value) => Math.abs(value) > 0.5);
      if (axis >= 0) {
        const direction = pad.axes[axis] < 0 ? -1 : 1;
        return { type: 'binding', binding: { kind: 'gamepad-axis', gamepad: pad.index, axis, direction, threshold: 0.25 } };
      }
    }
  }
  return null;
}

/** The layout the panel shows: the stored one, else the default. */
export function shownTouchControls(stored: TouchControlsSettings | undefined): TouchControlsSettings {
  return stored ?? DEFAULT_TOUCH_CONTROLS;
}

const ALPHABET = 'ABCDEFGHIJKLMNOPQRSTUVWXYZ';

/** The button " Add Button" appends: the first unused id "button<k>" from k = count + 1, lettered while fewer than 26. */
export function nextTouchButton(buttons: readonly TouchButtonSettings[]): TouchButtonSettings {
  let k = buttons.length + 1;
  while (buttons.some((button) => button.id === `button${k}`)) k += 1;
  const label = buttons.length < 26 ? ALPHABET[k - 1] ?? String(k) : String(k);
  return { id: `button${k}`, enabled: true, label, x: 40, y: 50, radius: 28, opacity: 0.72 };
}

/** A stick edit of radius or knob; in d-pad mode the radius follows the arm length of both. */
export function editStick(stick: TouchStickSettings, update: Partial<TouchStickSettings>): TouchStickSettings {
  const next = { ...stick, ...update };
  if (next.mode === 'dpad' && ('radius' in update || 'knobRadius' in update)) next.radius = dpadArmLength(next);
  return next;
}

const clampPercent = (value: number) => Math.round(Math.min(100, Math.max(0, value)) * 10) / 10;

/**
 * Where a dragged handle lands, from its start percentages and the pointer's movement in pixels
 * over an overlay of the given size. The stick counts from the left, buttons from the right; both
 * from the bottom, so upward movement raises y.
 */
export function dragHandlePercent(
  handle: 'stick' | 'button',
  start: { x: number; y: number },
  moved: { dx: number; dy: number },
  size: { width: number; height: number },
): { x: number; y: number } {
  const dxPercent = (moved.dx / Math.max(1, size.width)) * 100;
  const dyPercent = (moved.dy / Math.max(1, size.height)) * 100;
  return {
    x: clampPercent(start.x + (handle === 'stick' ? dxPercent : -dxPercent)),
    y: clampPercent(start.y - dyPercent),
  };
}

/** A resize grip's new size: the start size plus the mean of both movements, clamped to 8..120 and rounded. */
export function resizeHandleSize(startSize: number, moved: { dx: number; dy: number }): number {
  return Math.round(Math.min(120, Math.max(8, startSize + (moved.dx + moved.dy) / 2)));
}
