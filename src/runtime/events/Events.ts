// Named event buses of a running scene: one global bus per script host and one per entity.
// Registrations may carry an owner so that everything a script registered goes with it.

export type EventListener = (payload?: unknown) => void;

// Runs a listener; an owner's invoker can set up context around the call (such as where the
// owner's log lines go) and must let the listener's exception through.
export type ListenerInvoker = (callback: EventListener, payload: unknown) => void;

interface Registration {
  callback: EventListener;
  ownerId: string | undefined;
  invoker: ListenerInvoker | undefined;
}

export class EventBus {
  #listeners = new Map<string, Registration[]>();

  emit(name: string, payload?: unknown): void {
    const registrations = this.#listeners.get(name);
    if (!registrations || registrations.length === 0) return;
    // Listeners added or removed while emitting take effect for later emits only; the list is
    // replaced rather than edited (see on/off), so iterating this one is safe.
    for (const registration of registrations) {
      if (registration.invoker) registration.invoker(registration.callback, payload);
      else registration.callback(payload);
    }
  }

  on(name: string, callback: EventListener, ownerId?: string, invoker?: ListenerInvoker): () => void {
    const registration: Registration = { callback, ownerId, invoker };
    const current = this.#listeners.get(name) ?? [];
    this.#listeners.set(name, [...current, registration]);
    return () => {
      this.#removeWhere(name, (candidate) => candidate === registration);
    };
  }

  off(name: string, callback: EventListener): void {
    this.#removeWhere(name, (candidate) => candidate.callback === callback);
  }

  removeOwner(ownerId: string): void {
    for (const name of [...this.#listeners.keys()]) {
      this.#removeWhere(name, (candidate) => candidate.ownerId === ownerId);
    }
  }

  clear(): void {
    this.#listeners.clear();
  }

  listenerCount(name: string): number {
    return this.#listeners.get(name)?.length ?? 0;
  }

  #removeWhere(name: string, matches: (registration: Registration) => boolean): void {
    const current = this.#listeners.get(name);
    if (!current) return;
    const remaining = current.filter((registration) => !matches(registration));
    if (remaining.length === current.length) return;
    if (remaining.length === 0) this.#listeners.delete(name);
    else this.#listeners.set(name, remaining);
  }
}

export interface OwnedEvents {
  emit(name: string, payload?: unknown): void;
  on(name: string, callback: EventListener): () => void;
  off(name: string, callback: EventListener): void;
}

export function ownedEvents(bus: EventBus, ownerId: string, invoker?: ListenerInvoker): OwnedEvents {
  return {
    emit: (name, payload) => bus.emit(name, payload),
    on: (name, callback) => bus.on(name, callback, ownerId, invoker),
    off: (name, callback) => bus.off(name, callback),
  };
}
