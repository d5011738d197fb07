// The states of a controller as the options of a choice, in graph order.
import type { AnimationState } from '../../shared/types';

export function stateOptions(states: readonly AnimationState[]) {
  return states.map((state) => (
    <option key={state.id} value={state.id}>
      {state.name}
    </option>
  ));
}
