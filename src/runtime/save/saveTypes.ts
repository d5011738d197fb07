// The game's persistent key-value store, as scripts see it (`Save`) and as its backends keep it.

/** Text keys to JSON-serialisable values; every write persists the whole record. */
export type SaveData = Record<string, unknown>;

/** What scripts see as `Save`. */
export interface SaveApi {
  set(key: string, value: unknown): void;
  /** The stored value when the key is present (even a stored null), else the fallback. */
  get<T = unknown>(key: string, fallback?: T | null): T | null;
  has(key: string): boolean;
  delete(key: string): void;
  clear(): void;
  keys(): string[];
}

/** Where a save record lives: loaded once, persisted whole on every change. */
export interface SaveStorageBackend {
  /** Never rejects: any failure gives an empty record. */
  load(): Promise<SaveData>;
  /** Fire-and-forget: a failed write is dropped. */
  persist(data: SaveData): void;
}
