import { describe, expect, it } from 'vitest';
import type { InputBindingKind } from '../../shared/types';
import {
  DEFAULT_INPUT_CONFIGURATION,
  DEFAULT_TOUCH_CONTROLS,
  createInputBinding,
  normalizeTouchControls,
  withDefaultDeviceBindings,
} from './defaultInput';

describe('default input', () => {
  it('an input map from before device bindings with no actions migrates to exactly the default map', () => {
    expect(withDefaultDeviceBindings({ actions: [] })).toEqual(DEFAULT_INPUT_CONFIGURATION);
    expect(normalizeTouchControls(null)).toEqual(DEFAULT_TOUCH_CONTROLS);
  });

  it.each<[InputBindingKind, object]>([
    ['key', { kind: 'key', code: '' }],
    ['mouse', { kind: 'mouse', button: 0 }],
    ['gamepad-button', { kind: 'gamepad-button', gamepad: 0, button: 0 }],
    ['gamepad-axis', { kind: 'gamepad-axis', gamepad: 0, axis: 0, direction: 1, threshold: 0.25 }],
    ['touch', { kind: 'touch', control: 'primary' }],
  ])('a new %s binding starts as %j', (kind, expected) => {
    const binding = createInputBinding(kind);
    expect(binding).toEqual(expected);
    expect(createInputBinding(kind)).not.toBe(binding);
  });
});
