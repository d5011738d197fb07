// The binding a new entry of the input map starts as, per kind: the fields the author then edits.
import type { InputBinding, InputBindingKind } from '../../shared/types';

export type InputBindingOfKind<K extends InputBindingKind> = Extract<InputBinding, { kind: K }>;

/** A fresh binding of the kind with its starting values (key code empty, buttons and axes 0, touch "primary"). */
export function createInputBinding<K extends InputBindingKind>(kind: K): InputBindingOfKind<K> {
  return makeBinding(kind) as InputBindingOfKind<K>;
}

function makeBinding(kind: InputBindingKind): InputBinding {
  switch (kind) {
    case 'key':
      return { kind, code: '' };
    case 'mouse':
      return { kind, button: 0 };
    case 'gamepad-button':
      return { kind, gamepad: 0, button: 0 };
    case 'gamepad-axis':
      return { kind, gamepad: 0, axis: 0, direction: 1, threshold: 0.25 };
    case 'touch':
      return { kind, control: 'primary' };
    default: {
      const unreachable: never = kind;
      return unreachable;
    }
  }
}
