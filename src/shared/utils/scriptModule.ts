import { COMPONENT_TYPES } from '../types';

// The shape of an evaluated script module, shared by the script compiler, which judges compiled
// modules, and the runtime's module loader, which evaluates them.

export const ENGINE_MODULE_SPECIFIER = '@engine/runtime';

// The names a compiled module sees, in this order. The last four shadow the desktop shell's
// bridge globals and its channel class, so a game script cannot reach them by plain name; they
// are always undefined.
export const SCRIPT_MODULE_PARAMETERS = [
  'module',
  'exports',
  'require',
  '__filename',
  '__dirname',
  'Script',
  'Input',
  'SceneManager',
  'instantiate',
  'destroy',
  'console',
  'veltoDesktop',
  '__veltoShell',
  'qt',
  'QWebChannel',
] as const;

export type ScriptModuleParameter = (typeof SCRIPT_MODULE_PARAMETERS)[number];

// Members of the engine module that hold the same value for every script instance of a running
// scene: classes, functions and the runtime's shared services. The component tokens (each type's
// name as text) are the same too. The other members (timers, events, scene and physics queries,
// navigation, instantiate and destroy) are made for, and owned by, one instance.
export const ENGINE_MEMBERS_SHARED_BY_INSTANCES: ReadonlySet<string> = new Set([
  'Script',
  'Entity',
  'RuntimeEntity',
  'Collider2D',
  'Debug',
  'property',
  'Input',
  'Time',
  'Save',
  'Dialogue',
  'Audio',
  'LayerMask',
  'Vector2',
  'Math2D',
  'SceneManager',
  ...COMPONENT_TYPES,
]);
