// The page's two primitives for talking to the desktop shell: `invoke` a named
// command with JSON arguments and `listen` to host events. The shell injects
// `window.__veltoShell.ready`, resolved with its channel object; pages outside
// the shell (a plain browser) have no such object. Every failure is an Error: a
// command the host refused rejects with a HostError carrying the host's text.
import { errorMessage, HostError } from '../shared/utils/errors';
import { AnswerMemory } from './answerMemory';
import { bulkInvokeRemembering, type BulkWorkerPort } from './bulkCall';
import { HOST_LOOPBACK_COMMANDS, type HostCommandName, type HostCommands } from './hostCommands';

type Handler<A extends unknown[]> = (...args: A) => void;

interface HostSignal<A extends unknown[]> {
  connect(handler: Handler<A>): void;
}

/** The channel object the shell publishes as "velto". */
export interface ShellHostObject {
  invoke(id: string, command: string, argsJson: string): void;
  reply: HostSignal<[id: string, ok: boolean, json: string]>;
  event: HostSignal<[name: string, payloadJson: string]>;
}

declare global {
  interface Window {
    __veltoShell?: { ready: Promise<ShellHostObject> };
  }
}

export const SHELL_UNAVAILABLE_MESSAGE = 'The Velto desktop shell is not available';

export type CommandArgs<C extends HostCommandName> = HostCommands[C]['args'];
export type CommandResult<C extends HostCommandName> = HostCommands[C]['result'];
/** The arguments may be left out only when the command requires none. */
type ArgsParameter<C extends HostCommandName> =
  Record<string, never> extends CommandArgs<C> ? [args?: CommandArgs<C>] : [args: CommandArgs<C>];

/** A host command by its declared name, with its declared arguments and result (host/commands.json). */
export type InvokeFn = <C extends HostCommandName>(command: C, ...args: ArgsParameter<C>) => Promise<CommandResult<C>>;
/** The untyped call underneath: any name, any arguments. */
export type RawInvokeFn = (command: string, args?: Record<string, unknown>) => Promise<unknown>;

/** Types a raw call with the manifest's command map; the host checks the arguments again. */
export function typedInvoke(raw: RawInvokeFn): InvokeFn {
  return ((command: string, args?: Record<string, unknown>) => raw(command, args)) as InvokeFn;
}
export type ListenFn = <T>(event: string, handler: (payload: T) => void) => Promise<() => void>;

export interface ShellTransport {
  invoke: InvokeFn;
  listen: ListenFn;
}

/**
 * The loopback channel for the file commands, whose documents would cross the
 * web channel as UTF-16 text several times over: a worker per call carries
 * them as UTF-8 bytes (bulkCall.ts).
 */
export interface BulkOptions {
  makeWorker: () => BulkWorkerPort;
}

const loopbackCommands = new Set<string>(HOST_LOOPBACK_COMMANDS);

function parseJson(text: string): unknown {
  try {
    return JSON.parse(text);
  } catch {
    return text;
  }
}

/** A failure carries the host's text itself (a JSON string, or raw text), never other words. */
function failureReason(json: string): HostError {
  const parsed = parseJson(json);
  return new HostError(typeof parsed === 'string' ? parsed : json);
}

/**
 * Correlates replies with calls by id and fans host events out to listeners.
 * Takes the shell object's promise so tests can hand in a fake channel.
 */
export function createShellTransport(ready: Promise<ShellHostObject>, bulk?: BulkOptions): ShellTransport {
  const pending = new Map<string, { resolve: (value: unknown) => void; reject: (reason: Error) => void }>();
  const listeners = new Map<string, Set<(payload: unknown) => void>>();
  let nextId = 0;

  const attach = (host: ShellHostObject): ShellHostObject => {
    host.reply.connect((id, ok, json) => {
      const call = pending.get(id);
      if (!call) return;
      pending.delete(id);
      if (ok) call.resolve(json === '' ? null : parseJson(json));
      else call.reject(failureReason(json));
    });
    host.event.connect((name, payloadJson) => {
      const handlers = listeners.get(name);
      if (!handlers || handlers.size === 0) return;
      const payload = payloadJson === '' ? null : parseJson(payloadJson);
      for (const handler of [...handlers]) handler(payload);
    });
    return host;
  };

  const connected = ready.then(attach, (reason: unknown) => {
    throw reason instanceof Error ? reason : new Error(errorMessage(reason, SHELL_UNAVAILABLE_MESSAGE));
  });
  // A channel that never comes up is reported by the calls; nothing else waits on it.
  connected.catch(() => undefined);

  const channelInvoke: RawInvokeFn = async (command: string, args: Record<string, unknown> = {}) => {
    const host = await connected;
    nextId += 1;
    const id = String(nextId);
    const argsJson = JSON.stringify(args);
    return new Promise<unknown>((resolve, reject) => {
      pending.set(id, { resolve, reject });
      try {
        host.invoke(id, command, argsJson);
      } catch (error) {
        pending.delete(id);
        reject(error instanceof Error ? error : new Error(errorMessage(error, SHELL_UNAVAILABLE_MESSAGE)));
      }
    });
  };

  // Asked once; a host without the loopback channel (or a failed ask) leaves everything on the web channel.
  let endpoint: Promise<string | null> | null = null;
  const bulkEndpoint = () =>
    (endpoint ??= channelInvoke('shell:bulk_endpoint').then(
      (answer) => (answer as { url?: unknown } | null)?.url,
      () => null,
    ).then((url) => (typeof url === 'string' ? url : null)));

  // The assets of the host's last answer, which later calls refer to instead of sending them again.
  const answers = new AnswerMemory();
  // Workers are kept between calls: starting one costs more than a small call.
  const idleWorkers: BulkWorkerPort[] = [];
  const release = (worker: BulkWorkerPort) => void idleWorkers.push(worker);
  let workersMade = 0;
  const takeWorker = (options: BulkOptions): BulkWorkerPort => {
    const idle = idleWorkers.pop();
    if (idle) return idle;
    workersMade += 1;
    return options.makeWorker();
  };
  if (bulk) {
    // The first project a user opens should not wait for a worker to start: one is ready early.
    void connected
      .then(bulkEndpoint)
      .then((url) => {
        if (url !== null && workersMade === 0) release(takeWorker(bulk));
      })
      .catch(() => undefined);
  }

  const invoke: RawInvokeFn = async (command: string, args: Record<string, unknown> = {}) => {
    if (bulk && loopbackCommands.has(command)) {
      const url = await bulkEndpoint();
      if (url !== null) return bulkInvokeRemembering(url + command, args, () => takeWorker(bulk), release, answers);
    }
    return channelInvoke(command, args);
  };

  const listen: ListenFn = async <T>(event: string, handler: (payload: T) => void) => {
    await connected;
    let handlers = listeners.get(event);
    if (!handlers) {
      handlers = new Set();
      listeners.set(event, handlers);
    }
    const entry = handler as (payload: unknown) => void;
    handlers.add(entry);
    return () => {
      handlers.delete(entry);
    };
  };

  return { invoke: typedInvoke(invoke), listen };
}

let pageTransport: ShellTransport | null = null;

function shellTransport(): ShellTransport | null {
  if (pageTransport) return pageTransport;
  const shell = typeof window === 'undefined' ? undefined : window.__veltoShell;
  if (!shell) return null;
  pageTransport = createShellTransport(
    shell.ready,
    typeof Worker === 'undefined'
      ? undefined
      : { makeWorker: () => new Worker(new URL('./bulkWorker.ts', import.meta.url), { type: 'module' }) as unknown as BulkWorkerPort },
  );
  return pageTransport;
}

/** True when the page runs inside the desktop shell. */
export function isInsideShell(): boolean {
  return typeof window !== 'undefined' && window.__veltoShell !== undefined;
}

/** Calls a host command; rejects with a HostError carrying the host's error text. */
export const invoke: InvokeFn = typedInvoke((command, args) => {
  const transport = shellTransport();
  if (!transport) return Promise.reject(new Error(SHELL_UNAVAILABLE_MESSAGE));
  return (transport.invoke as unknown as RawInvokeFn)(command, args);
});

/** Subscribes to a host event; resolves with the function that unsubscribes. */
export function listen<T>(event: string, handler: (payload: T) => void): Promise<() => void> {
  const transport = shellTransport();
  if (!transport) return Promise.reject(new Error(SHELL_UNAVAILABLE_MESSAGE));
  return transport.listen<T>(event, handler);
}
