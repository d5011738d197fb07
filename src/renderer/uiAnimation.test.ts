import { describe, expect, it } from 'vitest';
import { createUIButton, createUIHoverAnimation, vec } from '../engine/components/factories';
import type { UIButtonComponent } from '../shared/types';
import {
  advanceUIButtonAnimation,
  advanceUIHoverAnimation,
  easeUI,
  parseUIColor,
  resolveUIButtonVisualState,
  uiTextPlacement,
  type UIButtonAnimationFrame,
  type UIButtonVisualState,
} from './uiAnimation';

function button(overrides: Partial<UIButtonComponent> = {}): UIButtonComponent {
  return { ...createUIButton(), normalColor: '#000000', hoverColor: '#ffffff', focusedColor: '#00ff00', pressedColor: '#ff0000', disabledColor: '#808080', ...overrides };
}

/** Runs the animation through a sequence of (state, seconds) steps at 60 frames a second. */
function play(target: UIButtonComponent, steps: ReadonlyArray<[UIButtonVisualState, number]>) {
  let frame: UIButtonAnimationFrame | null = null;
  let clock = 0;
  const scales: number[] = [];
  let last = advanceUIButtonAnimation(null, target, steps[0][0], 0, 0, true);
  for (const [state, seconds] of steps) {
    for (let t = 0; t < seconds - 1e-9; t += 1 / 60) {
      clock += 1 / 60;
      last = advanceUIButtonAnimation(frame, target, state, 1 / 60, clock, true);
      frame = last.frame;
      scales.push(last.scale);
    }
  }
  return { last, scales };
}

describe('button visual state', () => {
  it.each<[boolean, 'hover' | 'pressed' | null, boolean, boolean, UIButtonVisualState]>([
    [false, 'pressed', true, true, 'disabled'],
    [true, 'pressed', false, false, 'pressed'],
    [true, null, true, true, 'pressed'],
    [true, 'hover', true, false, 'hover'],
    [true, null, true, false, 'focused'],
    [true, null, false, true, 'normal'],
  ])('interactable %s, pointer %s, focused %s, focus pressed %s: %s', (interactable, pointer, focused, pressed, expected) => {
    expect(resolveUIButtonVisualState({ interactable }, pointer, focused, pressed)).toBe(expected);
  });
});

describe('button animation', () => {
  it('hovering for 0.06 s with the defaults has scaled 87.5% of the way to 1.03 and settles there', () => {
    const first = advanceUIButtonAnimation(null, button(), 'normal', 0, 0, true);
    const half = advanceUIButtonAnimation(first.frame, button(), 'hover', 0.06, 0, true);
    expect(half.scale).toBeCloseTo(1 + 0.03 * 0.875, 6);
    const done = advanceUIButtonAnimation(half.frame, button(), 'hover', 0.2, 0, true);
    expect(done.scale).toBeCloseTo(1.03, 6);
    expect(done.color).toBe(0xffffff);
  });

  it('releasing a press overshoots briefly by at most the release bounce, then settles', () => {
    const { scales } = play(button(), [
      ['hover', 0.3],
      ['pressed', 0.2],
      ['hover', 0.3],
    ]);
    const release = scales.slice(30);
    const settledPressed = scales[29];
    expect(settledPressed).toBeCloseTo(0.96, 6);
    const peak = Math.max(...release);
    expect(peak).toBeGreaterThan(1.03);
    expect(peak).toBeLessThanOrEqual(1.03 + 0.025 + 1e-9);
    expect(release.at(-1)).toBeCloseTo(1.03, 6);
  });

  it('pulses gently while focused, and shows the target colour at scale 1 when not animating', () => {
    let frame = advanceUIButtonAnimation(null, button(), 'focused', 1, 0, true).frame;
    const pulses = [0.1, 0.2, 0.3].map((clock) => advanceUIButtonAnimation(frame, button(), 'focused', 0, clock, true).scale);
    expect(Math.max(...pulses) - Math.min(...pulses)).toBeGreaterThan(0.005);
    expect(Math.max(...pulses)).toBeLessThanOrEqual(1.02 + 0.008 + 1e-9);
    frame = advanceUIButtonAnimation(frame, button(), 'pressed', 0.01, 0, false).frame;
    const still = advanceUIButtonAnimation(frame, button(), 'pressed', 0.01, 0.5, false);
    expect(still).toMatchObject({ color: 0xff0000, scale: 1 });
  });

  it('takes the hover colour for focus when no focus colour is set, and white for unreadable colours', () => {
    expect(advanceUIButtonAnimation(null, button({ focusedColor: '' }), 'focused', 0, 0, false).color).toBe(0xffffff);
    expect(advanceUIButtonAnimation(null, button({ normalColor: '#123' }), 'normal', 0, 0, false).color).toBe(0x112233);
    expect(parseUIColor('red')).toEqual([255, 255, 255]);
    expect(parseUIColor('#12345')).toEqual([255, 255, 255]);
  });
});

describe('easing', () => {
  it.each([
    ['linear', 0.25, 0.25],
    ['ease-out', 0.5, 0.875],
    ['ease-in-out', 0.25, 0.0625],
    ['ease-in-out', 0.75, 0.9375],
    ['spring', 1, 1],
    ['spring', 0, 0],
    ['unknown', 0.5, 0.875],
    ['linear', 2, 1],
  ])('%s at %s is %s', (easing, t, expected) => {
    expect(easeUI(easing, t)).toBeCloseTo(expected, 6);
  });
});

describe('hover animation', () => {
  it('moves its progress up while hovered and back down, scaling, offsetting, turning and fading with it', () => {
    const component = { ...createUIHoverAnimation(), easing: 'linear' as const, transitionDuration: 0.2, hoverScale: 1.2, hoverOffset: vec(0, -10), hoverRotation: 10, hoverAlpha: 0.5 };
    const half = advanceUIHoverAnimation(null, component, true, 0.1, true);
    expect(half).toMatchObject({ frame: { progress: 0.5 }, offset: { x: 0, y: -5 }, rotation: 5, alpha: 0.75 });
    expect(half.scale).toBeCloseTo(1.1, 6);
    const full = advanceUIHoverAnimation(half.frame, component, true, 1, true);
    expect(full.frame.progress).toBe(1);
    const back = advanceUIHoverAnimation(full.frame, component, false, 0.05, true);
    expect(back.frame.progress).toBeCloseTo(0.75, 6);
  });

  it('rests without a component, with a disabled one, or in the editor', () => {
    const component = createUIHoverAnimation();
    for (const result of [
      advanceUIHoverAnimation(null, null, true, 1, true),
      advanceUIHoverAnimation(null, { ...component, enabled: false }, true, 1, true),
      advanceUIHoverAnimation({ progress: 1 }, component, true, 1, false),
    ]) {
      expect(result).toEqual({ frame: { progress: 0 }, scale: 1, offset: { x: 0, y: 0 }, rotation: 0, alpha: 1 });
    }
  });
});

describe('UI text placement', () => {
  it.each([
    ['left', { anchorX: 0, x: 10 }],
    ['right', { anchorX: 1, x: 110 }],
    ['center', { anchorX: 0.5, x: 60 }],
  ])('%s text sits vertically centred at its side of the rectangle', (align, expected) => {
    expect(uiTextPlacement({ x: 10, y: 20, width: 100, height: 40 }, align)).toEqual({ ...expected, anchorY: 0.5, y: 40 });
  });
});
