import type { RuntimeLogLevel } from '../runtimeLog';

// Script logging. `Debug` writes to one replaceable sink: by default the platform console; while
// the script host runs a script's code it points the sink at that script, so lines carry the
// script's file and line.

export type DebugSink = (level: RuntimeLogLevel, values: unknown[], stack: string | undefined) => void;

const consoleSink: DebugSink = (level, values) => {
  switch (level) {
    case 'info':
      console.log(...values);
      return;
    case 'warning':
      console.warn(...values);
      return;
    case 'error':
      console.error(...values);
      return;
    default: {
      const unknownLevel: never = level;
      console.log(unknownLevel, ...values);
    }
  }
};

let currentSink: DebugSink = consoleSink;

function callerStack(): string | undefined {
  return new Error().stack;
}

export class Debug {
  static log(...values: unknown[]): void {
    currentSink('info', values, callerStack());
  }

  static warn(...values: unknown[]): void {
    currentSink('warning', values, callerStack());
  }

  static error(...values: unknown[]): void {
    currentSink('error', values, callerStack());
  }
}

// Replaces the sink and returns the one it replaced, for a save-and-restore around a call.
export function swapDebugSink(sink: DebugSink): DebugSink {
  const previous = currentSink;
  currentSink = sink;
  return previous;
}

export function defaultDebugSink(): DebugSink {
  return consoleSink;
}

// Text of logged values: text as it is, anything else as JSON, or its plain string form when it
// cannot be serialised.
export function formatLogValues(values: readonly unknown[]): string {
  return values.map(formatLogValue).join(' ');
}

function formatLogValue(value: unknown): string {
  if (typeof value === 'string') return value;
  // The JSON form of an error is "{}"; its name and message are what a reader needs.
  if (value instanceof Error) return `${value.name}: ${value.message}`;
  try {
    const json = JSON.stringify(value);
    if (json !== undefined) return json;
  } catch {
    // fall through to the plain string form (cycles, BigInt)
  }
  return String(value);
}
