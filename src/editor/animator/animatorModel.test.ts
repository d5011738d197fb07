import { describe, expect, it } from 'vitest';
import type { AnimatorParameter, EntityData } from '../../shared/types';
import type { AnimatorSnapshot } from '../../runtime/animation/animationTypes';
import { driveStore } from '../store/testing/storeDriver';
import { arrowBetween, conditionFor, draggedPosition, followedAnimator, operatorsFor, screenToGraph, transitionLabel, zoomAt } from './animatorModel';

const parameter = (type: AnimatorParameter['type']): AnimatorParameter => ({ id: `p_${type}`, name: type, type, defaultValue: 0 });

describe('graph geometry and view', () => {
  it('runs arrows from the right edge half-way down to the left edge half-way down', () => {
    expect(arrowBetween({ x: 34, y: 76 }, { x: 220, y: 100 })).toEqual({ start: { x: 162, y: 102 }, end: { x: 220, y: 126 } });
  });

  it.each([
    [{ x: 10, y: 10 }, { x: 30, y: -5 }, 1, { x: 40, y: 5 }],
    [{ x: 10, y: 10 }, { x: -50, y: -50 }, 1, { x: 0, y: 0 }],
    [{ x: 100, y: 100 }, { x: 50, y: 50 }, 2, { x: 125, y: 125 }],
  ])('a node from %o moved %o at zoom %d lands at %o', (start, moved, zoom, landing) => {
    expect(draggedPosition(start, moved, zoom)).toEqual(landing);
  });

  it('zooms about the pointer, keeping the graph point under it, within the zoom limits', () => {
    const view = { zoom: 1, pan: { x: 20, y: 10 } };
    const pointer = { x: 300, y: 200 };
    const zoomed = zoomAt(view, pointer, 2);
    expect(zoomed.zoom).toBe(2);
    expect(screenToGraph(zoomed, pointer)).toEqual(screenToGraph(view, pointer));
    expect(zoomAt({ zoom: 2.4, pan: { x: 0, y: 0 } }, pointer, 2).zoom).toBe(2.5);
    expect(zoomAt({ zoom: 0.3, pan: { x: 0, y: 0 } }, pointer, 0.5).zoom).toBe(0.25);
  });
});

describe('conditions', () => {
  it.each([
    ['trigger', ['set'], 0],
    ['bool', ['equals', 'not-equals'], true],
    ['float', ['greater', 'less', 'greater-or-equal', 'less-or-equal', 'equals', 'not-equals'], 0],
    ['integer', ['greater', 'less', 'greater-or-equal', 'less-or-equal', 'equals', 'not-equals'], 0],
  ] as const)('a %s parameter offers %o and a new condition starts at %o', (type, operators, value) => {
    expect(operatorsFor(type)).toEqual(operators);
    expect(conditionFor(parameter(type), 'c')).toEqual({ id: 'c', parameterId: `p_${type}`, operator: operators[0], value });
  });
});

describe('graph edits through the store', () => {
  function controllerWithThreeStates() {
    const { store } = driveStore();
    const id = store.getState().createAnimatorController();
    const [first] = store.getState().project.animatorControllers.find((entry) => entry.id === id)!.states;
    const second = store.getState().addAnimatorState(id)!;
    const third = store.getState().addAnimatorState(id)!;
    const controller = () => store.getState().project.animatorControllers.find((entry) => entry.id === id)!;
    return { store, id, first: first.id, second, third, controller };
  }

  it('connects states, from a state and from any state, and refuses an unknown target', () => {
    const { store, id, first, second, third, controller } = controllerWithThreeStates();
    const a = store.getState().addAnimatorTransition(id, first, second);
    const b = store.getState().addAnimatorTransition(id, null, third);
    expect(store.getState().addAnimatorTransition(id, first, 'nowhere')).toBeNull();
    expect(controller().transitions.map((t) => [t.id, t.fromStateId, t.toStateId])).toEqual([
      [a, first, second],
      [b, null, third],
    ]);
    expect(controller().transitions.map((t) => transitionLabel(controller(), t.fromStateId, t.toStateId))).toEqual(['New State → State 2', 'Any State → State 3']);
  });

  it('deleting the default state removes every transition touching it and hands the default on; one undo restores all', () => {
    const { store, id, first, second, third, controller } = controllerWithThreeStates();
    store.getState().addAnimatorTransition(id, first, second);
    store.getState().addAnimatorTransition(id, third, first);
    const kept = store.getState().addAnimatorTransition(id, second, third);
    store.getState().removeAnimatorState(id, first);
    expect(controller().states.map((state) => state.id)).toEqual([second, third]);
    expect(controller().transitions.map((t) => t.id)).toEqual([kept]);
    expect(controller().defaultStateId).toBe(second);
    store.getState().undo();
    expect(controller().transitions).toHaveLength(3);
    expect(controller().defaultStateId).toBe(first);
  });

  it('a node drag is one undo step', () => {
    const { store, id, second, controller } = controllerWithThreeStates();
    const start = controller().states[1].position;
    store.getState().beginHistoryTransaction();
    for (const dx of [5, 10, 40]) store.getState().updateAnimatorState(id, second, { position: draggedPosition(start, { x: dx, y: dx }) });
    store.getState().endHistoryTransaction();
    expect(controller().states[1].position).toEqual({ x: start.x + 40, y: start.y + 40 });
    store.getState().undo();
    expect(controller().states[1].position).toEqual(start);
  });
});

describe('the followed animator', () => {
  const animated = (id: string, controllerId: string): EntityData => ({ id, name: id, components: [{ type: 'Animator', controllerId }] }) as unknown as EntityData;
  const snapshot = (state: string) => ({ currentStateId: state }) as AnimatorSnapshot;
  const entities = [animated('a', 'c1'), animated('b', 'c1'), animated('x', 'c2'), animated('d', 'c1')];

  it.each([
    ['the first selected user with a snapshot', ['d'], { a: snapshot('s1'), d: snapshot('s2') }, 'd'],
    ['else the first user with a snapshot', ['x'], { b: snapshot('s1'), d: snapshot('s2') }, 'b'],
    ['a selected entity of another controller is passed over', ['x'], { x: snapshot('s9'), d: snapshot('s2') }, 'd'],
    ['nothing while no user runs', [], { x: snapshot('s9') }, null],
  ])('%s', (_, selected, debug, entityId) => {
    expect(followedAnimator(entities, 'c1', selected, debug)?.entityId ?? null).toBe(entityId);
  });
});
