// @vitest-environment jsdom
import { afterEach, describe, expect, it } from 'vitest';
import type { GamepadLike } from '../../engine/input/InputManager';
import { TOUCH_OVERLAY_CLASS } from '../../engine/input/touchOverlay';
import { createCamera2D } from '../../engine/components/factories';
import type { EngineComponent, TouchControlsSettings } from '../../shared/types';
import { DEFAULT_INPUT_CONFIGURATION } from '../../shared/types';
import { cloneValue } from '../../shared/utils/clone';
import { Script } from '../scripting/Script';
import { entity, project, scene, scriptComponent, startHeadless, type HeadlessGame } from '../testing/runtimeFixtures';
import { placed } from '../testing/physicsFixtures';
import { createGameInput } from './gameInput';

interface FrameState {
  pressed: string[];
  justPressed: string[];
  justReleased: string[];
  horizontal: number;
}

const ACTIONS = ['MoveLeft', 'MoveRight', 'Jump', 'UISubmit', 'Attack'];

// What a script reads in each frame's update.
function probe(frames: FrameState[]) {
  return class InputProbe extends Script {
    override update(): void {
      frames.push({
        pressed: ACTIONS.filter((action) => this.input.isPressed(action)),
        justPressed: ACTIONS.filter((action) => this.input.isJustPressed(action)),
        justReleased: ACTIONS.filter((action) => this.input.isJustReleased(action)),
        horizontal: this.input.getAxis('Horizontal'),
      });
    }
  };
}

interface Pad {
  connected: boolean;
  axes: number[];
  buttons: { pressed: boolean; value: number }[];
}

function gamepad(): Pad {
  return { connected: true, axes: [0, 0, 0, 0], buttons: Array.from({ length: 16 }, () => ({ pressed: false, value: 0 })) };
}

interface Rig {
  game: HeadlessGame;
  frames: FrameState[];
  pads: (Pad | null)[];
  surface: HTMLCanvasElement;
}

const running: HeadlessGame[] = [];

async function rig(options: { touchControls?: TouchControlsSettings; extra?: EngineComponent[] } = {}): Promise<Rig> {
  const frames: FrameState[] = [];
  const pads: (Pad | null)[] = [null];
  const input = cloneValue(DEFAULT_INPUT_CONFIGURATION);
  if (options.touchControls) input.touchControls = options.touchControls;
  const hero = entity('Hero', [scriptComponent('test:probe'), ...(options.extra ?? [])]);
  const camera = placed('Camera', { x: 1000, y: 500 }, [{ ...createCamera2D({ x: 400, y: 300 }), primary: true, zoom: 2 } as EngineComponent]);
  const game = project([scene('Main', [hero, camera])]);
  game.input = input;
  const container = document.createElement('div');
  const surface = document.createElement('canvas');
  container.appendChild(surface);
  document.body.appendChild(container);
  // jsdom lays nothing out: the surface reports the size a page would show it at.
  Object.defineProperty(surface, 'clientWidth', { value: 800 });
  Object.defineProperty(surface, 'clientHeight', { value: 600 });
  surface.getBoundingClientRect = () => ({ left: 10, top: 20, width: 800, height: 600, right: 810, bottom: 620, x: 10, y: 20, toJSON: () => ({}) });
  const headless = await startHeadless(
    game,
    {
      viewport: { x: 400, y: 300 },
      builtinScripts: { 'test:probe': probe(frames) },
      systems: {
        createInput: (played) => createGameInput(played, { gamepads: () => pads as unknown as GamepadLike[] }),
      },
    },
  );
  // startHeadless attaches to nothing; the game's surface is attached here as a page would.
  headless.runtime.input.attach(surface);
  running.push(headless);
  return { game: headless, frames, pads, surface };
}

afterEach(() => {
  for (const game of running.splice(0)) game.runtime.stop();
  document.body.replaceChildren();
});

function key(type: 'keydown' | 'keyup', code: string, init: KeyboardEventInit = {}): KeyboardEvent {
  const event = new KeyboardEvent(type, { code, bubbles: true, cancelable: true, ...init });
  window.dispatchEvent(event);
  return event;
}

function pointer(target: EventTarget, type: string, x: number, y: number, init: PointerEventInit = {}): PointerEvent {
  const event = new PointerEvent(type, { clientX: x, clientY: y, bubbles: true, cancelable: true, pointerId: 1, pointerType: 'mouse', ...init });
  target.dispatchEvent(event);
  return event;
}

describe('keyboard input over frames', () => {
  it.each([
    {
      title: 'a held key is just pressed in its first frame only, and just released after going up',
      steps: [['keydown Space'], [], ['keyup Space'], []],
      expected: [
        { pressed: ['Jump', 'UISubmit'], justPressed: ['Jump', 'UISubmit'], justReleased: [] },
        { pressed: ['Jump', 'UISubmit'], justPressed: [], justReleased: [] },
        { pressed: [], justPressed: [], justReleased: ['Jump', 'UISubmit'] },
        { pressed: [], justPressed: [], justReleased: [] },
      ],
    },
    {
      title: 'a press and release between two frames is both just pressed and just released, and not held',
      steps: [['keydown KeyD', 'keyup KeyD']],
      expected: [{ pressed: [], justPressed: ['MoveRight'], justReleased: ['MoveRight'] }],
    },
    {
      title: 'key repeat does not press again',
      steps: [['keydown KeyA'], ['keydown KeyA repeat'], []],
      expected: [
        { pressed: ['MoveLeft'], justPressed: ['MoveLeft'], justReleased: [] },
        { pressed: ['MoveLeft'], justPressed: [], justReleased: [] },
        { pressed: ['MoveLeft'], justPressed: [], justReleased: [] },
      ],
    },
    {
      title: 'losing focus releases held keys without a just-released report',
      steps: [['keydown KeyA'], ['blur'], []],
      expected: [
        { pressed: ['MoveLeft'], justPressed: ['MoveLeft'], justReleased: [] },
        { pressed: [], justPressed: [], justReleased: [] },
        { pressed: [], justPressed: [], justReleased: [] },
      ],
    },
  ])('$title', async ({ steps, expected }) => {
    const { game, frames } = await rig();
    for (const step of steps) {
      for (const action of step) {
        const [type, code, flag] = action.split(' ');
        if (type === 'blur') window.dispatchEvent(new FocusEvent('blur'));
        else key(type as 'keydown' | 'keyup', code, { repeat: flag === 'repeat' });
      }
      game.frames.frame();
    }
    expect(frames.map(({ pressed, justPressed, justReleased }) => ({ pressed, justPressed, justReleased }))).toEqual(expected);
  });

  it('keeps the page from scrolling on game keys, and ignores keys typed into text fields', async () => {
    const { game, frames } = await rig();
    expect(key('keydown', 'Space').defaultPrevented).toBe(true);
    expect(key('keydown', 'KeyD').defaultPrevented).toBe(false);
    key('keyup', 'Space');
    key('keyup', 'KeyD');
    game.frames.frame();
    const field = document.createElement('input');
    document.body.appendChild(field);
    const typed = new KeyboardEvent('keydown', { code: 'Space', bubbles: true, cancelable: true });
    field.dispatchEvent(typed);
    game.frames.frame();
    expect(typed.defaultPrevented).toBe(false);
    expect(frames[1].pressed).toEqual([]);
  });

  it('opposite keys cancel on an axis, and each action takes its strongest binding', async () => {
    const { game, frames, pads } = await rig();
    key('keydown', 'KeyA');
    key('keydown', 'ArrowRight');
    game.frames.frame();
    key('keyup', 'ArrowRight');
    key('keyup', 'KeyA');
    pads[0] = { ...gamepad(), axes: [-0.6, 0, 0, 0] };
    game.frames.frame();
    key('keydown', 'KeyA');
    game.frames.frame();
    expect(frames.map((frame) => frame.horizontal)).toEqual([0, -0.6, -1]);
  });
});

describe('gamepads', () => {
  it.each([
    { value: 0.2, held: false, axis: 0 },
    { value: 0.25, held: true, axis: 0.25 },
    { value: 0.3, held: true, axis: 0.3 },
  ])('a stick at $value against the 0.25 threshold: held $held, value $axis', async ({ value, held, axis }) => {
    const { game, frames, pads } = await rig();
    pads[0] = { ...gamepad(), axes: [value, 0, 0, 0] };
    game.frames.frame();
    expect(frames[0].pressed.includes('MoveRight')).toBe(held);
    expect(frames[0].horizontal).toBeCloseTo(axis, 9);
  });

  it('button 0 is Jump and UISubmit at once; a press the UI used is not also a jump in that frame', async () => {
    const { game, frames, pads } = await rig();
    const pad = gamepad();
    pads[0] = pad;
    pad.buttons[0] = { pressed: true, value: 1 };
    game.frames.frame();
    expect(frames[0].justPressed).toEqual(['Jump', 'UISubmit']);
    expect(game.runtime.input.getGamepadButton(0, 0)).toBe(true);
    expect(game.runtime.input.gamepadConnected(0)).toBe(true);
    expect(game.runtime.input.gamepadConnected(1)).toBe(false);
    pad.buttons[0] = { pressed: false, value: 0 };
    game.frames.frame();
    expect(frames[1].justReleased).toEqual(['Jump', 'UISubmit']);
    // The UI's claim on a press lasts for the frame it was made in.
    pad.buttons[0] = { pressed: true, value: 1 };
    game.runtime.input.beginFrame();
    game.runtime.input.consumeJustPressed('UISubmit');
    expect(game.runtime.input.isJustPressed('Jump')).toBe(false);
    expect(game.runtime.input.isPressed('Jump')).toBe(true);
    game.runtime.input.endFrame();
  });
});

describe('pointer and touch controls', () => {
  it('reports the mouse in viewport pixels and in the world through the primary camera', async () => {
    const { game, surface } = await rig();
    // (410, 320) on the page is (400, 300) on the 800 × 600 surface: the centre of the 400 × 300 viewport.
    pointer(surface, 'pointermove', 410, 320);
    expect(game.runtime.input.mousePosition).toEqual({ x: 200, y: 150 });
    expect(game.runtime.input.mouseWorldPosition).toEqual({ x: 1000, y: 500 });
    pointer(surface, 'pointerdown', 810, 620, { button: 0 });
    expect(game.runtime.input.mousePosition).toEqual({ x: 400, y: 300 });
    // Zoom 2: the viewport's corner is 100 × 75 world pixels from the camera.
    expect(game.runtime.input.mouseWorldPosition).toEqual({ x: 1100, y: 575 });
    expect(game.runtime.input.isJustPressed('Attack')).toBe(true);
    pointer(window, 'pointerup', 0, 0, { button: 0 });
    expect(game.runtime.input.mouseButton(0)).toBe(false);
    expect(game.runtime.input.mouseButtonUp(0)).toBe(true);
  });

  // Surface 800 × 600 shown for a 400 × 300 viewport: page point = 10 + 2x, 20 + 2y.
  const page = (x: number, y: number) => ({ x: 10 + 2 * x, y: 20 + 2 * y });

  it.each([
    { title: 'dragged 47 px right (dead zone 12, radius 47)', drag: 47, value: { x: 1, y: 0 }, held: ['right'], axis: 1 },
    { title: 'dragged 12 px right', drag: 12, value: { x: 0, y: 0 }, held: [], axis: 0 },
    // Past the dead zone the held direction counts fully for the action.
    { title: 'dragged 29.5 px right', drag: 29.5, value: { x: 0.5, y: 0 }, held: ['right'], axis: 1 },
  ])('the analog stick $title', async ({ drag, value, held, axis }) => {
    const { game, surface } = await rig();
    const start = page(60, 200);
    pointer(surface, 'pointerdown', start.x, start.y, { pointerType: 'touch' });
    const moved = page(60 + drag, 200);
    pointer(surface, 'pointermove', moved.x, moved.y, { pointerType: 'touch' });
    const input = game.runtime.input;
    expect(input.touchStick.x).toBeCloseTo(value.x, 9);
    expect(input.touchStick.y).toBeCloseTo(value.y, 9);
    expect(['left', 'right', 'up', 'down'].filter((control) => input.touchControl(control))).toEqual(held);
    expect(input.getAxis('Horizontal')).toBe(axis);
    expect(surface.parentElement?.querySelector(`.${TOUCH_OVERLAY_CLASS}`)).not.toBeNull();
    pointer(window, 'pointerup', moved.x, moved.y, { pointerType: 'touch' });
    expect(input.touchStick).toEqual({ x: 0, y: 0 });
    expect(input.touchControl('right')).toBe(false);
  });

  it('buttons grab touches (the later of two overlapping ones wins); the right of the screen outside them grabs nothing', async () => {
    const controls = cloneValue(DEFAULT_INPUT_CONFIGURATION.touchControls as TouchControlsSettings);
    controls.buttons.push({ id: 'over', enabled: true, label: 'O', x: 9, y: 13, radius: 32, opacity: 1 });
    const { game, surface } = await rig({ touchControls: controls });
    const input = game.runtime.input;
    // The primary button's centre: (400 − 36 − 32, 300 − 39 − 32).
    const onButton = page(332, 229);
    pointer(surface, 'pointerdown', onButton.x, onButton.y, { pointerType: 'touch', pointerId: 5 });
    expect(input.touchControl('over')).toBe(true);
    expect(input.touchControl('primary')).toBe(false);
    const empty = page(250, 40);
    pointer(surface, 'pointerdown', empty.x, empty.y, { pointerType: 'touch', pointerId: 6 });
    const empty2 = page(210, 40);
    pointer(surface, 'pointermove', empty2.x, empty2.y, { pointerType: 'touch', pointerId: 6 });
    expect(input.touchStick).toEqual({ x: 0, y: 0 });
    expect(input.touches).toHaveLength(2);
    pointer(window, 'pointerup', 0, 0, { pointerType: 'touch', pointerId: 5 });
    expect(input.touchControl('over')).toBe(false);
  });

  it('a d-pad direction holds its action while touched', async () => {
    const controls = cloneValue(DEFAULT_INPUT_CONFIGURATION.touchControls as TouchControlsSettings);
    controls.stick.mode = 'dpad';
    const { game, frames, surface } = await rig({ touchControls: controls });
    // Arm length max(47, 2 × 20 + 8) = 48; pad centre (64 + 48, 300 − 48 − 48); left arm 48 px left of it.
    const left = page(64, 204);
    pointer(surface, 'pointerdown', left.x, left.y, { pointerType: 'touch' });
    game.frames.frame();
    expect(frames[0].pressed).toEqual(['MoveLeft']);
    expect(frames[0].horizontal).toBe(-1);
    const overlay = surface.parentElement?.querySelector(`.${TOUCH_OVERLAY_CLASS}`);
    expect([...(overlay?.children ?? [])].map((child) => child.textContent)).toEqual(['▲', '▼', '◀', '▶', 'A', 'B']);
  });

  it('the touch preview makes the mouse act as a finger and shows the controls until hidden', async () => {
    const { game, surface } = await rig();
    game.runtime.setTouchControlsPreview(true);
    const overlay = () => surface.parentElement?.querySelector(`.${TOUCH_OVERLAY_CLASS}`);
    expect(overlay()).not.toBeNull();
    const onButton = page(332, 229);
    pointer(surface, 'pointerdown', onButton.x, onButton.y);
    expect(game.runtime.input.touchControl('primary')).toBe(true);
    expect(game.runtime.input.mouseButton(0)).toBe(false);
    pointer(window, 'pointerup', onButton.x, onButton.y);
    game.runtime.setTouchControlsPreview(false);
    expect(overlay()).toBeNull();
  });
});
