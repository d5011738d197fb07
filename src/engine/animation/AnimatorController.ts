// New records of animator state machines. New states fill rows of three in the
// graph editor, so a freshly built controller reads left to right.
import type { AnimationState, AnimatorController, AnimatorParameter, AnimatorParameterType, AnimatorTransition } from '../../shared/types';
import { createId } from '../../shared/utils';

export function createAnimationState(name: string, clipId: string | null = null, index = 0): AnimationState {
  return {
    id: createId('animation_state'),
    name,
    clipId,
    speed: 1,
    position: { x: 220 + (index % 3) * 180, y: 100 + Math.floor(index / 3) * 120 },
  };
}

export function createAnimatorParameter(name: string, type: AnimatorParameterType = 'bool'): AnimatorParameter {
  return { id: createId('animator_parameter'), name, type, defaultValue: type === 'bool' || type === 'trigger' ? false : 0 };
}

export function createAnimatorTransition(fromStateId: string | null, toStateId: string): AnimatorTransition {
  return {
    id: createId('animator_transition'),
    fromStateId,
    toStateId,
    hasExitTime: false,
    exitTime: 1,
    duration: 0,
    conditions: [],
  };
}

export function createAnimatorController(name = 'Animator Controller', clipId: string | null = null): AnimatorController {
  const state = createAnimationState(clipId !== null ? 'Default' : 'New State', clipId, 0);
  return {
    id: createId('animator_controller'),
    name,
    defaultStateId: state.id,
    parameters: [],
    states: [state],
    transitions: [],
  };
}
