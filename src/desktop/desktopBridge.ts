// The bridge object the editor uses for everything the desktop host does. It
// wraps the host commands and keeps, for the life of the page: the current
// project file and project id, the one save in flight, the preview window's
// state, the listener sets, and (in local storage) the file each project was
// last saved to. Opening and saving keep the recent list and compiled scripts
// in step.
import type { AssetData, BuildRequest, ProjectData } from '../shared/types';
import { compileScriptAsset } from '../script-workspace/compiler/compileScriptAsset';
import { errorMessage } from '../shared/utils/errors';
import { APPLICATION_MENU } from './applicationMenu';
import { readProjectPath, writeProjectPath, type KeyValueStorage } from './projectPaths';
import {
  createRecentProjectPreview,
  fixUntitledProjectName,
  suggestedProjectFileName,
  type RecentProjectPreview,
} from './recentProjects';
import type { InvokeFn, ListenFn } from './shellTransport';
import type {
  GamePreviewState,
  McpProjectChangedPayload,
  MenuCommandPayload,
  OpenedProject,
  OpenedProjectNotice,
  PreviewStatePayload,
  SaveProjectRequest,
  Unsubscribe,
  VeltoDesktopBridge,
} from './types';

export const EVENT_PROJECT_FILE_OPENED = 'velto:project-file-opened';
export const EVENT_MCP_PROJECT_CHANGED = 'velto:mcp-project-changed';
export const EVENT_PREVIEW_STATE = 'velto:preview-state';
export const EVENT_MENU_COMMAND = 'velto:menu-command';

export const OPEN_PROJECT_DIALOG = {
  title: 'Open Velto Project',
  multiple: false,
  filters: [
    { name: 'Velto Project', extensions: ['velto'] },
    { name: 'Legacy Velto Project', extensions: ['json'] },
  ],
};
export const SAVE_PROJECT_DIALOG_TITLE = 'Save Velto Project';
export const BUILD_DIRECTORY_DIALOG = {
  title: 'Choose build output directory',
  directory: true,
  multiple: false,
  canCreateDirectories: true,
};

/** What the bridge needs from its surroundings; tests hand in fakes. */
export interface DesktopBridgeDeps {
  invoke: InvokeFn;
  listen: ListenFn;
  storage: KeyValueStorage | null;
  compileScript?: (asset: AssetData) => Promise<AssetData>;
  makePreview?: (project: ProjectData) => RecentProjectPreview;
  /** Where problems that do not fail an operation are reported. */
  warn?: (message: string) => void;
}

/** A project's id for the bridge's memory: its non-empty text `id`, else none. */
export function projectIdOf(project: unknown): string | null {
  const id = (project as { id?: unknown } | null)?.id;
  return typeof id === 'string' && id !== '' ? id : null;
}

/** Dialog answers: a path as is, a list by its first element, nothing as null. */
export function dialogPath(answer: unknown): string | null {
  if (typeof answer === 'string') return answer;
  if (Array.isArray(answer)) return typeof answer[0] === 'string' ? answer[0] : null;
  return null;
}

function needsCompile(asset: AssetData): boolean {
  // A hand-edited file may carry `"compiledSource": null`: that is no compiled code either.
  return (
    asset?.type === 'script' &&
    typeof asset.sourceText === 'string' &&
    asset.sourceText !== '' &&
    (asset.sourceChanged === true || typeof asset.compiledSource !== 'string')
  );
}

export async function createDesktopBridge(deps: DesktopBridgeDeps): Promise<VeltoDesktopBridge> {
  const { invoke, listen, storage } = deps;
  const compileScript = deps.compileScript ?? compileScriptAsset;
  const makePreview = deps.makePreview ?? createRecentProjectPreview;
  const warn = deps.warn ?? ((message: string) => console.warn(message));

  let currentPath = await invoke('current_project_path');
  let currentProjectId: string | null = null;
  let pendingSave: Promise<OpenedProject | null> | null = null;
  let previewState: GamePreviewState = 'closed';
  const menuListeners = new Set<(id: string) => void>();
  const openedListeners = new Set<(opened: OpenedProject) => void>();
  const mcpListeners = new Set<(payload: McpProjectChangedPayload) => void>();
  const previewListeners = new Set<(state: GamePreviewState) => void>();

  const subscribe = <T>(set: Set<T>, listener: T): Unsubscribe => {
    set.add(listener);
    return () => {
      set.delete(listener);
    };
  };

  const remember = (id: string | null, path: string) => {
    if (id !== null) writeProjectPath(storage, id, path);
  };

  async function prepare(opened: OpenedProject): Promise<OpenedProject> {
    let project = fixUntitledProjectName(opened.project, opened.path);
    if (Array.isArray(project.assets)) {
      const assets = await Promise.all(
        project.assets.map((asset) => (needsCompile(asset) ? compileScript(asset) : asset)),
      );
      project = { ...project, assets };
    }
    return { ...opened, project };
  }

  function record(opened: OpenedProject): void {
    currentPath = opened.path;
    currentProjectId = projectIdOf(opened.project);
    remember(currentProjectId, opened.path);
  }

  async function rememberRecent(opened: OpenedProject): Promise<OpenedProject> {
    // The list keeps the path, the identity and the thumbnail: never the whole document again.
    const { id, name } = opened.project as { id?: unknown; name?: unknown };
    const args = {
      projectPath: opened.path,
      projectId: typeof id === 'string' ? id : null,
      name: typeof name === 'string' ? name : null,
    };
    try {
      const preview = makePreview(opened.project);
      await invoke('remember_recent_project', { ...args, preview });
    } catch {
      // The thumbnail is a nicety: remember the project without it.
      await invoke('remember_recent_project', { ...args, preview: null });
    }
    return opened;
  }

  async function adopt(opened: OpenedProject): Promise<OpenedProject> {
    const prepared = await prepare(opened);
    record(prepared);
    return rememberRecent(prepared);
  }

  function choosePath(id: string | null, saveAs: boolean): string | null {
    if (saveAs) return null;
    if (id !== null && id === currentProjectId && currentPath !== null) return currentPath;
    const stored = id !== null ? readProjectPath(storage, id) : null;
    if (stored !== null) return stored;
    // The host's file is taken without asking only for a document that cannot be told apart by id.
    // A document with an id that was never filed is another project than whatever that file holds
    // (an opened or saved project's id is in the path map), so writing it there would replace it.
    if (currentProjectId === null && id === null) return currentPath;
    return null;
  }

  async function runSave({ project, saveAs }: SaveProjectRequest): Promise<OpenedProject | null> {
    const id = projectIdOf(project);
    let projectPath = choosePath(id, saveAs === true);
    if (projectPath === null) {
      const name = typeof project.name === 'string' && project.name !== '' ? project.name : 'game';
      projectPath = dialogPath(
        await invoke('shell:save_dialog', {
          title: SAVE_PROJECT_DIALOG_TITLE,
          defaultPath: suggestedProjectFileName(name),
          filters: [{ name: 'Velto Project', extensions: ['velto'] }],
        }),
      );
      if (projectPath === null) return null;
    }
    const saved = await invoke('save_project_file', { projectPath, project });
    currentPath = saved.path;
    currentProjectId = projectIdOf(saved.project) ?? id;
    remember(currentProjectId, saved.path);
    try {
      await rememberRecent(saved);
    } catch (reason) {
      // The file is written: the save succeeded even if the recent list did not follow.
      warn(`The project was saved, but the recent projects list could not be updated: ${errorMessage(reason, 'Unknown error')}`);
    }
    return saved;
  }

  function saveProjectFile(request: SaveProjectRequest): Promise<OpenedProject | null> {
    if (pendingSave) return pendingSave;
    const save = runSave(request);
    pendingSave = save;
    const settle = () => {
      if (pendingSave === save) pendingSave = null;
    };
    save.then(settle, settle);
    return save;
  }

  // The host's notice names the file and its identity; the document waits in the host until it
  // is collected (a document sent along, as older hosts did, is taken as it is).
  async function collectOpened(payload: OpenedProject | OpenedProjectNotice): Promise<OpenedProject | null> {
    if ('project' in payload) {
      record(payload);
      return payload;
    }
    currentPath = payload.path;
    currentProjectId = payload.projectId ?? null;
    remember(currentProjectId, payload.path);
    // Null when the editor collected it already, on mounting.
    const opened = await invoke('consume_opened_project');
    if (opened !== null) record(opened);
    return opened;
  }

  async function onProjectFileOpenedEvent(payload: OpenedProject | OpenedProjectNotice): Promise<void> {
    try {
      const opened = await collectOpened(payload);
      if (opened === null) return;
      const prepared = await prepare(opened);
      await rememberRecent(prepared);
      for (const listener of [...openedListeners]) listener(prepared);
    } catch (reason) {
      warn(`The opened project could not be prepared: ${errorMessage(reason, 'Unknown error')}`);
    }
  }

  // The host's event names the workspace file; the assistant's document is taken apart from it
  // (null when an earlier event's taking got it already). A document sent along is used as it is.
  async function onMcpProjectChangedEvent(payload: McpProjectChangedPayload | { path: string }): Promise<void> {
    try {
      const change = 'project' in payload ? payload : await invoke('take_mcp_project_change');
      if (change === null) return;
      for (const listener of [...mcpListeners]) listener(change);
    } catch (reason) {
      warn(`The assistant's change could not be taken: ${errorMessage(reason, 'Unknown error')}`);
    }
  }

  await Promise.all([
    invoke('shell:set_menu', { menu: APPLICATION_MENU }),
    listen<OpenedProject | OpenedProjectNotice>(EVENT_PROJECT_FILE_OPENED, (payload) => void onProjectFileOpenedEvent(payload)),
    listen<McpProjectChangedPayload | { path: string }>(EVENT_MCP_PROJECT_CHANGED, (payload) => void onMcpProjectChangedEvent(payload)),
    listen<PreviewStatePayload>(EVENT_PREVIEW_STATE, (payload) => {
      previewState = payload.state;
      for (const listener of [...previewListeners]) listener(previewState);
    }),
    listen<MenuCommandPayload>(EVENT_MENU_COMMAND, (payload) => {
      for (const listener of [...menuListeners]) listener(payload.id);
    }),
  ]);
  const platform = await invoke('desktop_platform');

  return {
    platform,
    selectBuildDirectory: async () => dialogPath(await invoke('shell:open_dialog', BUILD_DIRECTORY_DIALOG)),
    buildProject: (request: BuildRequest) => invoke('build_project', { request }),
    openProjectFile: async () => {
      const projectPath = dialogPath(await invoke('shell:open_dialog', OPEN_PROJECT_DIALOG));
      if (projectPath === null) return null;
      return adopt(await invoke('open_project_file', { projectPath }));
    },
    openRecentProject: async (path: string) => adopt(await invoke('open_recent_project', { projectPath: path })),
    getRecentProjects: () => invoke('get_recent_projects'),
    consumeOpenedProject: async () => {
      const opened = await invoke('consume_opened_project');
      return opened === null ? null : adopt(opened);
    },
    saveProjectFile,
    reimportProjectAssets: async (project: ProjectData) =>
      prepare(await invoke('reimport_project_assets', { project })),
    getMcpConfig: (project?: ProjectData | null) => invoke('get_mcp_config', { project: project ?? null }),
    setMcpLive: (enabled: boolean, project?: ProjectData | null) =>
      invoke('set_mcp_live', { enabled, project: project ?? null }),
    syncMcpProject: (project: ProjectData) => invoke('sync_mcp_project', { project }),
    getMcpLiveState: () => invoke('get_mcp_live_state'),
    openGamePreview: async (project: ProjectData) => {
      await invoke('open_game_preview', { project });
    },
    setGamePreviewPaused: async (paused: boolean) => {
      await invoke('set_game_preview_paused', { paused });
    },
    setGamePreviewTouchControls: async (visible: boolean) => {
      await invoke('set_game_preview_touch_controls', { visible });
    },
    closeGamePreview: async () => {
      await invoke('close_game_preview');
    },
    onGamePreviewState: (listener) => {
      const remove = subscribe(previewListeners, listener);
      listener(previewState);
      return remove;
    },
    onMcpProjectChanged: (listener) => subscribe(mcpListeners, listener),
    onProjectFileOpened: (listener) => subscribe(openedListeners, listener),
    onMenuCommand: (listener) => subscribe(menuListeners, listener),
  };
}
