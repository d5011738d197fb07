// The shell's own state, kept out of the project: whether the editor is shown,
// the dock sizes, the open dialog, the bottom dock's tab, and the seams through
// which the script workspace and the scene view tell the shell what they can do.
import { create } from 'zustand';

export interface PaneLimits {
  initial: number;
  min: number;
  max: number;
}

export const PANE_LIMITS = {
  left: { initial: 244, min: 190, max: 390 },
  right: { initial: 304, min: 250, max: 430 },
  bottom: { initial: 202, min: 138, max: 360 },
} as const satisfies Record<string, PaneLimits>;

export type PaneName = keyof typeof PANE_LIMITS;

export function clampPane(pane: PaneName, size: number): number {
  const { min, max } = PANE_LIMITS[pane];
  return Math.round(Math.min(max, Math.max(min, size)));
}

/** Where the scripting help opens: its start, an entry, or a search. */
export interface HelpTarget {
  entry?: string;
  search?: string;
}

/** What the script workspace offers the shell while a script is open in it. */
export interface ScriptWorkspaceBinding {
  /** True while a script is open in the editor pane. */
  hasOpenScript(): boolean;
  /** True when any open script's draft differs from its asset's source. */
  hasUnsavedDrafts(): boolean;
  saveActiveScript(): Promise<void> | void;
  closeActiveScript(): void;
}

/** What the scene view offers the shell's commands. */
export interface SceneViewBinding {
  frameAll(): void;
}

export interface ShellState {
  editorShown: boolean;
  paneSizes: Record<PaneName, number>;
  /** The open dialog's id ("new-project", "keyboard-shortcuts", "build", ...), or null. */
  dialog: string | null;
  helpTarget: HelpTarget | null;
  bottomTab: string;
  /** True while the launcher opens a project (its entries and buttons are disabled meanwhile). */
  launcherBusy: boolean;
  /** The launcher's message under the recent list. */
  launcherError: string | null;
  /** Bumped when a script draft changes, so the title re-reads `hasUnsavedDrafts`. */
  draftsVersion: number;
  scriptWorkspace: ScriptWorkspaceBinding | null;
  sceneView: SceneViewBinding | null;
  showEditor(): void;
  setPaneSize(pane: PaneName, size: number): void;
  openDialog(id: string): void;
  closeDialog(): void;
  openHelp(target?: HelpTarget): void;
  setBottomTab(id: string): void;
  setLauncherError(message: string | null): void;
  setLauncherBusy(busy: boolean): void;
  bindScriptWorkspace(binding: ScriptWorkspaceBinding | null): void;
  bindSceneView(binding: SceneViewBinding | null): void;
  notifyDraftsChanged(): void;
}

export const useShellStore = create<ShellState>()((set) => ({
  editorShown: false,
  paneSizes: { left: PANE_LIMITS.left.initial, right: PANE_LIMITS.right.initial, bottom: PANE_LIMITS.bottom.initial },
  dialog: null,
  helpTarget: null,
  bottomTab: 'assets',
  launcherBusy: false,
  launcherError: null,
  draftsVersion: 0,
  scriptWorkspace: null,
  sceneView: null,
  showEditor: () => set({ editorShown: true, launcherError: null }),
  setPaneSize: (pane, size) => set((state) => ({ paneSizes: { ...state.paneSizes, [pane]: clampPane(pane, size) } })),
  openDialog: (dialog) => set({ dialog }),
  closeDialog: () => set({ dialog: null }),
  openHelp: (target = {}) => set({ dialog: 'scripting-help', helpTarget: target }),
  setBottomTab: (bottomTab) => set({ bottomTab }),
  setLauncherError: (launcherError) => set({ launcherError }),
  setLauncherBusy: (launcherBusy) => set({ launcherBusy }),
  bindScriptWorkspace: (scriptWorkspace) => set({ scriptWorkspace }),
  bindSceneView: (sceneView) => set({ sceneView }),
  notifyDraftsChanged: () => set((state) => ({ draftsVersion: state.draftsVersion + 1 })),
}));
