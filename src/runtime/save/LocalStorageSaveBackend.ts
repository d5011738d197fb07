// Game saves of a plain web page: the record's JSON text in local storage under
// "velto-save:<namespace>".
import { parseSaveRecord, saveRecordText } from './saveRecord';
import type { SaveData, SaveStorageBackend } from './saveTypes';

export const SAVE_STORAGE_KEY_PREFIX = 'velto-save:';

type KeyValueStore = Pick<Storage, 'getItem' | 'setItem'>;

function pageStorage(): KeyValueStore | null {
  try {
    return typeof localStorage === 'undefined' ? null : localStorage;
  } catch {
    // Reading `localStorage` itself throws where the page may not store anything.
    return null;
  }
}

export class LocalStorageSaveBackend implements SaveStorageBackend {
  readonly #key: string;
  readonly #storage: KeyValueStore | null;

  constructor(namespace: string, storage: KeyValueStore | null = pageStorage()) {
    this.#key = `${SAVE_STORAGE_KEY_PREFIX}${namespace}`;
    this.#storage = storage;
  }

  async load(): Promise<SaveData> {
    try {
      return parseSaveRecord(this.#storage?.getItem(this.#key));
    } catch {
      return {};
    }
  }

  persist(data: SaveData): void {
    const text = saveRecordText(data);
    if (text === null || !this.#storage) return;
    try {
      this.#storage.setItem(this.#key, text);
    } catch {
      // A full or refused storage drops the write.
    }
  }
}
