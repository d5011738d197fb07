// Undo and redo over whole documents. Entries are the documents themselves: an
// edit copies only the records on the path it changes, so earlier documents
// share everything else with the current one and a hundred entries stay cheap.
import type { ProjectData } from '../../shared/types';
import { sameValue } from './sameValue';

export interface HistoryEntry {
  project: ProjectData;
  selectedIds: string[];
}

export const HISTORY_LIMIT = 100;
export const COALESCE_MILLISECONDS = 500;

export class EditorHistory {
  readonly limit = HISTORY_LIMIT;
  readonly coalesceMilliseconds = COALESCE_MILLISECONDS;
  private past: HistoryEntry[] = [];
  private future: HistoryEntry[] = [];
  private transactionStart: HistoryEntry | null = null;
  private lastKey: string | null = null;
  private lastRecordedAt = Number.NEGATIVE_INFINITY;

  get canUndo(): boolean {
    return this.past.length > 0;
  }

  get canRedo(): boolean {
    return this.future.length > 0;
  }

  get transactionActive(): boolean {
    return this.transactionStart !== null;
  }

  /**
   * Records the state before a change. A run of changes with the same key, each
   * within the coalescing window of the previous one, keeps only the state before
   * the first of them.
   */
  record(entry: HistoryEntry, key: string | null = null, now = Date.now()): void {
    this.future = [];
    if (this.transactionStart) return;
    const merges = key !== null && key === this.lastKey && now - this.lastRecordedAt <= this.coalesceMilliseconds;
    if (!merges) this.push(entry);
    this.lastKey = key;
    this.lastRecordedAt = now;
  }

  /** Nested begins keep the first start, so an outer drag stays one step. */
  begin(entry: HistoryEntry): void {
    if (!this.transactionStart) this.transactionStart = entry;
  }

  /**
   * Ends the transaction. A transaction that leaves the document as it found it
   * (a drag that ends where it started) leaves no entry, even though its updates
   * made new document records on the way.
   */
  commit(current: HistoryEntry): void {
    const start = this.transactionStart;
    this.transactionStart = null;
    this.lastKey = null;
    if (!start || sameValue(start.project, current.project)) return;
    this.future = [];
    this.push(start);
  }

  cancelTransaction(): void {
    this.transactionStart = null;
    this.lastKey = null;
  }

  undo(current: HistoryEntry): HistoryEntry | null {
    const entry = this.past.pop();
    if (!entry) return null;
    this.future.push(current);
    this.lastKey = null;
    return entry;
  }

  redo(current: HistoryEntry): HistoryEntry | null {
    const entry = this.future.pop();
    if (!entry) return null;
    this.push(current);
    this.lastKey = null;
    return entry;
  }

  clear(): void {
    this.past = [];
    this.future = [];
    this.transactionStart = null;
    this.lastKey = null;
  }

  private push(entry: HistoryEntry): void {
    this.past.push(entry);
    if (this.past.length > this.limit) this.past.splice(0, this.past.length - this.limit);
  }
}
