// The animator editor of the Animation tab: the controller and its parameters on the left, the
// graph with its toolbar and transition list in the middle, the selection's settings on the right,
// and while playing the running animator's current state.
import { ArrowRight, Plus, Trash2 } from 'lucide-react';
import { useEffect, useState } from 'react';
import type { AnimatorController, AnimatorParameter, AnimatorParameterType } from '../../shared/types';
import { NumberInput, TextField } from '../inspector/fields';
import type { EditorStore } from '../store';
import { Button } from '../ui';
import { stateOptions } from './stateOptions';
import { asInteger, defaultForType, followedAnimator, transitionLabel } from './animatorModel';
import { AnimatorGraph, type GraphSelection } from './AnimatorGraph';
import { AnimatorInspector } from './AnimatorInspector';
import './animator.css';

const PARAMETER_TYPES: ReadonlyArray<{ value: AnimatorParameterType; label: string }> = [
  { value: 'bool', label: 'Bool' },
  { value: 'float', label: 'Float' },
  { value: 'integer', label: 'Integer' },
  { value: 'trigger', label: 'Trigger' },
];

function ParameterRow({ store, controllerId, parameter }: { store: EditorStore; controllerId: string; parameter: AnimatorParameter }) {
  const actions = store.getState;
  const update = (change: Partial<AnimatorParameter>) => actions().updateAnimatorParameter(controllerId, parameter.id, change);
  return (
    <li className="velto-animator-parameter">
      <input
        className="velto-text"
        aria-label="Parameter name"
        defaultValue={parameter.name}
        key={parameter.name}
        onBlur={(event) => event.target.value.trim() && event.target.value !== parameter.name && update({ name: event.target.value.trim() })}
        onKeyDown={(event) => event.key === 'Enter' && event.currentTarget.blur()}
      />
      <select
        className="velto-select"
        aria-label="Parameter type"
        value={parameter.type}
        onChange={(event) => {
          const type = event.target.value as AnimatorParameterType;
          update({ type, defaultValue: defaultForType(type) });
        }}
      >
        {PARAMETER_TYPES.map((entry) => (
          <option key={entry.value} value={entry.value}>
            {entry.label}
          </option>
        ))}
      </select>
      <span className="velto-animator-parameter-default">
        {parameter.type === 'bool' ? (
          <input type="checkbox" aria-label="Parameter default" checked={parameter.defaultValue === true} onChange={(event) => update({ defaultValue: event.target.checked })} />
        ) : parameter.type === 'trigger' ? (
          <span className="velto-muted">—</span>
        ) : (
          <NumberInput
            label="Parameter default"
            step={parameter.type === 'integer' ? 1 : 0.1}
            value={typeof parameter.defaultValue === 'number' ? parameter.defaultValue : 0}
            onChange={(value) => update({ defaultValue: parameter.type === 'integer' ? asInteger(value) : value })}
          />
        )}
      </span>
      <Button variant="ghost" icon={<Trash2 size={12} />} aria-label="Remove parameter" title="Remove parameter" onClick={() => actions().removeAnimatorParameter(controllerId, parameter.id)} />
    </li>
  );
}

function ControllerColumn({ store, controller }: { store: EditorStore; controller: AnimatorController }) {
  const controllers = store((state) => state.project.animatorControllers);
  const actions = store.getState;
  return (
    <aside className="velto-animator-column" aria-label="Animator Controller">
      <header>
        <h3>Animator Controller</h3>
        <span className="velto-muted">{controller.name}</span>
      </header>
      <label className="velto-animator-controller-choice">
        <span className="velto-field-label">Controller</span>
        <select className="velto-select" aria-label="Controller" value={controller.id} onChange={(event) => actions().setActiveAnimatorController(event.target.value || null)}>
          <option value="">← Animation Clips</option>
          {controllers.map((entry) => (
            <option key={entry.id} value={entry.id}>
              {entry.name}
            </option>
          ))}
        </select>
      </label>
      <TextField label="Controller name" value={controller.name} onChange={(name) => name.trim() && actions().updateAnimatorController(controller.id, { name: name.trim() })} />
      <div className="velto-animator-subhead">
        <span>Parameters</span>
        <Button variant="ghost" icon={<Plus size={12} />} aria-label="Add parameter" title="Add parameter" onClick={() => actions().addAnimatorParameter(controller.id)} />
      </div>
      {controller.parameters.length === 0 ? (
        <p className="velto-hint">No parameters. Add Bool, Float, Integer, or Trigger values for transitions.</p>
      ) : (
        <ul className="velto-animator-parameters">
          {controller.parameters.map((parameter) => (
            <ParameterRow key={parameter.id} store={store} controllerId={controller.id} parameter={parameter} />
          ))}
        </ul>
      )}
    </aside>
  );
}

export default function AnimatorEditor({ store, controllerId }: { store: EditorStore; controllerId: string }) {
  const controller = store((state) => state.project.animatorControllers.find((entry) => entry.id === controllerId));
  const clips = store((state) => state.project.animations);
  const playMode = store((state) => state.playMode);
  const debug = store((state) => state.animatorDebug);
  const selectedIds = store((state) => state.selectedIds);
  const entities = store((state) => state.activeScene().entities);
  const actions = store.getState;
  const [selection, setSelection] = useState<GraphSelection>(null);
  const [newStateClip, setNewStateClip] = useState('');
  const [source, setSource] = useState<string | null>(null);
  const [target, setTarget] = useState<string | null>(null);

  // Opening a controller selects its default state, else its first.
  useEffect(() => {
    const opened = store.getState().project.animatorControllers.find((entry) => entry.id === controllerId);
    const first = opened?.defaultStateId ?? opened?.states[0]?.id;
    setSelection(first ? { kind: 'state', id: first } : null);
  }, [controllerId, store]);

  if (!controller) return null;
  const states = controller.states;
  const sourceId = source === '' ? null : (states.find((state) => state.id === source)?.id ?? (source === null ? (states[0]?.id ?? null) : null));
  const targetId = states.find((state) => state.id === target)?.id ?? states[1]?.id ?? states[0]?.id ?? null;
  const running = playMode !== 'editing' ? followedAnimator(entities, controller.id, selectedIds, debug) : null;
  const live = running ? { currentStateId: running.snapshot.currentStateId, activeTransitionId: running.snapshot.activeTransitionId } : null;

  return (
    <div className="velto-animator">
      <ControllerColumn store={store} controller={controller} />
      <section className="velto-animator-main" aria-label="Animator graph editor">
        <header className="velto-anim-toolbar">
          <select className="velto-select" aria-label="New state clip" value={newStateClip} onChange={(event) => setNewStateClip(event.target.value)}>
            <option value="">Empty state</option>
            {clips.map((clip) => (
              <option key={clip.id} value={clip.id}>
                {clip.name}
              </option>
            ))}
          </select>
          <Button
            icon={<Plus size={12} />}
            onClick={() => {
              const id = actions().addAnimatorState(controller.id, newStateClip || null);
              if (id) setSelection({ kind: 'state', id });
            }}
          >
            Add State
          </Button>
          <span className="velto-anim-toolbar-gap" />
          <select className="velto-select" aria-label="Transition source" value={sourceId ?? ''} onChange={(event) => setSource(event.target.value)}>
            <option value="">Any State</option>
            {stateOptions(states)}
          </select>
          <ArrowRight size={13} aria-hidden="true" />
          <select className="velto-select" aria-label="Transition target" value={targetId ?? ''} onChange={(event) => setTarget(event.target.value)}>
            {stateOptions(states)}
          </select>
          <Button
            disabled={!targetId || sourceId === targetId}
            onClick={() => {
              if (!targetId) return;
              const id = actions().addAnimatorTransition(controller.id, sourceId, targetId);
              if (id) setSelection({ kind: 'transition', id });
            }}
          >
            Add Transition
          </Button>
          {playMode !== 'editing' && (
            <output className="velto-animator-live" aria-label="Current state">
              {running ? (states.find((state) => state.id === running.snapshot.currentStateId)?.name ?? running.snapshot.currentState ?? '—') : 'Waiting for Animator'}
            </output>
          )}
        </header>
        <AnimatorGraph store={store} controller={controller} clips={clips} selection={selection} live={live} onSelect={setSelection} />
        <footer className="velto-animator-transitions">
          <span className="velto-animator-subhead">Transitions</span>
          {controller.transitions.map((transition) => (
            <button
              key={transition.id}
              type="button"
              className={`velto-animator-transition${selection?.kind === 'transition' && selection.id === transition.id ? ' is-selected' : ''}`}
              onClick={() => setSelection({ kind: 'transition', id: transition.id })}
            >
              {transitionLabel(controller, transition.fromStateId, transition.toStateId)}
              <span className="velto-muted">{transition.conditions.length} conditions</span>
            </button>
          ))}
        </footer>
      </section>
      <AnimatorInspector store={store} controller={controller} clips={clips} selection={selection} onSelect={setSelection} />
    </div>
  );
}
