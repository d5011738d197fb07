// Animator state machines: parameters, states and the transitions between them.
import type { Vector2 } from './components';

export type AnimatorParameterType = 'bool' | 'float' | 'integer' | 'trigger';

export interface AnimatorParameter {
  id: string;
  name: string;
  type: AnimatorParameterType;
  /** Boolean for "bool" and "trigger", number otherwise. */
  defaultValue: boolean | number;
}

export interface AnimationState {
  id: string;
  name: string;
  clipId: string | null;
  speed: number;
  /** The node's place in the graph editor. */
  position: Vector2;
}

export type AnimatorConditionOperator =
  | 'equals'
  | 'not-equals'
  | 'greater'
  | 'less'
  | 'greater-or-equal'
  | 'less-or-equal'
  | 'set';

export interface AnimatorTransitionCondition {
  id: string;
  parameterId: string;
  operator: AnimatorConditionOperator;
  value: boolean | number;
}

export interface AnimatorTransition {
  id: string;
  /** null for a transition from any state. */
  fromStateId: string | null;
  toStateId: string;
  hasExitTime: boolean;
  /** Normalised state time; 1 waits for one full playback. */
  exitTime: number;
  /** Seconds. */
  duration: number;
  conditions: AnimatorTransitionCondition[];
}

export interface AnimatorController {
  id: string;
  name: string;
  defaultStateId: string | null;
  parameters: AnimatorParameter[];
  states: AnimationState[];
  transitions: AnimatorTransition[];
}
