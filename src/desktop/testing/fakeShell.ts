// A stand-in for the shell's invoke and listen primitives: commands answer
// from a table of handlers, every call is recorded, and tests emit host events.
import { HostError } from '../../shared/utils/errors';
import { typedInvoke, type InvokeFn, type ListenFn } from '../shellTransport';
import type { KeyValueStorage } from '../projectPaths';

/** Answers a command; a thrown text stands for the host's error text and rejects as a HostError, as on the real channel. */
export type CommandHandler = (args: Record<string, unknown>) => unknown;

export interface RecordedCall {
  command: string;
  args: Record<string, unknown>;
}

export class FakeShell {
  readonly calls: RecordedCall[] = [];
  private readonly handlers = new Map<string, CommandHandler>();
  private readonly listeners = new Map<string, Set<(payload: unknown) => void>>();

  constructor(handlers: Record<string, CommandHandler> = {}) {
    this.handle('current_project_path', () => null);
    this.handle('desktop_platform', () => 'linux');
    this.handle('shell:set_menu', () => null);
    this.handle('remember_recent_project', () => null);
    for (const [command, handler] of Object.entries(handlers)) this.handle(command, handler);
  }

  handle(command: string, handler: CommandHandler): this {
    this.handlers.set(command, handler);
    return this;
  }

  readonly invoke: InvokeFn = typedInvoke(async (command: string, args: Record<string, unknown> = {}) => {
    this.calls.push({ command, args });
    const handler = this.handlers.get(command);
    if (!handler) throw new HostError(`Unknown command ${command}`);
    // Round-trip through JSON like the real channel does, so shared objects cannot leak.
    let result: unknown;
    try {
      result = await handler(JSON.parse(JSON.stringify(args)) as Record<string, unknown>);
    } catch (reason) {
      throw typeof reason === 'string' ? new HostError(reason) : reason;
    }
    return result === undefined ? null : (JSON.parse(JSON.stringify(result)) as unknown);
  });

  readonly listen: ListenFn = async <T>(event: string, handler: (payload: T) => void) => {
    let set = this.listeners.get(event);
    if (!set) {
      set = new Set();
      this.listeners.set(event, set);
    }
    const entry = handler as (payload: unknown) => void;
    set.add(entry);
    return () => {
      set.delete(entry);
    };
  };

  emit(event: string, payload: unknown): void {
    for (const handler of this.listeners.get(event) ?? []) handler(JSON.parse(JSON.stringify(payload)));
  }

  /** True while at least one handler listens to the event. */
  isListening(event: string): boolean {
    return (this.listeners.get(event)?.size ?? 0) > 0;
  }

  callsOf(command: string): RecordedCall[] {
    return this.calls.filter((call) => call.command === command);
  }
}

export class MemoryStorage implements KeyValueStorage {
  readonly items = new Map<string, string>();

  getItem(key: string): string | null {
    return this.items.get(key) ?? null;
  }

  setItem(key: string, value: string): void {
    this.items.set(key, value);
  }
}

/** Resolves after pending promise callbacks (and their follow-ups) have run. */
export function flushPromises(): Promise<void> {
  return new Promise((resolve) => setTimeout(resolve, 0));
}
