// The "Input Map" tab of the bottom dock: the named actions scripts read, each action's device
// bindings (typed or captured from the keyboard, mouse or a gamepad) and the mobile controls.
import { Plus, Trash2 } from 'lucide-react';
import { useCallback, useState, type FormEvent } from 'react';
import type { InputBinding } from '../../shared/types';
import { useEditorStore, type EditorStore } from '../store';
import { inputActionNameError } from '../store/inputActions';
import { Button } from '../ui';
import { BindingRow } from './BindingRow';
import { ADD_BINDING_BUTTONS, shownTouchControls, type CaptureTarget } from './inputMapModel';
import { TouchControlsSection } from './TouchControlsSection';
import { TouchLayoutOverlay } from './TouchLayoutOverlay';
import { setTouchLayoutOverlay } from '../scene-view/touchLayoutOverlay';
import { useBindingCapture } from './useBindingCapture';
import '../inspector/inspector.css';
import './inputMap.css';

// The scene view shows this panel's layout handles while the touch layout is being edited.
setTouchLayoutOverlay(TouchLayoutOverlay);

function NewActionForm({ store }: { store: EditorStore }) {
  const [name, setName] = useState('');
  const [error, setError] = useState<string | null>(null);
  const submit = (event: FormEvent) => {
    event.preventDefault();
    const message = inputActionNameError(name, store.getState().project.input.actions);
    if (message) return setError(message);
    store.getState().createInputAction(name);
    setName('');
    return undefined;
  };
  return (
    <form className="velto-input-map-new" aria-label="New action" onSubmit={submit}>
      <input
        className="velto-text"
        aria-label="New action"
        placeholder="Dash"
        value={name}
        aria-invalid={error !== null}
        onChange={(event) => {
          setName(event.target.value);
          setError(null);
        }}
      />
      <Button type="submit" icon={<Plus size={12} />} aria-label="Add input action" title="Add input action" />
      {error && (
        <span role="alert" className="velto-input-map-error">
          {error}
        </span>
      )}
    </form>
  );
}

export default function InputMapPanel({ store = useEditorStore }: { store?: EditorStore }) {
  const actionsList = store((state) => state.project.input.actions);
  const buttons = shownTouchControls(store((state) => state.project.input.touchControls)).buttons;
  const actions = store.getState;
  const onCaptured = useCallback((target: CaptureTarget, binding: InputBinding) => actions().updateInputBinding(target.action, target.index, binding), [actions]);
  const capture = useBindingCapture(onCaptured);

  return (
    <div className="velto-input-map">
      <section className="velto-input-map-actions" aria-label="Input Actions">
        <header className="velto-input-map-heading">
          <h3>Input Actions</h3>
          <span className="velto-muted">Runtime scripts read actions instead of device-specific keys.</span>
          <span className="velto-input-map-count">{actionsList.length} actions</span>
        </header>
        <NewActionForm store={store} />
        <ul className="velto-input-map-list">
          {actionsList.map((action) => (
            <li key={action.name} className="velto-input-map-action" aria-label={action.name}>
              <div className="velto-input-map-action-name">
                <strong>{action.name}</strong>
                <Button
                  variant="ghost"
                  icon={<Trash2 size={12} />}
                  aria-label={`Remove ${action.name} action`}
                  title={`Remove ${action.name}`}
                  onClick={() => actions().removeInputAction(action.name)}
                />
              </div>
              <div className="velto-input-map-bindings">
                {action.bindings.map((binding, index) => (
                  <BindingRow
                    // Bindings have no ids; their position is their identity in the stored list.
                    // eslint-disable-next-line react/no-array-index-key
                    key={index}
                    action={action.name}
                    index={index}
                    binding={binding}
                    buttons={buttons}
                    listening={capture.capturing?.action === action.name && capture.capturing.index === index}
                    onChange={(next) => actions().updateInputBinding(action.name, index, next)}
                    onListen={() => binding.kind !== 'touch' && capture.toggle({ action: action.name, index, kind: binding.kind })}
                    onRemove={() => {
                      capture.cancel();
                      actions().removeInputBinding(action.name, index);
                    }}
                  />
                ))}
                <div className="velto-input-map-add" role="group" aria-label={`Add ${action.name} binding`}>
                  {ADD_BINDING_BUTTONS.map((entry) => (
                    <Button key={entry.kind} variant="ghost" icon={<Plus size={11} />} onClick={() => actions().addInputBinding(action.name, entry.kind)}>
                      {entry.label}
                    </Button>
                  ))}
                </div>
              </div>
            </li>
          ))}
        </ul>
      </section>
      <TouchControlsSection store={store} />
    </div>
  );
}
