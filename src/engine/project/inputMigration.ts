// Completion of the touch layout and the one-time re-adding of default device bindings.
import type {
  InputActionDefinition,
  InputBinding,
  InputConfiguration,
  TouchButtonSettings,
  TouchControlsSettings,
} from '../../shared/types';
import { DEFAULT_INPUT_CONFIGURATION, DEFAULT_TOUCH_CONTROLS } from '../../shared/types';
import { cloneValue, isRecord, overlay, type PlainRecord } from '../../shared/utils';

const FALLBACK_BUTTON = { enabled: true, x: 40, y: 50, radius: 28, opacity: 0.72 } as const;

/** Fixed button fields of the older touch layout, in the order they become buttons. */
const LEGACY_BUTTONS = [
  { field: 'primaryButton', id: 'primary', label: 'A' },
  { field: 'secondaryButton', id: 'secondary', label: 'B' },
  { field: 'tertiaryButton', id: 'tertiary', label: 'C' },
] as const;

/** "A", "B", ... "Z", then "AA", "AB", ... by zero-based position. */
function letterLabel(index: number): string {
  let label = '';
  let n = index + 1;
  while (n > 0) {
    const rest = (n - 1) % 26;
    label = String.fromCharCode(65 + rest) + label;
    n = Math.floor((n - 1) / 26);
  }
  return label;
}

const presentText = (value: unknown): value is string => typeof value === 'string' && value !== '';

function completeButton(stored: PlainRecord, id: string, label: string): TouchButtonSettings {
  const button = overlay({ id, label, ...FALLBACK_BUTTON }, stored) as TouchButtonSettings;
  button.id = presentText(stored.id) ? stored.id : id;
  button.label = presentText(stored.label) ? stored.label : label;
  return button;
}

function buttonsOf(raw: PlainRecord): TouchButtonSettings[] {
  if (Array.isArray(raw.buttons)) {
    return raw.buttons.map((entry, index) =>
      completeButton(isRecord(entry) ? entry : {}, `button_${index + 1}`, letterLabel(index)),
    );
  }
  const legacy = LEGACY_BUTTONS.filter(({ field }) => raw[field] !== undefined);
  if (legacy.length === 0) return cloneValue(DEFAULT_TOUCH_CONTROLS.buttons);
  return legacy.map(({ field, id, label }) => {
    const stored = raw[field];
    return { ...completeButton(isRecord(stored) ? stored : {}, id, label), id };
  });
}

export function normalizeTouchControls(raw: unknown): TouchControlsSettings {
  // Only a record carries a layout; anything else counts as nothing stored.
  if (!isRecord(raw)) return cloneValue(DEFAULT_TOUCH_CONTROLS);
  return {
    enabled: raw.enabled === undefined ? true : (raw.enabled as boolean),
    stick: overlay(cloneValue(DEFAULT_TOUCH_CONTROLS.stick), isRecord(raw.stick) ? raw.stick : {}),
    buttons: buttonsOf(raw),
  };
}

const RESTORED_KINDS: ReadonlySet<InputBinding['kind']> = new Set(['gamepad-button', 'gamepad-axis', 'touch']);

function sameBinding(a: unknown, b: InputBinding): boolean {
  if (!isRecord(a)) return false;
  const expected = b as unknown as PlainRecord;
  const keys = Object.keys(expected);
  return Object.keys(a).length === keys.length && keys.every((key) => a[key] === expected[key]);
}

/**
 * The input map with its touch layout completed and, until `deviceBindingsVersion` is 1, the default
 * gamepad and touch bindings re-added to existing actions and missing default actions appended.
 * The argument is not changed.
 */
export function withDefaultDeviceBindings(input: InputConfiguration): InputConfiguration {
  const touchControls = normalizeTouchControls(input.touchControls);
  if (input.deviceBindingsVersion === 1) return { ...input, touchControls };

  const actions: InputActionDefinition[] = (Array.isArray(input.actions) ? input.actions : []).map((action) =>
    isRecord(action) ? { ...action, bindings: Array.isArray(action.bindings) ? [...action.bindings] : [] } : action,
  );
  for (const defaults of DEFAULT_INPUT_CONFIGURATION.actions) {
    const existing = actions.find((action) => isRecord(action) && action.name === defaults.name);
    if (!existing) {
      actions.push(cloneValue(defaults));
      continue;
    }
    for (const binding of defaults.bindings) {
      if (!RESTORED_KINDS.has(binding.kind)) continue;
      if (!existing.bindings.some((present) => sameBinding(present, binding))) existing.bindings.push(cloneValue(binding));
    }
  }
  return { ...input, deviceBindingsVersion: 1, actions, touchControls };
}
