// The animator editor's right column: the selected state's or transition's settings.
import { Plus, Trash2, X } from 'lucide-react';
import type { AnimationClip, AnimatorController, AnimatorParameter, AnimatorTransition, AnimatorTransitionCondition } from '../../shared/types';
import { CheckField, FieldRow, NumberField, NumberInput, TextField } from '../inspector/fields';
import type { EditorStore } from '../store';
import { Button } from '../ui';
import { stateOptions } from './stateOptions';
import { asInteger, conditionFor, OPERATOR_LABELS, operatorsFor } from './animatorModel';
import type { GraphSelection } from './AnimatorGraph';

function ConditionRow({ condition, parameters, onChange, onRemove }: { condition: AnimatorTransitionCondition; parameters: readonly AnimatorParameter[]; onChange(next: AnimatorTransitionCondition): void; onRemove(): void }) {
  const parameter = parameters.find((entry) => entry.id === condition.parameterId);
  const type = parameter?.type;
  return (
    <li className="velto-animator-condition">
      <select
        className="velto-select"
        aria-label="Condition parameter"
        value={condition.parameterId}
        onChange={(event) => {
          const next = parameters.find((entry) => entry.id === event.target.value);
          if (next) onChange(conditionFor(next, condition.id));
        }}
      >
        {!parameter && <option value={condition.parameterId}>(missing)</option>}
        {parameters.map((entry) => (
          <option key={entry.id} value={entry.id}>
            {entry.name}
          </option>
        ))}
      </select>
      <select className="velto-select" aria-label="Condition operator" value={condition.operator} onChange={(event) => onChange({ ...condition, operator: event.target.value as AnimatorTransitionCondition['operator'] })}>
        {operatorsFor(type).map((operator) => (
          <option key={operator} value={operator}>
            {OPERATOR_LABELS[operator]}
          </option>
        ))}
      </select>
      {type === 'bool' ? (
        <select className="velto-select" aria-label="Condition value" value={condition.value === true ? 'true' : 'false'} onChange={(event) => onChange({ ...condition, value: event.target.value === 'true' })}>
          <option value="true">True</option>
          <option value="false">False</option>
        </select>
      ) : type === 'trigger' ? (
        <span className="velto-muted">Set</span>
      ) : (
        <NumberInput
          label="Condition value"
          step={type === 'integer' ? 1 : 0.1}
          value={typeof condition.value === 'number' ? condition.value : 0}
          onChange={(value) => onChange({ ...condition, value: type === 'integer' ? asInteger(value) : value })}
        />
      )}
      <Button variant="ghost" icon={<X size={12} />} aria-label="Remove condition" title="Remove condition" onClick={onRemove} />
    </li>
  );
}

function TransitionFields({ store, controller, transition, onSelect }: { store: EditorStore; controller: AnimatorController; transition: AnimatorTransition; onSelect(selection: GraphSelection): void }) {
  const actions = store.getState;
  const update = (change: Partial<AnimatorTransition>) => actions().updateAnimatorTransition(controller.id, transition.id, change);
  const setConditions = (conditions: AnimatorTransitionCondition[]) => update({ conditions });
  const first = controller.parameters[0];
  return (
    <>
      <h3>Transition</h3>
      <FieldRow label="From">
        <select className="velto-select" aria-label="From" value={transition.fromStateId ?? ''} onChange={(event) => update({ fromStateId: event.target.value || null })}>
          <option value="">Any State</option>
          {stateOptions(controller.states)}
        </select>
      </FieldRow>
      <FieldRow label="To">
        <select className="velto-select" aria-label="To" value={transition.toStateId} onChange={(event) => update({ toStateId: event.target.value })}>
          {stateOptions(controller.states)}
        </select>
      </FieldRow>
      <CheckField label=" Has Exit Time" checked={transition.hasExitTime} onChange={(hasExitTime) => update({ hasExitTime })} />
      {transition.hasExitTime && <NumberField label="Exit Time" min={0} step={0.05} value={transition.exitTime} onChange={(exitTime) => update({ exitTime })} />}
      <NumberField label="Duration" min={0} step={0.05} value={transition.duration} onChange={(duration) => update({ duration })} />
      <div className="velto-animator-subhead">
        <span>Conditions</span>
        <Button icon={<Plus size={12} />} disabled={!first} onClick={() => first && setConditions([...transition.conditions, conditionFor(first)])}>
          Add
        </Button>
      </div>
      <ul className="velto-animator-conditions">
        {transition.conditions.map((condition) => (
          <ConditionRow
            key={condition.id}
            condition={condition}
            parameters={controller.parameters}
            onChange={(next) => setConditions(transition.conditions.map((entry) => (entry.id === condition.id ? next : entry)))}
            onRemove={() => setConditions(transition.conditions.filter((entry) => entry.id !== condition.id))}
          />
        ))}
      </ul>
      <Button
        icon={<Trash2 size={12} />}
        onClick={() => {
          actions().removeAnimatorTransition(controller.id, transition.id);
          onSelect(null);
        }}
      >
        Delete Transition
      </Button>
    </>
  );
}

export function AnimatorInspector({ store, controller, clips, selection, onSelect }: { store: EditorStore; controller: AnimatorController; clips: readonly AnimationClip[]; selection: GraphSelection; onSelect(selection: GraphSelection): void }) {
  const actions = store.getState;
  const state = selection?.kind === 'state' ? controller.states.find((entry) => entry.id === selection.id) : undefined;
  const transition = selection?.kind === 'transition' ? controller.transitions.find((entry) => entry.id === selection.id) : undefined;
  return (
    <aside className="velto-animator-inspector" aria-label="Animator selection">
      {state ? (
        <>
          <h3>State</h3>
          <TextField label="Name" value={state.name} onChange={(name) => actions().updateAnimatorState(controller.id, state.id, { name })} />
          <FieldRow label="Animation">
            <select className="velto-select" aria-label="Animation" value={state.clipId ?? ''} onChange={(event) => actions().updateAnimatorState(controller.id, state.id, { clipId: event.target.value || null })}>
              <option value="">No clip</option>
              {clips.map((clip) => (
                <option key={clip.id} value={clip.id}>
                  {clip.name}
                </option>
              ))}
            </select>
          </FieldRow>
          <NumberField label="Speed" min={0} step={0.1} value={state.speed} onChange={(speed) => actions().updateAnimatorState(controller.id, state.id, { speed })} />
          <CheckField
            label=" Default state"
            checked={controller.defaultStateId === state.id}
            onChange={(checked) => checked && actions().updateAnimatorController(controller.id, { defaultStateId: state.id })}
          />
          <Button
            icon={<Trash2 size={12} />}
            onClick={() => {
              actions().removeAnimatorState(controller.id, state.id);
              const other = controller.states.find((entry) => entry.id !== state.id);
              onSelect(other ? { kind: 'state', id: other.id } : null);
            }}
          >
            Delete State
          </Button>
        </>
      ) : transition ? (
        <TransitionFields store={store} controller={controller} transition={transition} onSelect={onSelect} />
      ) : (
        <p className="velto-muted">Select a state or transition.</p>
      )}
    </aside>
  );
}
