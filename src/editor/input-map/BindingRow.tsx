// One binding of an action: its kind's icon and label, the editors of its fields, "Listen" for
// device kinds and the remove button.
import { Gamepad2, Hand, Keyboard, Mouse, Move, Radio, X } from 'lucide-react';
import type { ReactNode } from 'react';
import type { InputBinding, InputBindingKind, TouchButtonSettings } from '../../shared/types';
import { DraftTextInput, NumberInput } from '../inspector/fields';
import { BINDING_KIND_LABELS } from './inputMapModel';
import { LISTEN_BUTTON_ATTRIBUTE } from './useBindingCapture';

const KIND_ICONS: Record<InputBindingKind, ReactNode> = {
  key: <Keyboard size={12} aria-hidden="true" />,
  mouse: <Mouse size={12} aria-hidden="true" />,
  'gamepad-button': <Gamepad2 size={12} aria-hidden="true" />,
  'gamepad-axis': <Move size={12} aria-hidden="true" />,
  touch: <Hand size={12} aria-hidden="true" />,
};

const STICK_DIRECTIONS = ['left', 'right', 'up', 'down'] as const;

interface BindingRowProps {
  action: string;
  index: number;
  binding: InputBinding;
  buttons: readonly TouchButtonSettings[];
  listening: boolean;
  onChange(binding: InputBinding): void;
  onListen(): void;
  onRemove(): void;
}

function BindingEditors({ action, index, binding, buttons, onChange }: Omit<BindingRowProps, 'listening' | 'onListen' | 'onRemove'>) {
  switch (binding.kind) {
    case 'key':
      return (
        <DraftTextInput
          className="velto-text velto-input-map-code"
          label={`${action} binding ${index + 1}`}
          placeholder="KeyCode"
          value={binding.code}
          onChange={(code) => onChange({ ...binding, code: code.trim() })}
        />
      );
    case 'mouse':
      return <NumberInput label={`${action} mouse button`} prefix="#" integer min={0} value={binding.button} onChange={(button) => onChange({ ...binding, button })} />;
    case 'gamepad-button':
      return (
        <>
          <NumberInput label={`${action} gamepad index`} prefix="P" integer min={0} value={binding.gamepad} onChange={(gamepad) => onChange({ ...binding, gamepad })} />
          <NumberInput label={`${action} gamepad button`} prefix="B" integer min={0} value={binding.button} onChange={(button) => onChange({ ...binding, button })} />
        </>
      );
    case 'gamepad-axis':
      return (
        <>
          <NumberInput label={`${action} gamepad index`} prefix="P" integer min={0} value={binding.gamepad} onChange={(gamepad) => onChange({ ...binding, gamepad })} />
          <NumberInput label={`${action} gamepad axis`} prefix="A" integer min={0} value={binding.axis} onChange={(axis) => onChange({ ...binding, axis })} />
          <select
            className="velto-select velto-input-map-direction"
            aria-label={`${action} axis direction`}
            value={binding.direction}
            onChange={(event) => onChange({ ...binding, direction: Number(event.target.value) < 0 ? -1 : 1 })}
          >
            <option value={-1}>−</option>
            <option value={1}>+</option>
          </select>
          <NumberInput label={`${action} axis threshold`} prefix="T" min={0} max={1} step={0.05} value={binding.threshold} onChange={(threshold) => onChange({ ...binding, threshold })} />
        </>
      );
    case 'touch':
      return (
        <select className="velto-select" aria-label={`${action} touch control`} value={binding.control} onChange={(event) => onChange({ ...binding, control: event.target.value })}>
          {STICK_DIRECTIONS.map((direction) => (
            <option key={direction} value={direction}>
              {direction}
            </option>
          ))}
          {buttons.map((button) => (
            <option key={button.id} value={button.id}>
              {button.label || button.id}
            </option>
          ))}
          {!STICK_DIRECTIONS.includes(binding.control as (typeof STICK_DIRECTIONS)[number]) && !buttons.some((button) => button.id === binding.control) && (
            <option value={binding.control}>{binding.control} (missing)</option>
          )}
        </select>
      );
    default: {
      const unknown: never = binding;
      return unknown;
    }
  }
}

export function BindingRow(props: BindingRowProps) {
  const { action, index, binding, listening, onListen, onRemove } = props;
  return (
    <div className={`velto-input-map-binding${listening ? ' is-listening' : ''}`}>
      <span className="velto-input-map-kind">
        {KIND_ICONS[binding.kind]}
        {BINDING_KIND_LABELS[binding.kind]}
      </span>
      <div className="velto-input-map-editors">
        <BindingEditors {...props} />
      </div>
      {binding.kind !== 'touch' && (
        <button
          type="button"
          {...{ [LISTEN_BUTTON_ATTRIBUTE]: '' }}
          className={`velto-button velto-input-map-listen${listening ? ' velto-button-primary' : ''}`}
          aria-label={`Listen for ${action} binding ${index + 1}`}
          aria-pressed={listening}
          onClick={onListen}
        >
          <Radio size={11} aria-hidden="true" />
          {listening ? 'Press…' : 'Listen'}
        </button>
      )}
      <button type="button" className="velto-button velto-button-ghost velto-icon-button" aria-label={`Remove ${action} binding ${index + 1}`} title={`Remove ${action} binding ${index + 1}`} onClick={onRemove}>
        <X size={12} aria-hidden="true" />
      </button>
    </div>
  );
}
