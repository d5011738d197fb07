// The `property` decorator: marks a script field as an inspector property. The inspector itself
// reads the compiler's scan of the source; this run-time record lets code inspect a class too.

import type { PropertyOptions, ScriptPropertyKind } from '../../shared/types/scripting';

export type { PropertyOptions, ScriptPropertyKind };

export interface ScriptPropertyEntry {
  name: string;
  label: string;
  type: ScriptPropertyKind;
  defaultValue: null;
  min?: number;
  max?: number;
  step?: number;
  options?: string[];
}

export const SCRIPT_PROPERTIES_KEY: unique symbol = Symbol.for('velto.script.properties') as never;

type PropertyHolder = { [SCRIPT_PROPERTIES_KEY]?: ScriptPropertyEntry[] };

function record(owner: object, name: string, options: PropertyOptions | undefined): void {
  const holder = owner as PropertyHolder;
  // Own list per class: a subclass starts from its parent's entries without changing them.
  const inherited = holder[SCRIPT_PROPERTIES_KEY] ?? [];
  const entry: ScriptPropertyEntry = {
    name,
    label: options?.label ?? name,
    type: options?.type ?? 'string',
    defaultValue: null,
  };
  if (options?.min !== undefined) entry.min = options.min;
  if (options?.max !== undefined) entry.max = options.max;
  if (options?.step !== undefined) entry.step = options.step;
  if (options?.options !== undefined) entry.options = [...options.options];
  const entries = inherited.filter((existing) => existing.name !== name);
  entries.push(entry);
  Object.defineProperty(owner, SCRIPT_PROPERTIES_KEY, { value: entries, configurable: true, writable: true });
}

type LegacyFieldDecorator = (target: object, propertyKey: string | symbol) => void;

function classOf(target: object): object {
  // Legacy decorators receive the prototype for instance fields and the class for static ones.
  return typeof target === 'function' ? target : (target as { constructor: object }).constructor;
}

function isLegacyTarget(first: unknown, second: unknown): first is object {
  return typeof first === 'object' && first !== null && (typeof second === 'string' || typeof second === 'symbol');
}

export function property(options?: PropertyOptions): LegacyFieldDecorator;
export function property(target: object, propertyKey: string | symbol): void;
export function property(first?: PropertyOptions | object, second?: string | symbol): LegacyFieldDecorator | void {
  // Bare `@property` without a call: the decorator is applied directly.
  if (isLegacyTarget(first, second)) {
    record(classOf(first), String(second), undefined);
    return;
  }
  const options = first as PropertyOptions | undefined;
  return (target: object, propertyKey: string | symbol) => {
    record(classOf(target), String(propertyKey), options);
  };
}

export function scriptPropertiesOf(scriptClass: object): ScriptPropertyEntry[] {
  return [...((scriptClass as PropertyHolder)[SCRIPT_PROPERTIES_KEY] ?? [])];
}
