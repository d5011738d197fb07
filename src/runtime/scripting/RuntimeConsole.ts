import type { RuntimeLogLevel } from '../runtimeLog';

// The `console` that script modules see: each call becomes a log line of the script.
export class RuntimeConsole {
  readonly #write: (level: RuntimeLogLevel, values: unknown[], stack: string | undefined) => void;

  constructor(write: (level: RuntimeLogLevel, values: unknown[], stack: string | undefined) => void) {
    this.#write = write;
  }

  log(...values: unknown[]): void {
    this.#write('info', values, new Error().stack);
  }

  info(...values: unknown[]): void {
    this.#write('info', values, new Error().stack);
  }

  debug(...values: unknown[]): void {
    this.#write('info', values, new Error().stack);
  }

  warn(...values: unknown[]): void {
    this.#write('warning', values, new Error().stack);
  }

  error(...values: unknown[]): void {
    this.#write('error', values, new Error().stack);
  }
}
