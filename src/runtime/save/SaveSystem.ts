// The store behind `Save`: one record in memory, loaded from its backend before the first scene
// and persisted whole on every change. Reads come from memory only, so a read right after `set`
// sees the new value before the backend has written it.
import type { SaveApi, SaveData, SaveStorageBackend } from './saveTypes';

export class SaveSystem implements SaveApi {
  readonly #backend: SaveStorageBackend;
  // A map rather than a plain object: keys such as "__proto__" are ordinary keys here.
  #values = new Map<string, unknown>();

  constructor(backend: SaveStorageBackend) {
    this.#backend = backend;
  }

  async load(): Promise<void> {
    let loaded: SaveData = {};
    try {
      loaded = await this.#backend.load();
    } catch {
      // Storage failures never reach scripts: the game starts with an empty store.
    }
    this.#values = new Map(Object.entries(loaded ?? {}));
  }

  set(key: string, value: unknown): void {
    this.#values.set(String(key), value);
    this.#persist();
  }

  get<T = unknown>(key: string, fallback: T | null = null): T | null {
    const name = String(key);
    return this.#values.has(name) ? (this.#values.get(name) as T) : fallback;
  }

  has(key: string): boolean {
    return this.#values.has(String(key));
  }

  delete(key: string): void {
    this.#values.delete(String(key));
    this.#persist();
  }

  clear(): void {
    this.#values.clear();
    this.#persist();
  }

  keys(): string[] {
    return [...this.#values.keys()];
  }

  // Values are kept by reference: an object changed after `set` is written as it is now.
  #persist(): void {
    try {
      this.#backend.persist(Object.fromEntries(this.#values));
    } catch {
      // A backend that throws loses this write, never the game.
    }
  }
}
