// Game saves inside the desktop host: "save.json" in the application data folder, read and
// written by the host (which writes it atomically). Writes run one at a time, in call order, each
// with the record as it was when persisted.
import { parseSaveRecord, saveRecordText } from './saveRecord';
import type { SaveData, SaveStorageBackend } from './saveTypes';

/** The host's two save-file commands. */
export interface SaveFileHost {
  /** The file's text, or null when there is no save file yet. */
  read(): Promise<string | null>;
  write(text: string): Promise<void>;
}

export class AppDataFileSaveBackend implements SaveStorageBackend {
  readonly #host: SaveFileHost;
  #queue: Promise<void> = Promise.resolve();

  constructor(host: SaveFileHost) {
    this.#host = host;
  }

  async load(): Promise<SaveData> {
    try {
      return parseSaveRecord(await this.#host.read());
    } catch {
      return {};
    }
  }

  persist(data: SaveData): void {
    const text = saveRecordText(data);
    if (text === null) return;
    this.#queue = this.#queue.then(
      () => this.#host.write(text).catch(() => undefined),
    );
  }

  /** Resolves once every write asked for so far has been attempted. */
  flushed(): Promise<void> {
    return this.#queue;
  }
}
