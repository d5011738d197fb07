// "Mobile Controls": the on-screen stick or d-pad and the action buttons, edited field by field;
// the layout can also be dragged over the scene view while editing.
import { Plus, Trash2 } from 'lucide-react';
import type { TouchButtonSettings, TouchControlsSettings, TouchStickSettings } from '../../shared/types';
import { CheckField, FieldRow, NumberInput, TextField } from '../inspector/fields';
import { useEditorStore, type EditorStore } from '../store';
import { Button } from '../ui';
import { editStick, nextTouchButton, shownTouchControls } from './inputMapModel';

function StickGroup({ stick, onChange }: { stick: TouchStickSettings; onChange(stick: TouchStickSettings): void }) {
  const dpad = stick.mode === 'dpad';
  const set = (update: Partial<TouchStickSettings>) => onChange(editStick(stick, update));
  return (
    <fieldset className="velto-input-map-group">
      <legend>
        <CheckField label={dpad ? 'Dpad' : 'Analog Stick'} checked={stick.enabled} onChange={(enabled) => set({ enabled })} />
      </legend>
      <FieldRow label="Stick mode">
        <select className="velto-select" aria-label="Stick mode" value={stick.mode} onChange={(event) => set({ mode: event.target.value === 'dpad' ? 'dpad' : 'analog' })}>
          <option value="analog">Analog</option>
          <option value="dpad">Dpad</option>
        </select>
      </FieldRow>
      <FieldRow label="Position">
        <NumberInput label="X%" prefix="X" min={0} max={100} value={stick.x} onChange={(x) => set({ x })} />
        <NumberInput label="Y%" prefix="Y" min={0} max={100} value={stick.y} onChange={(y) => set({ y })} />
      </FieldRow>
      <FieldRow label={dpad ? 'Arm length' : 'Radius'}>
        <NumberInput label={dpad ? 'Arm length' : 'Radius'} min={20} value={stick.radius} onChange={(radius) => set({ radius })} />
      </FieldRow>
      <FieldRow label={dpad ? 'Button size' : 'Knob'}>
        <NumberInput label={dpad ? 'Button size' : 'Knob'} min={8} value={stick.knobRadius} onChange={(knobRadius) => set({ knobRadius })} />
      </FieldRow>
      {!dpad && (
        <>
          <FieldRow label="Dead zone">
            <NumberInput label="Dead zone" min={0} value={stick.deadZone} onChange={(deadZone) => set({ deadZone })} />
          </FieldRow>
          <FieldRow label="Catch %">
            <NumberInput label="Catch %" min={10} max={100} value={stick.regionSplit} onChange={(regionSplit) => set({ regionSplit })} />
          </FieldRow>
        </>
      )}
      <FieldRow label="Opacity">
        <NumberInput label="Stick opacity" min={0} max={1} step={0.05} value={stick.opacity} onChange={(opacity) => set({ opacity })} />
      </FieldRow>
    </fieldset>
  );
}

function ButtonGroup({ button, onChange, onRemove }: { button: TouchButtonSettings; onChange(update: Partial<TouchButtonSettings>): void; onRemove(): void }) {
  const name = button.label || button.id;
  return (
    <fieldset className="velto-input-map-group">
      <legend>
        <CheckField label={name} checked={button.enabled} onChange={(enabled) => onChange({ enabled })} />
        <Button variant="ghost" icon={<Trash2 size={12} />} aria-label={`Remove ${button.id} button`} title={`Remove ${button.id} button`} onClick={onRemove} />
      </legend>
      <TextField label="Label" value={button.label} onChange={(label) => onChange({ label: label.slice(0, 4) })} />
      <FieldRow label="Position">
        <NumberInput label={`${name} X%`} prefix="X" min={0} max={100} value={button.x} onChange={(x) => onChange({ x })} />
        <NumberInput label={`${name} Y%`} prefix="Y" min={0} max={100} value={button.y} onChange={(y) => onChange({ y })} />
      </FieldRow>
      <FieldRow label="Radius">
        <NumberInput label={`${name} radius`} min={16} value={button.radius} onChange={(radius) => onChange({ radius })} />
      </FieldRow>
      <FieldRow label="Opacity">
        <NumberInput label={`${name} opacity`} min={0} max={1} step={0.05} value={button.opacity} onChange={(opacity) => onChange({ opacity })} />
      </FieldRow>
    </fieldset>
  );
}

export function TouchControlsSection({ store = useEditorStore }: { store?: EditorStore }) {
  const controls: TouchControlsSettings = shownTouchControls(store((state) => state.project.input.touchControls));
  const editingLayout = store((state) => state.editingTouchControlsLayout);
  const preview = store((state) => state.previewTouchControls);
  const playMode = store((state) => state.playMode);
  const actions = store.getState;
  const update = (change: Partial<TouchControlsSettings>) => actions().updateTouchControls(change);
  const setButton = (id: string, change: Partial<TouchButtonSettings>) =>
    update({ buttons: controls.buttons.map((button) => (button.id === id ? { ...button, ...change } : button)) });
  const editing = playMode === 'editing';

  return (
    <section className="velto-input-map-touch" aria-label="Mobile Controls">
      <header className="velto-input-map-heading">
        <h3>Mobile Controls</h3>
        <CheckField label="Enabled" checked={controls.enabled} onChange={(enabled) => update({ enabled })} />
      </header>
      <p className="velto-hint">
        A virtual analog stick and action buttons are shown on touch devices. Read them through a “Touch” binding, or directly with the scripting input’s touch
        stick and <code>Input.touchControl("primary")</code>.
      </p>
      <div className="velto-input-map-touch-tools">
        <Button
          variant={editingLayout ? 'primary' : 'default'}
          disabled={!editing}
          title={editing ? undefined : 'Exit Play Mode to drag controls in the viewport'}
          aria-pressed={editingLayout}
          onClick={() => actions().setEditingTouchControlsLayout(!editingLayout)}
        >
          {editingLayout ? 'Done editing layout' : 'Edit Layout (drag in viewport)'}
        </Button>
        <Button
          aria-pressed={preview}
          title="Shows automatically whenever Play Mode / Live Preview is running — no extra click needed once this is on."
          onClick={() => actions().setPreviewTouchControls(!preview)}
        >
          Live Preview
        </Button>
      </div>
      <div className="velto-input-map-groups">
        <StickGroup stick={controls.stick} onChange={(stick) => update({ stick })} />
        {controls.buttons.map((button) => (
          <ButtonGroup
            key={button.id}
            button={button}
            onChange={(change) => setButton(button.id, change)}
            onRemove={() => update({ buttons: controls.buttons.filter((entry) => entry.id !== button.id) })}
          />
        ))}
      </div>
      <Button icon={<Plus size={12} />} onClick={() => update({ buttons: [...controls.buttons, nextTouchButton(controls.buttons)] })}>
        Add Button
      </Button>
    </section>
  );
}
