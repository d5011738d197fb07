// The live link between the editor's project and the MCP workspace file. While Live is on, the
// editor's changes are sent to the host after half a second of quiet, and the projects the host's
// watcher reports (the assistant changed the file) replace the editor's project.
//
// Documents are compared by content, not by their JSON text: the host writes and reads the file
// with its keys sorted, so the same project comes back with its keys in another order.
import { ProjectStorage } from '../../engine/project/ProjectStorage';
import type { McpProjectChangedPayload, Unsubscribe, VeltoDesktopBridge } from '../../desktop/types';
import type { ProjectData } from '../../shared/types';
import { errorMessage } from '../../shared/utils/errors';
import type { EditorStore } from '../store';
import { sameValue } from '../store/sameValue';

export type McpLiveBridge = Pick<VeltoDesktopBridge, 'getMcpLiveState' | 'setMcpLive' | 'syncMcpProject' | 'onMcpProjectChanged'>;

export interface McpLiveSnapshot {
  active: boolean;
  busy: boolean;
}

export const MCP_SYNC_DEBOUNCE_MS = 500;
const SOURCE = 'MCP';

export interface McpLiveSyncOptions {
  debounceMs?: number;
  setTimer?: (callback: () => void, ms: number) => unknown;
  clearTimer?: (handle: unknown) => void;
}

export class McpLiveSync {
  #snapshot: McpLiveSnapshot = { active: false, busy: false };
  #listeners = new Set<() => void>();
  /** JSON of the project as last exchanged with the workspace. */
  #lastSynced = '';
  /** The project the last exchange was about, to skip the JSON work for a change that is no change. */
  #lastSyncedProject: ProjectData | null = null;
  /** JSON of the project this editor last sent to the host; the host's report of it is an echo. */
  #lastSent: string | null = null;
  #timer: unknown = null;
  #stopped = false;
  readonly #debounceMs: number;
  readonly #setTimer: (callback: () => void, ms: number) => unknown;
  readonly #clearTimer: (handle: unknown) => void;

  constructor(
    private readonly store: EditorStore,
    private readonly bridge: McpLiveBridge,
    options: McpLiveSyncOptions = {},
  ) {
    this.#debounceMs = options.debounceMs ?? MCP_SYNC_DEBOUNCE_MS;
    this.#setTimer = options.setTimer ?? ((callback, ms) => setTimeout(callback, ms));
    this.#clearTimer = options.clearTimer ?? ((handle) => clearTimeout(handle as ReturnType<typeof setTimeout>));
  }

  getSnapshot = (): McpLiveSnapshot => this.#snapshot;

  subscribe = (listener: () => void): Unsubscribe => {
    this.#listeners.add(listener);
    return () => this.#listeners.delete(listener);
  };

  /** Starts listening to the host and to the store; the returned function undoes it. */
  mount(): Unsubscribe {
    this.#stopped = false;
    const offHost = this.bridge.onMcpProjectChanged((payload) => this.#receive(payload));
    const offStore = this.store.subscribe((state, previous) => {
      if (state.project !== previous.project) this.#projectChanged(state.project);
    });
    void this.bridge.getMcpLiveState().then(
      (state) => {
        if (this.#stopped) return;
        if (state.active) this.#remember(this.store.getState().project);
        this.#set({ active: state.active });
      },
      (error: unknown) => this.#log('error', errorMessage(error, 'MCP Live could not be changed')),
    );
    return () => {
      this.#stopped = true;
      offHost();
      offStore();
      this.#cancelTimer();
    };
  }

  /** The Live button: starts or stops Live for the current project. */
  async toggle(): Promise<void> {
    if (this.#snapshot.busy) return;
    this.#set({ busy: true });
    try {
      if (this.#snapshot.active) {
        this.#cancelTimer();
        const state = await this.bridge.setMcpLive(false);
        this.#set({ active: state.active });
        this.#log('info', 'MCP Live stopped');
      } else {
        const project = this.store.getState().project;
        this.#remember(project);
        this.#lastSent = this.#lastSynced;
        const state = await this.bridge.setMcpLive(true, project);
        this.#set({ active: state.active });
        if (state.active) this.#log('info', 'MCP Live started for the active project');
      }
    } catch (error) {
      this.#log('error', errorMessage(error, 'MCP Live could not be changed'));
    } finally {
      this.#set({ busy: false });
    }
  }

  #receive(payload: McpProjectChangedPayload): void {
    if (this.#stopped) return;
    let project: ProjectData;
    try {
      project = ProjectStorage.parse(JSON.stringify(payload.project));
    } catch (error) {
      this.#log('error', errorMessage(error, 'MCP Live received an invalid project'));
      return;
    }
    // The host's watcher may report the editor's own write back before it recorded it; taking that
    // older text would roll back whatever was edited since it was sent.
    if (this.#lastSent !== null && sameValue(payload.project, JSON.parse(this.#lastSent))) return;
    const current = this.store.getState().project;
    if (sameValue(project, JSON.parse(JSON.stringify(current)))) return;
    this.#cancelTimer();
    this.#lastSent = null;
    this.#remember(project);
    this.store.getState().replaceProject(project);
    // The store keeps its own copy; later changes are measured against what it now holds.
    this.#lastSyncedProject = this.store.getState().project;
    this.#log('info', `MCP Live loaded external changes from ${payload.path}`);
  }

  #projectChanged(project: ProjectData): void {
    if (!this.#snapshot.active || project === this.#lastSyncedProject) return;
    this.#cancelTimer();
    this.#timer = this.#setTimer(() => {
      this.#timer = null;
      void this.#send(project);
    }, this.#debounceMs);
  }

  async #send(project: ProjectData): Promise<void> {
    const json = JSON.stringify(project);
    if (json === this.#lastSynced) return;
    const previousSent = this.#lastSent;
    this.#lastSent = json;
    try {
      const result = await this.bridge.syncMcpProject(project);
      if (result.synced) {
        this.#lastSynced = json;
        this.#lastSyncedProject = project;
      } else {
        this.#lastSent = previousSent;
      }
    } catch (error) {
      this.#lastSent = previousSent;
      this.#log('error', errorMessage(error, 'MCP Live could not sync the active project'));
    }
  }

  #remember(project: ProjectData): void {
    this.#lastSynced = JSON.stringify(project);
    this.#lastSyncedProject = project;
  }

  #cancelTimer(): void {
    if (this.#timer !== null) this.#clearTimer(this.#timer);
    this.#timer = null;
  }

  #set(change: Partial<McpLiveSnapshot>): void {
    this.#snapshot = { ...this.#snapshot, ...change };
    for (const listener of [...this.#listeners]) listener();
  }

  #log(level: 'info' | 'error', message: string): void {
    this.store.getState().addConsole(level, message, SOURCE);
  }
}
