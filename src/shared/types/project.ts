// The project document root, its settings and the input map, with the defaults every new document starts from.
import type { AssetData } from './assets';
import type { AnimationClip } from './animation';
import type { AnimatorController } from './animator';
import type { PrefabData } from './prefab';
import type { SceneData } from './scene';

/** Layer name to (layer name to "these two collide"). Kept symmetric by the loader. */
export type CollisionMatrix = Record<string, Record<string, boolean>>;

export interface AudioBusVolumes {
  music: number;
  sfx: number;
  ui: number;
}

export interface AudioMixerSettings {
  masterVolume: number;
  busVolumes: AudioBusVolumes;
  muted?: boolean;
}

export interface ProjectSettings {
  width: number;
  height: number;
  backgroundColor: string;
  gridSize: number;
  /** Always begins with "Default" after load. */
  layers?: string[];
  collisionMatrix?: CollisionMatrix;
  audioMixer?: AudioMixerSettings;
}

/** "left", "right", "up" and "down" name the virtual stick's directions; any other text is a touch button id. */
export type TouchControl = string;

export interface KeyInputBinding {
  kind: 'key';
  code: string;
}

export interface MouseInputBinding {
  kind: 'mouse';
  button: number;
}

export interface GamepadButtonInputBinding {
  kind: 'gamepad-button';
  gamepad: number;
  button: number;
}

export interface GamepadAxisInputBinding {
  kind: 'gamepad-axis';
  gamepad: number;
  axis: number;
  direction: -1 | 1;
  threshold: number;
}

export interface TouchInputBinding {
  kind: 'touch';
  control: TouchControl;
}

export type InputBinding =
  | KeyInputBinding
  | MouseInputBinding
  | GamepadButtonInputBinding
  | GamepadAxisInputBinding
  | TouchInputBinding;

export type InputBindingKind = InputBinding['kind'];

export interface InputActionDefinition {
  /** Letters, digits and underscores, not starting with a digit; unique without regard to case. */
  name: string;
  bindings: InputBinding[];
}

export type TouchStickMode = 'analog' | 'dpad';

export interface TouchStickSettings {
  enabled: boolean;
  mode: TouchStickMode;
  /** Percent of the viewport from the left edge. */
  x: number;
  /** Percent of the viewport from the bottom edge. */
  y: number;
  radius: number;
  knobRadius: number;
  deadZone: number;
  /** Percent of the viewport width, from the left, in which a new touch grabs the stick. */
  regionSplit: number;
  opacity: number;
}

export interface TouchButtonSettings {
  id: string;
  enabled: boolean;
  label: string;
  /** Percent of the viewport from the right edge. */
  x: number;
  /** Percent of the viewport from the bottom edge. */
  y: number;
  radius: number;
  opacity: number;
}

export interface TouchControlsSettings {
  enabled: boolean;
  stick: TouchStickSettings;
  buttons: TouchButtonSettings[];
}

export interface InputConfiguration {
  /** Once 1, the loader no longer re-adds default gamepad and touch bindings the author removed. */
  deviceBindingsVersion?: 1;
  actions: InputActionDefinition[];
  touchControls?: TouchControlsSettings;
}

export interface AssetFolder {
  id: string;
  name: string;
  parentId: string | null;
}

export interface ProjectData {
  schemaVersion: 1;
  id: string;
  name: string;
  activeSceneId: string;
  settings: ProjectSettings;
  input: InputConfiguration;
  scenes: SceneData[];
  assets: AssetData[];
  assetFolders?: AssetFolder[];
  animations: AnimationClip[];
  animatorControllers: AnimatorController[];
  prefabs: PrefabData[];
}

// The defaults are frozen so that a caller who forgets to copy them fails loudly instead of
// silently changing every later document.
function deepFreeze<T>(value: T): T {
  if (value !== null && typeof value === 'object') {
    for (const inner of Object.values(value as Record<string, unknown>)) deepFreeze(inner);
    Object.freeze(value);
  }
  return value;
}

export const DEFAULT_LAYERS: readonly string[] = deepFreeze([
  'Default',
  'Player',
  'Enemy',
  'Ground',
  'Projectile',
  'Trigger',
  'UI',
]);

export const DEFAULT_TOUCH_CONTROLS: TouchControlsSettings = deepFreeze({
  enabled: true,
  stick: {
    enabled: true,
    mode: 'analog',
    x: 16,
    y: 16,
    radius: 47,
    knobRadius: 20,
    deadZone: 12,
    regionSplit: 55,
    opacity: 0.72,
  },
  buttons: [
    { id: 'primary', enabled: true, label: 'A', x: 9, y: 13, radius: 32, opacity: 0.72 },
    { id: 'secondary', enabled: true, label: 'B', x: 24, y: 28, radius: 27, opacity: 0.72 },
  ],
});

const key = (code: string): KeyInputBinding => ({ kind: 'key', code });
const axis = (gamepad: number, axisIndex: number, direction: -1 | 1, threshold: number): GamepadAxisInputBinding => ({
  kind: 'gamepad-axis',
  gamepad,
  axis: axisIndex,
  direction,
  threshold,
});
const pad = (gamepad: number, button: number): GamepadButtonInputBinding => ({ kind: 'gamepad-button', gamepad, button });
const touch = (control: TouchControl): TouchInputBinding => ({ kind: 'touch', control });

export const DEFAULT_INPUT_CONFIGURATION: InputConfiguration = deepFreeze({
  deviceBindingsVersion: 1,
  actions: [
    { name: 'MoveLeft', bindings: [key('KeyA'), key('ArrowLeft'), axis(0, 0, -1, 0.25), touch('left')] },
    { name: 'MoveRight', bindings: [key('KeyD'), key('ArrowRight'), axis(0, 0, 1, 0.25), touch('right')] },
    { name: 'MoveUp', bindings: [key('KeyW'), key('ArrowUp'), axis(0, 1, -1, 0.25), touch('up')] },
    { name: 'MoveDown', bindings: [key('KeyS'), key('ArrowDown'), axis(0, 1, 1, 0.25), touch('down')] },
    { name: 'Jump', bindings: [key('Space'), pad(0, 0), touch('primary')] },
    { name: 'Attack', bindings: [{ kind: 'mouse', button: 0 }, pad(0, 2), touch('secondary')] },
    { name: 'UIUp', bindings: [key('ArrowUp'), axis(0, 1, -1, 0.5)] },
    { name: 'UIDown', bindings: [key('ArrowDown'), axis(0, 1, 1, 0.5)] },
    { name: 'UILeft', bindings: [key('ArrowLeft'), axis(0, 0, -1, 0.5)] },
    { name: 'UIRight', bindings: [key('ArrowRight'), axis(0, 0, 1, 0.5)] },
    { name: 'UISubmit', bindings: [key('Enter'), key('Space'), pad(0, 0)] },
    { name: 'UICancel', bindings: [key('Escape'), pad(0, 1)] },
  ],
  touchControls: jsonCopy(DEFAULT_TOUCH_CONTROLS),
});

// A plain JSON copy; the shared defaults must not alias each other.
function jsonCopy<T>(value: T): T {
  return JSON.parse(JSON.stringify(value)) as T;
}
