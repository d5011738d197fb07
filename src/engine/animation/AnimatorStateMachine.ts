// The rules of animator state machines that do not depend on a running game: parameter lookup,
// condition tests and the choice of a transition.
import type {
  AnimationState,
  AnimatorController,
  AnimatorParameter,
  AnimatorParameterType,
  AnimatorTransition,
  AnimatorTransitionCondition,
} from '../../shared/types';

export type AnimatorValue = boolean | number;

/** Current parameter values by id, and the ids of armed triggers. */
export interface AnimatorParameterValues {
  values: Map<string, AnimatorValue>;
  triggers: Set<string>;
}

const MIN_CLIP_DURATION = 0.0001;

/** A parameter of the given type whose id or name is `idOrName`. */
export function findAnimatorParameter(
  controller: AnimatorController | undefined,
  idOrName: string,
  type: AnimatorParameterType,
): AnimatorParameter | undefined {
  if (!controller) return undefined;
  return (
    controller.parameters.find((parameter) => parameter.type === type && parameter.id === idOrName) ??
    controller.parameters.find((parameter) => parameter.type === type && parameter.name === idOrName)
  );
}

export function findAnimatorState(controller: AnimatorController | undefined, idOrName: string): AnimationState | undefined {
  if (!controller) return undefined;
  return controller.states.find((state) => state.id === idOrName) ?? controller.states.find((state) => state.name === idOrName);
}

/** The state a controller starts in: its default state, else its first. */
export function startingAnimatorState(controller: AnimatorController | undefined): AnimationState | undefined {
  if (!controller) return undefined;
  return controller.states.find((state) => state.id === controller.defaultStateId) ?? controller.states[0];
}

export function initialParameterValues(controller: AnimatorController | undefined): AnimatorParameterValues {
  const values = new Map<string, AnimatorValue>();
  for (const parameter of controller?.parameters ?? []) values.set(parameter.id, parameter.defaultValue);
  return { values, triggers: new Set() };
}

function asNumber(value: AnimatorValue): number {
  return typeof value === 'number' ? value : value ? 1 : 0;
}

export function animatorConditionPasses(
  controller: AnimatorController,
  condition: AnimatorTransitionCondition,
  parameters: AnimatorParameterValues,
): boolean {
  const parameter = controller.parameters.find((candidate) => candidate.id === condition.parameterId);
  if (!parameter) return false;
  if (parameter.type === 'trigger') return parameters.triggers.has(parameter.id);
  const value = parameters.values.get(parameter.id) ?? parameter.defaultValue;
  const expected = condition.value;
  switch (condition.operator) {
    case 'equals':
      return value === expected;
    case 'not-equals':
      return value !== expected;
    case 'greater':
      return asNumber(value) > asNumber(expected);
    case 'less':
      return asNumber(value) < asNumber(expected);
    case 'greater-or-equal':
      return asNumber(value) >= asNumber(expected);
    case 'less-or-equal':
      return asNumber(value) <= asNumber(expected);
    case 'set':
      return value === true || (typeof value === 'number' && value !== 0);
  }
}

/**
 * The first transition out of the current state (or from Any State) whose exit time has come and
 * whose conditions all pass. `stateTime` is the unwrapped playback time, so an exit time of 1
 * on a looping clip means "after the first full loop".
 */
export function chooseAnimatorTransition(
  controller: AnimatorController,
  currentStateId: string | null,
  stateTime: number,
  clipDuration: number | null,
  parameters: AnimatorParameterValues,
): AnimatorTransition | undefined {
  const normalized = clipDuration === null ? 1 : stateTime / Math.max(MIN_CLIP_DURATION, clipDuration);
  for (const transition of controller.transitions) {
    if (transition.fromStateId !== null && transition.fromStateId !== currentStateId) continue;
    if (transition.hasExitTime && normalized < transition.exitTime) continue;
    if (transition.conditions.every((condition) => animatorConditionPasses(controller, condition, parameters))) return transition;
  }
  return undefined;
}

/** Disarms the triggers that a transition's conditions consumed. */
export function consumeTransitionTriggers(
  controller: AnimatorController,
  transition: AnimatorTransition,
  parameters: AnimatorParameterValues,
): void {
  for (const condition of transition.conditions) {
    const parameter = controller.parameters.find((candidate) => candidate.id === condition.parameterId);
    if (parameter?.type === 'trigger') parameters.triggers.delete(parameter.id);
  }
}
