// Builds the editor store: the initial state, the action groups, and the one
// subscription that records every replacement of the document in the history.
import { create, type StoreApi, type UseBoundStore } from 'zustand';
import type { ProjectData } from '../../shared/types';
import { AssetLoader } from '../../engine/assets/AssetLoader';
import { createBrowserAssetLoader } from '../../engine/assets/browserImageDecoder';
import { ProjectStorage } from '../../engine/project/ProjectStorage';
import { createStarterProject } from '../../engine/project/templates';
import { compileScriptAsset } from '../../script-workspace/compiler/compileScriptAsset';
import { EditorHistory } from './EditorHistory';
import { createAnimationActions } from './animationActions';
import { createAssetActions } from './assetActions';
import { appendConsoleEntry, createConsoleEntry } from './consoleEntries';
import type { ConsoleEntry, EditorFields, EditorState, HistoryActions } from './editorStoreTypes';
import { createEntityActions } from './entityActions';
import { createInputActions } from './inputActions';
import { createPersistenceActions } from './persistenceActions';
import { createPlayActions } from './playActions';
import { createPrefabActions } from './prefabActions';
import { createSceneActions } from './sceneActions';
import { createSelectionActions } from './selectionActions';
import { createSettingsActions } from './settingsActions';
import { createTilemapActions } from './tilemapActions';
import type { EditorStoreDeps, StoreContext } from './storeContext';

export type EditorStore = UseBoundStore<StoreApi<EditorState>>;

export function defaultEditorStoreDeps(): EditorStoreDeps {
  return {
    storage: new ProjectStorage(),
    bridge: () => (typeof window === 'undefined' ? undefined : window.veltoDesktop),
    now: () => Date.now(),
    // In a page the browser decodes imported pictures (off the main thread); elsewhere the headers tell the size.
    assetLoader: typeof document === 'undefined' ? new AssetLoader() : createBrowserAssetLoader(),
    compileAsset: compileScriptAsset,
  };
}

function initialFields(deps: EditorStoreDeps): EditorFields {
  const stored = deps.storage.load();
  const project: ProjectData = stored ?? createStarterProject();
  const now = deps.now();
  let consoleEntries: ConsoleEntry[] = [createConsoleEntry('info', 'Editor workspace ready', now)];
  if (deps.storage.lastLoadError !== null) {
    const warning = createConsoleEntry('warning', `Local workspace recovery failed: ${deps.storage.lastLoadError}`, now, 'Project');
    consoleEntries = appendConsoleEntry(consoleEntries, warning);
  }
  return {
    project,
    selectedIds: [],
    searchQuery: '',
    gridVisible: true,
    snapEnabled: true,
    playMode: 'editing',
    desktopPlayMode: 'editing',
    previewTouchControls: false,
    editingTouchControlsLayout: false,
    animationPreview: null,
    activeAnimatorControllerId: null,
    animatorDebug: {},
    tilemapTool: 'paint',
    selectedTile: 0,
    tilemapEditing: false,
    consoleEntries,
    transformTool: 'move',
    activeColliderId: null,
    canUndo: false,
    canRedo: false,
    isDirty: false,
  };
}

export function createEditorStore(overrides: Partial<EditorStoreDeps> = {}): EditorStore {
  const deps: EditorStoreDeps = { ...defaultEditorStoreDeps(), ...overrides };
  const history = new EditorHistory();
  let skipNextRecord = false;
  let pendingKey: string | null = null;

  const store = create<EditorState>()((set, get) => {
    const flags = () => ({ canUndo: history.canUndo, canRedo: history.canRedo });
    const ctx: StoreContext = {
      get,
      set: (fields) => set(fields),
      commit(project, key = null, fields = {}) {
        pendingKey = key;
        set({ ...fields, project });
      },
      adopt(project, fields = {}) {
        // Only a different document notifies the recorder, which is what clears the flag.
        if (project !== get().project) skipNextRecord = true;
        set({ ...fields, project });
      },
      log: (level, message, source) => get().addConsole(level, message, source),
      deps,
      clipboard: { prefabs: [], pasteCounter: 1 },
    };

    const current = () => ({ project: get().project, selectedIds: get().selectedIds });
    const restore = (entry: ReturnType<typeof current> | null) => {
      if (!entry) return;
      ctx.adopt(entry.project, { selectedIds: entry.selectedIds, ...flags(), isDirty: true });
      set(flags());
    };
    const historyActions: HistoryActions = {
      undo: () => restore(history.undo(current())),
      redo: () => restore(history.redo(current())),
      beginHistoryTransaction: () => history.begin(current()),
      endHistoryTransaction: () => {
        history.commit(current());
        set(flags());
      },
      cancelHistoryTransaction: () => history.cancelTransaction(),
    };

    return {
      ...initialFields(deps),
      ...historyActions,
      ...createSelectionActions(ctx),
      ...createEntityActions(ctx),
      ...createSceneActions(ctx),
      ...createSettingsActions(ctx),
      ...createInputActions(ctx),
      ...createAssetActions(ctx),
      ...createAnimationActions(ctx),
      ...createTilemapActions(ctx),
      ...createPrefabActions(ctx),
      ...createPersistenceActions(ctx, () => history.clear()),
      ...createPlayActions(ctx),
      addConsole(level, message, source, location) {
        const entry = createConsoleEntry(level, message, deps.now(), source, location);
        set((state) => ({ consoleEntries: appendConsoleEntry(state.consoleEntries, entry) }));
      },
      clearConsole: () => set({ consoleEntries: [] }),
    };
  });

  store.subscribe((state, previous) => {
    if (state.project === previous.project) return;
    const key = pendingKey;
    pendingKey = null;
    if (skipNextRecord) {
      skipNextRecord = false;
      return;
    }
    history.record({ project: previous.project, selectedIds: previous.selectedIds }, key, deps.now());
    store.setState({ canUndo: history.canUndo, canRedo: history.canRedo, isDirty: true });
  });

  return store;
}
