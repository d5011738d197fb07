// The animator editor's rules apart from React: where the graph draws nodes and arrows, the view's
// zoom and pan, node drags, the operators each parameter type offers, new conditions and which
// running animator the debug view follows.
import type { AnimatorConditionOperator, AnimatorController, AnimatorParameter, AnimatorParameterType, AnimatorTransitionCondition, EntityData, Vector2 } from '../../shared/types';
import type { AnimatorSnapshot } from '../../runtime/animation/animationTypes';
import { createId } from '../../shared/utils';

export const ENTRY_NODE: Vector2 = { x: 34, y: 76 };
export const ANY_STATE_NODE: Vector2 = { x: 34, y: 176 };
export const NODE_WIDTH = 128;
export const NODE_HEIGHT = 52;
export const MIN_ZOOM = 0.25;
export const MAX_ZOOM = 2.5;

/** An arrow leaves the source's right edge half-way down and ends at the target's left edge. */
export function arrowBetween(from: Vector2, to: Vector2): { start: Vector2; end: Vector2 } {
  return { start: { x: from.x + NODE_WIDTH, y: from.y + NODE_HEIGHT / 2 }, end: { x: to.x, y: to.y + NODE_HEIGHT / 2 } };
}

/** A node's position after a drag: its start plus the pointer's movement in graph units, never negative. */
export function draggedPosition(start: Vector2, moved: Vector2, zoom = 1): Vector2 {
  return { x: Math.max(0, start.x + moved.x / zoom), y: Math.max(0, start.y + moved.y / zoom) };
}

export interface GraphView {
  zoom: number;
  pan: Vector2;
}

/** The view after a wheel step at a screen point: the graph point under the pointer stays put. */
export function zoomAt(view: GraphView, screen: Vector2, factor: number): GraphView {
  const zoom = Math.min(MAX_ZOOM, Math.max(MIN_ZOOM, view.zoom * factor));
  const graph = screenToGraph(view, screen);
  return { zoom, pan: { x: screen.x - graph.x * zoom, y: screen.y - graph.y * zoom } };
}

export function screenToGraph(view: GraphView, screen: Vector2): Vector2 {
  return { x: (screen.x - view.pan.x) / view.zoom, y: (screen.y - view.pan.y) / view.zoom };
}

export const OPERATOR_LABELS: Record<AnimatorConditionOperator, string> = {
  set: 'Is Set',
  equals: 'Equals',
  'not-equals': 'Not Equals',
  greater: '>',
  less: '<',
  'greater-or-equal': '>=',
  'less-or-equal': '<=',
};

/** The operators offered for a parameter type (a missing parameter offers the numeric ones); the first is the default. */
export function operatorsFor(type: AnimatorParameterType | undefined): AnimatorConditionOperator[] {
  if (type === 'trigger') return ['set'];
  if (type === 'bool') return ['equals', 'not-equals'];
  return ['greater', 'less', 'greater-or-equal', 'less-or-equal', 'equals', 'not-equals'];
}

/** A condition on the parameter with its type's first operator; true for a bool, else 0. */
export function conditionFor(parameter: AnimatorParameter, id: string = createId('animator_condition')): AnimatorTransitionCondition {
  return { id, parameterId: parameter.id, operator: operatorsFor(parameter.type)[0], value: parameter.type === 'bool' ? true : 0 };
}

/** A parameter's default after its type changes: false for bool and trigger, else 0. */
export function defaultForType(type: AnimatorParameterType): boolean | number {
  return type === 'bool' || type === 'trigger' ? false : 0;
}

/** A number typed for an integer parameter or condition, truncated towards zero. */
export const asInteger = (value: number) => Math.trunc(value);

/**
 * The running animator the debug view follows: among the active scene's entities whose animator
 * uses the controller, the first selected one with a snapshot, else the first one with one.
 */
export function followedAnimator(
  entities: readonly EntityData[],
  controllerId: string,
  selectedIds: readonly string[],
  debug: Readonly<Record<string, AnimatorSnapshot>>,
): { entityId: string; snapshot: AnimatorSnapshot } | null {
  const users = entities.filter((entity) => entity.components.some((component) => component.type === 'Animator' && component.controllerId === controllerId) && debug[entity.id]);
  const chosen = users.find((entity) => selectedIds.includes(entity.id)) ?? users[0];
  return chosen ? { entityId: chosen.id, snapshot: debug[chosen.id] } : null;
}

/** "<source or Any State> → <target>". */
export function transitionLabel(controller: AnimatorController, fromStateId: string | null, toStateId: string): string {
  const name = (id: string | null) => (id === null ? 'Any State' : (controller.states.find((state) => state.id === id)?.name ?? 'Missing state'));
  return `${name(fromStateId)} → ${name(toStateId)}`;
}
