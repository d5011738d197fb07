// Where the on-screen touch controls sit, in logical viewport pixels, and which control a touch
// grabs. Percentages count from the left (stick) or right (buttons) and from the bottom edge.
import type { TouchButtonSettings, TouchControlsSettings, TouchStickSettings, Vector2 } from '../../shared/types';

export const DPAD_BUTTON_GAP = 8;
export const DPAD_LAYOUT_PADDING = 8;

export type DpadDirection = 'up' | 'down' | 'left' | 'right';
export const DPAD_DIRECTIONS: readonly DpadDirection[] = ['up', 'down', 'left', 'right'];

/** What a touch holds: the analog stick, a d-pad direction, a button id, or nothing. */
export type TouchGrab = { kind: 'stick' } | { kind: 'direction'; direction: DpadDirection } | { kind: 'button'; id: string } | { kind: 'none' };

export function dpadArmLength(stick: Pick<TouchStickSettings, 'radius' | 'knobRadius'>): number {
  return Math.max(stick.radius, 2 * stick.knobRadius + DPAD_BUTTON_GAP);
}

export function touchButtonCenter(button: TouchButtonSettings, size: Vector2): Vector2 {
  return {
    x: size.x - (button.x / 100) * size.x - button.radius,
    y: size.y - (button.y / 100) * size.y - button.radius,
  };
}

export function dpadCenter(stick: TouchStickSettings, size: Vector2): Vector2 {
  const arm = dpadArmLength(stick);
  return { x: (stick.x / 100) * size.x + arm, y: size.y - (stick.y / 100) * size.y - arm };
}

export function dpadDirectionCenter(stick: TouchStickSettings, size: Vector2, direction: DpadDirection): Vector2 {
  const center = dpadCenter(stick, size);
  const arm = dpadArmLength(stick);
  switch (direction) {
    case 'up':
      return { x: center.x, y: center.y - arm };
    case 'down':
      return { x: center.x, y: center.y + arm };
    case 'left':
      return { x: center.x - arm, y: center.y };
    case 'right':
      return { x: center.x + arm, y: center.y };
    default: {
      const unknownDirection: never = direction;
      return unknownDirection;
    }
  }
}

/** The analog stick's base circle (its drawn place; the stick itself floats where a touch starts). */
export function stickBaseCenter(stick: TouchStickSettings, size: Vector2): Vector2 {
  return { x: (stick.x / 100) * size.x + stick.radius, y: size.y - (stick.y / 100) * size.y - stick.radius };
}

function within(point: Vector2, center: Vector2, radius: number): boolean {
  const dx = point.x - center.x;
  const dy = point.y - center.y;
  return dx * dx + dy * dy <= radius * radius;
}

/**
 * The control a new touch at the point grabs: the last enabled button containing it, else a d-pad
 * direction, else the analog stick when the point is in the stick's region and no other touch
 * drives it.
 */
export function touchGrabAt(controls: TouchControlsSettings, size: Vector2, point: Vector2, stickFree: boolean): TouchGrab {
  for (let i = controls.buttons.length - 1; i >= 0; i -= 1) {
    const button = controls.buttons[i];
    if (button.enabled && within(point, touchButtonCenter(button, size), button.radius)) return { kind: 'button', id: button.id };
  }
  const stick = controls.stick;
  if (!stick.enabled) return { kind: 'none' };
  if (stick.mode === 'dpad') {
    for (const direction of DPAD_DIRECTIONS) {
      if (within(point, dpadDirectionCenter(stick, size, direction), stick.knobRadius)) return { kind: 'direction', direction };
    }
    return { kind: 'none' };
  }
  if (stickFree && point.x <= (stick.regionSplit / 100) * size.x) return { kind: 'stick' };
  return { kind: 'none' };
}

export interface StickReading {
  value: Vector2;
  held: Record<DpadDirection, boolean>;
}

/** The stick's value and held directions for a drag from start to current. */
export function readStick(stick: Pick<TouchStickSettings, 'deadZone' | 'radius'>, start: Vector2, current: Vector2): StickReading {
  const dx = current.x - start.x;
  const dy = current.y - start.y;
  const distance = Math.hypot(dx, dy);
  const dead = Math.max(0, stick.deadZone);
  const full = Math.max(dead + 1, stick.radius);
  const magnitude = distance <= dead ? 0 : Math.min(1, (distance - dead) / (full - dead));
  const value = distance === 0 ? { x: 0, y: 0 } : { x: (dx / distance) * magnitude, y: (dy / distance) * magnitude };
  return { value, held: { left: dx < -dead, right: dx > dead, up: dy < -dead, down: dy > dead } };
}
