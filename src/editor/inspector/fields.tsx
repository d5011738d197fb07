// The inspector's field editors. Number and text fields keep what is typed as a
// draft and store it on Enter or when focus leaves, so one typed value is one
// history step and a half-typed number never reaches the document.
import { useEffect, useId, useState, type ReactNode } from 'react';
import type { Vector2 } from '../../shared/types';

export function clampNumber(value: number, min?: number, max?: number): number {
  let result = value;
  if (min !== undefined) result = Math.max(min, result);
  if (max !== undefined) result = Math.min(max, result);
  return result;
}

/** The number a draft stands for, or null when it is not one. */
export function parseNumberDraft(draft: string): number | null {
  const text = draft.trim();
  if (!text) return null;
  const value = Number(text);
  return Number.isFinite(value) ? value : null;
}

function formatNumber(value: number): string {
  return Number.isFinite(value) ? String(Math.round(value * 1000) / 1000) : '0';
}

export function FieldRow({ label, children, title }: { label: string; children: ReactNode; title?: string }) {
  return (
    <div className="velto-field" title={title}>
      <span className="velto-field-label">{label}</span>
      <div className="velto-field-control">{children}</div>
    </div>
  );
}

interface NumberInputProps {
  value: number;
  onChange(value: number): void;
  label: string;
  min?: number;
  max?: number;
  step?: number;
  integer?: boolean;
  prefix?: string;
}

export function NumberInput({ value, onChange, label, min, max, step = 1, integer, prefix }: NumberInputProps) {
  const [draft, setDraft] = useState<string | null>(null);
  const commit = () => {
    if (draft === null) return;
    const parsed = parseNumberDraft(draft);
    setDraft(null);
    if (parsed === null) return;
    const next = clampNumber(integer ? Math.round(parsed) : parsed, min, max);
    if (next !== value) onChange(next);
  };
  return (
    <label className="velto-number">
      {prefix && <span className="velto-number-prefix">{prefix}</span>}
      <input
        type="text"
        inputMode="decimal"
        aria-label={label}
        value={draft ?? formatNumber(value)}
        onChange={(event) => setDraft(event.target.value)}
        onBlur={commit}
        onKeyDown={(event) => {
          if (event.key === 'Enter') commit();
          else if (event.key === 'Escape') setDraft(null);
          else if (event.key === 'ArrowUp' || event.key === 'ArrowDown') {
            event.preventDefault();
            const base = parseNumberDraft(draft ?? '') ?? value;
            const next = clampNumber(base + (event.key === 'ArrowUp' ? step : -step), min, max);
            setDraft(null);
            onChange(Math.round(next * 1e6) / 1e6);
          }
        }}
      />
    </label>
  );
}

export function NumberField(props: NumberInputProps & { title?: string }) {
  return (
    <FieldRow label={props.label} title={props.title}>
      <NumberInput {...props} />
    </FieldRow>
  );
}

interface PairProps {
  label: string;
  value: Vector2;
  onChange(value: Vector2): void;
  step?: number;
  min?: number;
  max?: number;
  names?: [string, string];
}

export function VectorField({ label, value, onChange, step, min, max, names = ['X', 'Y'] }: PairProps) {
  return (
    <FieldRow label={label}>
      <NumberInput label={`${label} ${names[0]}`} prefix={names[0]} value={value.x} step={step} min={min} max={max} onChange={(x) => onChange({ x, y: value.y })} />
      <NumberInput label={`${label} ${names[1]}`} prefix={names[1]} value={value.y} step={step} min={min} max={max} onChange={(y) => onChange({ x: value.x, y })} />
    </FieldRow>
  );
}

/** A text input that keeps what is typed as a draft and stores it on Enter or blur; Escape drops it. */
export function DraftTextInput({ label, value, onChange, placeholder, className = 'velto-text' }: { label: string; value: string; onChange(value: string): void; placeholder?: string; className?: string }) {
  const [draft, setDraft] = useState<string | null>(null);
  const commit = () => {
    if (draft !== null && draft !== value) onChange(draft);
    setDraft(null);
  };
  return (
    <input
      type="text"
      className={className}
      aria-label={label}
      placeholder={placeholder}
      value={draft ?? value}
      onChange={(event) => setDraft(event.target.value)}
      onBlur={commit}
      onKeyDown={(event) => {
        if (event.key === 'Enter') commit();
        if (event.key === 'Escape') setDraft(null);
      }}
    />
  );
}

export function TextField({ label, value, onChange, placeholder }: { label: string; value: string; onChange(value: string): void; placeholder?: string }) {
  return (
    <FieldRow label={label}>
      <DraftTextInput label={label} value={value} onChange={onChange} placeholder={placeholder} />
    </FieldRow>
  );
}

export function TextAreaField({ label, value, onChange }: { label: string; value: string; onChange(value: string): void }) {
  const [draft, setDraft] = useState<string | null>(null);
  return (
    <FieldRow label={label}>
      <textarea
        className="velto-text"
        rows={3}
        aria-label={label}
        value={draft ?? value}
        onChange={(event) => setDraft(event.target.value)}
        onBlur={() => {
          if (draft !== null && draft !== value) onChange(draft);
          setDraft(null);
        }}
      />
    </FieldRow>
  );
}

export function CheckField({ label, checked, onChange, title }: { label: string; checked: boolean; onChange(checked: boolean): void; title?: string }) {
  return (
    <label className="velto-check" title={title}>
      <input type="checkbox" checked={checked} onChange={(event) => onChange(event.target.checked)} />
      <span>{label.trim()}</span>
    </label>
  );
}

export interface ChoiceOption<T extends string> {
  value: T;
  label: string;
  group?: string;
}

export function SelectField<T extends string>({ label, value, options, onChange, disabled }: { label: string; value: T; options: ReadonlyArray<ChoiceOption<T>>; onChange(value: T): void; disabled?: boolean }) {
  const groups = new Map<string, Array<ChoiceOption<T>>>();
  const loose: Array<ChoiceOption<T>> = [];
  for (const option of options) {
    if (!option.group) loose.push(option);
    else groups.set(option.group, [...(groups.get(option.group) ?? []), option]);
  }
  return (
    <FieldRow label={label}>
      <select className="velto-select" aria-label={label} value={value} disabled={disabled} onChange={(event) => onChange(event.target.value as T)}>
        {loose.map((option) => (
          <option key={option.value} value={option.value}>
            {option.label}
          </option>
        ))}
        {[...groups].map(([group, entries]) => (
          <optgroup key={group} label={group}>
            {entries.map((option) => (
              <option key={option.value} value={option.value}>
                {option.label}
              </option>
            ))}
          </optgroup>
        ))}
      </select>
    </FieldRow>
  );
}

/** Colours are shown in upper-case hexadecimal and stored as typed (lower case from the picker). */
export function ColorField({ label, value, onChange }: { label: string; value: string; onChange(value: string): void }) {
  const safe = /^#[0-9a-f]{6}$/i.test(value) ? value : '#ffffff';
  const [draft, setDraft] = useState<string | null>(null);
  const id = useId();
  useEffect(() => setDraft(null), [value]);
  const commitText = () => {
    if (draft !== null && /^#[0-9a-f]{6}$/i.test(draft.trim())) onChange(draft.trim().toLowerCase());
    setDraft(null);
  };
  return (
    <FieldRow label={label}>
      <input id={id} type="color" className="velto-color" aria-label={`${label} colour`} value={safe.toLowerCase()} onChange={(event) => onChange(event.target.value)} />
      <input
        type="text"
        className="velto-text velto-color-text"
        aria-label={label}
        value={draft ?? safe.toUpperCase()}
        onChange={(event) => setDraft(event.target.value)}
        onBlur={commitText}
        onKeyDown={(event) => event.key === 'Enter' && commitText()}
      />
    </FieldRow>
  );
}

/** A 0..1 slider shown as a percentage. */
export function SliderField({ label, value, onChange, min = 0, max = 1, step = 0.01 }: { label: string; value: number; onChange(value: number): void; min?: number; max?: number; step?: number }) {
  return (
    <FieldRow label={label}>
      <input type="range" className="velto-slider" aria-label={label} min={min} max={max} step={step} value={value} onChange={(event) => onChange(Number(event.target.value))} />
      <span className="velto-slider-value">{Math.round(value * 100)}%</span>
    </FieldRow>
  );
}

export function Hint({ children }: { children: ReactNode }) {
  return <p className="velto-hint">{children}</p>;
}
