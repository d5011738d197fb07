import { describe, expect, it } from 'vitest';
import type { InputConfiguration } from '../../shared/types';
import { DEFAULT_INPUT_CONFIGURATION, DEFAULT_TOUCH_CONTROLS } from '../../shared/types';
import { cloneValue } from '../../shared/utils';
import { normalizeTouchControls, withDefaultDeviceBindings } from './inputMigration';

describe('normalizeTouchControls', () => {
  it('gives a copy of the defaults when nothing is stored', () => {
    const layout = normalizeTouchControls(undefined);
    expect(layout).toEqual(DEFAULT_TOUCH_CONTROLS);
    layout.buttons[0].label = 'Z';
    expect(DEFAULT_TOUCH_CONTROLS.buttons[0].label).toBe('A');
  });

  it('builds one button from an older layout with only primaryButton', () => {
    const layout = normalizeTouchControls({ primaryButton: { radius: 40 }, stick: { mode: 'dpad' } });
    expect(layout.enabled).toBe(true);
    expect(layout.stick).toEqual({ ...DEFAULT_TOUCH_CONTROLS.stick, mode: 'dpad' });
    expect(layout.buttons).toEqual([{ id: 'primary', label: 'A', enabled: true, x: 40, y: 50, radius: 40, opacity: 0.72 }]);
  });

  it('keeps the older buttons in primary, secondary, tertiary order', () => {
    const layout = normalizeTouchControls({ tertiaryButton: { label: 'X' }, primaryButton: {}, enabled: false });
    expect(layout.enabled).toBe(false);
    expect(layout.buttons.map((button) => [button.id, button.label])).toEqual([
      ['primary', 'A'],
      ['tertiary', 'X'],
    ]);
  });

  it('uses the two default buttons when an older layout names none', () => {
    expect(normalizeTouchControls({ enabled: true }).buttons).toEqual(DEFAULT_TOUCH_CONTROLS.buttons);
  });

  it('names stored buttons without id or label by position', () => {
    const layout = normalizeTouchControls({ buttons: [{ x: 1 }, { id: 'fire' }, {}] });
    expect(layout.buttons.map((button) => [button.id, button.label, button.x])).toEqual([
      ['button_1', 'A', 1],
      ['fire', 'B', 40],
      ['button_3', 'C', 40],
    ]);
  });
});

describe('withDefaultDeviceBindings', () => {
  const jumpWithoutPad: InputConfiguration = {
    actions: [{ name: 'Jump', bindings: [{ kind: 'key', code: 'KeyK' }, { kind: 'touch', control: 'primary' }] }],
  };

  it('before migration: restores gamepad and touch bindings and appends missing actions', () => {
    const input = cloneValue(jumpWithoutPad);
    const result = withDefaultDeviceBindings(input);
    expect(result.deviceBindingsVersion).toBe(1);
    expect(result.actions[0]).toEqual({
      name: 'Jump',
      bindings: [
        { kind: 'key', code: 'KeyK' },
        { kind: 'touch', control: 'primary' },
        { kind: 'gamepad-button', gamepad: 0, button: 0 },
      ],
    });
    expect(result.actions.map((action) => action.name)).toEqual([
      'Jump',
      ...DEFAULT_INPUT_CONFIGURATION.actions.map((action) => action.name).filter((name) => name !== 'Jump'),
    ]);
    expect(input).toEqual(jumpWithoutPad);
  });

  it('never adds key or mouse bindings to an existing action', () => {
    const result = withDefaultDeviceBindings({ actions: [{ name: 'Attack', bindings: [] }] });
    expect(result.actions[0].bindings.map((binding) => binding.kind)).toEqual(['gamepad-button', 'touch']);
  });

  it('after migration: leaves the actions as they are and completes only the touch layout', () => {
    const result = withDefaultDeviceBindings({ ...cloneValue(jumpWithoutPad), deviceBindingsVersion: 1 });
    expect(result.actions).toEqual(jumpWithoutPad.actions);
    expect(result.touchControls).toEqual(DEFAULT_TOUCH_CONTROLS);
  });

  it('migrating twice adds nothing more', () => {
    const once = withDefaultDeviceBindings(cloneValue(jumpWithoutPad));
    expect(withDefaultDeviceBindings({ ...once, deviceBindingsVersion: undefined })).toEqual(once);
  });
});
