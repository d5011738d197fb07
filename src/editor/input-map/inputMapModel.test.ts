import { describe, expect, it } from 'vitest';
import type { TouchButtonSettings, TouchStickSettings } from '../../shared/types';
import { DEFAULT_TOUCH_CONTROLS } from '../../shared/types';
import {
  captureFromGamepads,
  captureFromKey,
  captureFromPointer,
  dragHandlePercent,
  editStick,
  nextTouchButton,
  resizeHandleSize,
  type CaptureTarget,
  type GamepadReading,
} from './inputMapModel';

const target = (kind: CaptureTarget['kind']): CaptureTarget => ({ action: 'Jump', index: 0, kind });
const pad = (index: number, buttons: Array<[boolean, number]>, axes: number[]): GamepadReading => ({
  index,
  buttons: buttons.map(([pressed, value]) => ({ pressed, value })),
  axes,
});

describe('binding capture', () => {
  it.each([
    ['key', 'KeyJ', { type: 'binding', binding: { kind: 'key', code: 'KeyJ' } }],
    ['key', 'Escape', { type: 'cancel' }],
    ['mouse', 'Escape', { type: 'cancel' }],
    ['gamepad-button', 'Escape', { type: 'cancel' }],
    ['mouse', 'KeyJ', null],
    ['key', '', null],
  ] as const)('a %s capture given the key %s', (kind, code, outcome) => {
    expect(captureFromKey(target(kind), code)).toEqual(outcome);
  });

  it.each([
    ['mouse', 'mouse', 2, { type: 'binding', binding: { kind: 'mouse', button: 2 } }],
    ['mouse', 'pen', 0, { type: 'binding', binding: { kind: 'mouse', button: 0 } }],
    ['mouse', 'touch', 0, null],
    ['key', 'mouse', 0, null],
  ] as const)('a %s capture given a %s press of button %i', (kind, pointerType, button, outcome) => {
    expect(captureFromPointer(target(kind), pointerType, button)).toEqual(outcome);
  });

  it.each([
    ['nothing pressed', 'gamepad-button', [pad(0, [[false, 0.2]], [0.3])], null],
    ['a pressed button', 'gamepad-button', [pad(0, [[false, 0], [true, 1]], [])], { kind: 'gamepad-button', gamepad: 0, button: 1 }],
    ['an analog trigger past half', 'gamepad-button', [pad(0, [[false, 0], [false, 0], [false, 0.6]], [])], { kind: 'gamepad-button', gamepad: 0, button: 2 }],
    ['the first pad in order wins', 'gamepad-button', [null, pad(1, [[true, 1]], []), pad(2, [[true, 1]], [])], { kind: 'gamepad-button', gamepad: 1, button: 0 }],
    ['a negative axis', 'gamepad-axis', [pad(3, [[true, 1]], [0.1, -0.8])], { kind: 'gamepad-axis', gamepad: 3, axis: 1, direction: -1, threshold: 0.25 }],
    ['a positive axis', 'gamepad-axis', [pad(0, [], [0.51])], { kind: 'gamepad-axis', gamepad: 0, axis: 0, direction: 1, threshold: 0.25 }],
    ['an axis at exactly half', 'gamepad-axis', [pad(0, [], [0.5, -0.5])], null],
    ['buttons do not count for an axis', 'gamepad-axis', [pad(0, [[true, 1]], [0])], null],
  ] as const)('a gamepad scan: %s', (_, kind, pads, binding) => {
    expect(captureFromGamepads(target(kind), pads)).toEqual(binding ? { type: 'binding', binding } : null);
  });
});

describe('touch layout editing', () => {
  const button = (id: string): TouchButtonSettings => ({ ...DEFAULT_TOUCH_CONTROLS.buttons[0], id });

  it('names added buttons by the first free number, lettered by position', () => {
    const first = nextTouchButton(DEFAULT_TOUCH_CONTROLS.buttons);
    expect(first).toEqual({ id: 'button3', enabled: true, label: 'C', x: 40, y: 50, radius: 28, opacity: 0.72 });
    expect(nextTouchButton([...DEFAULT_TOUCH_CONTROLS.buttons, first])).toMatchObject({ id: 'button4', label: 'D' });
    expect(nextTouchButton([button('button1')])).toMatchObject({ id: 'button2', label: 'B' });
    const many = Array.from({ length: 26 }, (_, i) => button(`b${i}`));
    expect(nextTouchButton(many)).toMatchObject({ id: 'button27', label: '27' });
  });

  it('keeps the d-pad radius at the arm length of radius and button size', () => {
    const dpad: TouchStickSettings = { ...DEFAULT_TOUCH_CONTROLS.stick, mode: 'dpad', radius: 30, knobRadius: 12 };
    const bigger = editStick(dpad, { knobRadius: 20 });
    expect(bigger.radius).toBe(48);
    expect(editStick(bigger, { knobRadius: 10 }).radius).toBe(48);
    const analog = { ...dpad, mode: 'analog' as const };
    expect(editStick(analog, { knobRadius: 20 }).radius).toBe(30);
  });

  it.each([
    ['stick right and up', 'stick', { dx: 50, dy: -25 }, { x: 15, y: 15 }],
    ['button left and up', 'button', { dx: -50, dy: -25 }, { x: 15, y: 15 }],
    ['button right', 'button', { dx: 50, dy: 0 }, { x: 5, y: 10 }],
    ['button far left stops at 100', 'button', { dx: -5000, dy: 0 }, { x: 100, y: 10 }],
    ['stick far down stops at 0', 'stick', { dx: 0, dy: 900 }, { x: 10, y: 0 }],
    ['thirds are rounded to one decimal', 'stick', { dx: 1000 / 3, dy: 0 }, { x: 43.3, y: 10 }],
  ] as const)('dragging the %s', (_, handle, moved, landing) => {
    expect(dragHandlePercent(handle, { x: 10, y: 10 }, moved, { width: 1000, height: 500 })).toEqual(landing);
  });

  it.each([
    [20, { dx: 10, dy: 20 }, 35],
    [20, { dx: -100, dy: -100 }, 8],
    [100, { dx: 100, dy: 0 }, 120],
    [20, { dx: 3, dy: 0 }, 22],
  ])('resizing from %i by %o gives %i', (start, moved, size) => {
    expect(resizeHandleSize(start, moved)).toBe(size);
  });
});
