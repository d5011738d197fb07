// The script editor's store: open tabs, drafts, problems, the split, Vim mode and quick open, and
// the operations on them (open, close, save, create). The views only read it and call actions.
import { create, type StoreApi, type UseBoundStore } from 'zustand';
import type { KeyValueStorage } from '../../engine/project/ProjectStorage';
import type { AssetData, ProjectData } from '../../shared/types';
import { createId } from '../../shared/utils';
import type { EditorState } from '../../editor/store/editorStoreTypes';
import { compileScriptAsset } from '../compiler/compileScriptAsset';
import { scriptFileName, withScriptSource } from '../scriptAssets';
import { createScriptAsset } from './scriptAssetRecord';
import { countLabel, saveDiagnostics, type ScriptProblem } from './scriptProblems';
import {
  RECENTLY_CLOSED_LIMIT,
  readScriptSession,
  reconcileSession,
  sessionOf,
  writeScriptSession,
  type ScriptSession,
  type SplitDirection,
} from './scriptSession';

const SOURCE = 'Script Editor';

export interface NavigationRequest {
  assetId: string;
  line: number;
  column: number;
  requestId: number;
}

export interface ScriptEditorState extends ScriptSession {
  drafts: Record<string, string>;
  problems: Record<string, ScriptProblem[]>;
  navigationRequest: NavigationRequest | null;
  quickOpenOpen: boolean;
  /** Scripts whose last save compiled but whose project could not be written: still unsaved. */
  unsavedAfterFailedSave: string[];
  openScript(id: string): void;
  closeScript(id: string): void;
  reorderTabs(from: number, to: number): void;
  reopenClosedScript(): void;
  updateDraft(id: string, text: string): void;
  saveScript(id?: string): Promise<boolean>;
  createScript(name: string, templateId?: string): Promise<string | null>;
  setProblems(id: string, list: ScriptProblem[]): void;
  navigateTo(id: string, line?: number, column?: number): void;
  requestQuickOpen(): void;
  closeQuickOpen(): void;
  openSplit(direction: SplitDirection): void;
  setSplitAsset(id: string): void;
  closeSplit(): void;
  setVimModeEnabled(on: boolean): void;
  showScene(): void;
}

export type ScriptEditorStore = UseBoundStore<StoreApi<ScriptEditorState>>;

export interface ScriptEditorDeps {
  editor: StoreApi<EditorState>;
  storage: KeyValueStorage;
  compile?: (asset: AssetData) => Promise<AssetData>;
  newId?: () => string;
  /** Told whenever a draft or the modified marks change (the window title re-reads them). */
  onDraftsChanged?: () => void;
}

export function scriptAssets(project: ProjectData): AssetData[] {
  return project.assets.filter((asset) => asset.type === 'script');
}

/** Whether the script has edits that are not in the saved project. */
export function isScriptModified(state: Pick<ScriptEditorState, 'drafts' | 'unsavedAfterFailedSave'>, asset: AssetData): boolean {
  const draft = state.drafts[asset.id];
  if (state.unsavedAfterFailedSave.includes(asset.id)) return true;
  return draft !== undefined && draft !== (asset.sourceText ?? '');
}

export function createScriptEditorStore(deps: ScriptEditorDeps): ScriptEditorStore {
  const compile = deps.compile ?? compileScriptAsset;
  const newId = deps.newId ?? (() => createId('asset'));
  const editor = () => deps.editor.getState();
  const scriptById = (id: string) => editor().project.assets.find((asset) => asset.id === id && asset.type === 'script');
  const scriptIds = (project: ProjectData) => new Set(scriptAssets(project).map((asset) => asset.id));
  let requestCounter = 0;

  const initial = reconcileSession(readScriptSession(deps.storage), scriptIds(editor().project));

  const store = create<ScriptEditorState>()((set, get) => {
    const replaceAsset = (updated: AssetData) =>
      editor().refreshExternalAssets(editor().project.assets.map((asset) => (asset.id === updated.id ? updated : asset)));

    return {
      ...initial,
      drafts: {},
      problems: {},
      navigationRequest: null,
      quickOpenOpen: false,
      unsavedAfterFailedSave: [],

      openScript(id) {
        const asset = scriptById(id);
        if (!asset) return;
        set((state) => ({
          openAssetIds: state.openAssetIds.includes(id) ? state.openAssetIds : [...state.openAssetIds, id],
          activeAssetId: id,
          recentlyClosedAssetIds: state.recentlyClosedAssetIds.filter((item) => item !== id),
          drafts: id in state.drafts ? state.drafts : { ...state.drafts, [id]: asset.sourceText ?? '' },
        }));
      },

      closeScript(id) {
        set((state) => {
          const index = state.openAssetIds.indexOf(id);
          if (index < 0) return {};
          const openAssetIds = state.openAssetIds.filter((item) => item !== id);
          const activeAssetId =
            state.activeAssetId === id ? openAssetIds[Math.min(index, openAssetIds.length - 1)] ?? null : state.activeAssetId;
          return {
            openAssetIds,
            activeAssetId,
            recentlyClosedAssetIds: [id, ...state.recentlyClosedAssetIds.filter((item) => item !== id)].slice(0, RECENTLY_CLOSED_LIMIT),
            splitAssetId: state.splitAssetId === id ? null : state.splitAssetId,
          };
        });
      },

      reorderTabs(from, to) {
        const tabs = [...get().openAssetIds];
        if (from === to || !Number.isInteger(from) || !Number.isInteger(to) || from < 0 || to < 0 || from >= tabs.length || to >= tabs.length) return;
        const [moved] = tabs.splice(from, 1);
        tabs.splice(to, 0, moved);
        set({ openAssetIds: tabs });
      },

      reopenClosedScript() {
        const id = get().recentlyClosedAssetIds.find((item) => scriptById(item));
        if (id) get().openScript(id);
      },

      updateDraft(id, text) {
        if (get().drafts[id] === text) return;
        set((state) => ({ drafts: { ...state.drafts, [id]: text } }));
      },

      async saveScript(requested) {
        const id = requested ?? get().activeAssetId;
        const asset = id ? scriptById(id) : undefined;
        if (!id || !asset) return false;
        const text = get().drafts[id] ?? asset.sourceText ?? '';
        const compiled = await compile(withScriptSource(asset, text));
        const diagnostics = saveDiagnostics(compiled.diagnostics ?? [], get().problems[id] ?? []);
        const saved: AssetData =
          diagnostics.length > (compiled.diagnostics ?? []).length ? { ...compiled, compiledSource: undefined, diagnostics } : compiled;
        if (saved.compiledSource === undefined) delete saved.compiledSource;
        // The asset may have been removed while the compiler ran.
        if (!scriptById(id)) return false;
        replaceAsset(saved);
        const written = await editor().saveDesktopProject();
        set((state) => ({
          unsavedAfterFailedSave: written
            ? state.unsavedAfterFailedSave.filter((item) => item !== id)
            : [...new Set([...state.unsavedAfterFailedSave, id])],
        }));
        if (!written) {
          editor().addConsole('error', `${asset.name} was not saved: the project could not be written`, SOURCE);
          return false;
        }
        if (diagnostics.length > 0) {
          editor().addConsole('error', `${asset.name} saved but was not compiled (${countLabel(diagnostics.length, 'error')})`, SOURCE);
          return false;
        }
        editor().addConsole('info', `${asset.name} saved and compiled`, SOURCE);
        return true;
      },

      async createScript(name, templateId = 'empty-script') {
        const fileName = scriptFileName(name);
        const taken = (project: ProjectData) => project.assets.some((asset) => asset.name.toLowerCase() === fileName.toLowerCase());
        if (taken(editor().project)) {
          editor().addConsole('error', `An asset named ${fileName} already exists`, SOURCE);
          return null;
        }
        const asset = await compile(createScriptAsset(fileName, newId(), templateId));
        // Another asset of that name may have arrived while the compiler ran.
        if (taken(editor().project)) {
          editor().addConsole('error', `An asset named ${fileName} already exists`, SOURCE);
          return null;
        }
        editor().refreshExternalAssets([...editor().project.assets, asset]);
        set((state) => ({ drafts: { ...state.drafts, [asset.id]: asset.sourceText ?? '' } }));
        get().openScript(asset.id);
        editor().addConsole('info', `${fileName} created`, SOURCE);
        return asset.id;
      },

      setProblems: (id, list) => set((state) => ({ problems: { ...state.problems, [id]: list } })),

      navigateTo(id, line = 1, column = 1) {
        if (!scriptById(id)) return;
        get().openScript(id);
        requestCounter += 1;
        set({ navigationRequest: { assetId: id, line, column, requestId: requestCounter } });
      },

      requestQuickOpen: () => set({ quickOpenOpen: true }),
      closeQuickOpen: () => set({ quickOpenOpen: false }),

      openSplit(direction) {
        const { openAssetIds, activeAssetId } = get();
        const other = openAssetIds.find((item) => item !== activeAssetId) ?? activeAssetId;
        set({ splitDirection: direction, splitAssetId: other ?? null });
      },

      setSplitAsset(id) {
        if (scriptById(id)) set({ splitAssetId: id });
      },

      closeSplit: () => set({ splitAssetId: null }),
      setVimModeEnabled: (vimModeEnabled) => set({ vimModeEnabled }),
      showScene: () => set({ activeAssetId: null, splitAssetId: null }),
    };
  });

  // Drafts and tabs follow the project: removed scripts lose theirs; drafts without edits follow
  // a changed source (an undo, an import), drafts with edits stay as they are.
  deps.editor.subscribe((next, previous) => {
    if (next.project === previous.project) return;
    const before = new Map(scriptAssets(previous.project).map((asset) => [asset.id, asset]));
    const after = new Map(scriptAssets(next.project).map((asset) => [asset.id, asset]));
    const state = store.getState();
    const drafts: Record<string, string> = {};
    for (const [id, draft] of Object.entries(state.drafts)) {
      const now = after.get(id);
      if (!now) continue;
      const old = before.get(id);
      const followed = old && old.sourceText !== now.sourceText && draft === (old.sourceText ?? '');
      drafts[id] = followed ? now.sourceText ?? '' : draft;
    }
    const problems = Object.fromEntries(Object.entries(state.problems).filter(([id]) => after.has(id)));
    const session = reconcileSession({ ...sessionOf(state), activeAssetId: state.activeAssetId }, new Set(after.keys()));
    store.setState({
      ...session,
      activeAssetId: state.activeAssetId !== null && after.has(state.activeAssetId) ? session.activeAssetId : null,
      drafts,
      problems,
      unsavedAfterFailedSave: state.unsavedAfterFailedSave.filter((id) => after.has(id)),
    });
  });

  store.subscribe((next, previous) => {
    const keys = ['openAssetIds', 'activeAssetId', 'recentlyClosedAssetIds', 'splitAssetId', 'splitDirection', 'vimModeEnabled'] as const;
    if (keys.some((key) => next[key] !== previous[key])) writeScriptSession(deps.storage, next);
    if (next.drafts !== previous.drafts || next.unsavedAfterFailedSave !== previous.unsavedAfterFailedSave) deps.onDraftsChanged?.();
  });

  return store;
}
