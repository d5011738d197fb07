// The key under which the input manager tracks a binding's device input: two bindings with the
// same key are the same physical input.
import type { InputBinding } from '../../shared/types';

export function inputBindingKey(binding: InputBinding): string {
  switch (binding.kind) {
    case 'key':
      return `key:${binding.code}`;
    case 'mouse':
      return `mouse:${binding.button}`;
    case 'gamepad-button':
      return `gamepad:${binding.gamepad}:button:${binding.button}`;
    case 'gamepad-axis':
      return `gamepad:${binding.gamepad}:axis:${binding.axis}:${binding.direction}`;
    case 'touch':
      return `touch:${binding.control}`;
    default: {
      const unknownBinding: never = binding;
      return String(unknownBinding);
    }
  }
}
