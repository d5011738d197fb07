// Records that cross the desktop bridge, and the shape of `window.veltoDesktop`.
import type { BuildOptions, BuildRequest, BuildResult, ProjectData } from '../shared/types';
import type { RecentProjectEntry } from './recentProjects';

/** A project file that the host opened, saved or reimported. */
export interface OpenedProject {
  path: string;
  project: ProjectData;
}

/** The opened-file event: where the project is and its id; the document is collected apart. */
export interface OpenedProjectNotice {
  path: string;
  projectId: string | null;
}

export type GamePreviewState = 'playing' | 'paused' | 'closed';

export interface PreviewStatePayload {
  state: GamePreviewState;
}

export interface MenuCommandPayload {
  id: string;
}

export interface McpProjectChangedPayload {
  path: string;
  project: ProjectData;
}

export interface McpServerEntry {
  args: string[];
  command: string;
  env: Record<string, string>;
}

export interface McpClientConfiguration {
  mcpServers: Record<string, McpServerEntry>;
}

export interface McpConfigRecord {
  available: boolean;
  reason: string | null;
  projectPath: string;
  serverPath: string;
  config: McpClientConfiguration | null;
}

export interface McpLiveState {
  active: boolean;
  projectPath: string;
}

export interface McpSyncResult {
  synced: boolean;
  projectPath?: string;
}

export interface PortableGameRecord {
  project: ProjectData;
  buildOptions: BuildOptions & { portable?: boolean };
}

export interface SaveProjectRequest {
  project: ProjectData;
  saveAs?: boolean;
}

export type Unsubscribe = () => void;

/** The one object through which the editor reaches the desktop host. */
export interface VeltoDesktopBridge {
  platform: string;
  selectBuildDirectory(): Promise<string | null>;
  buildProject(request: BuildRequest): Promise<BuildResult>;
  openProjectFile(): Promise<OpenedProject | null>;
  openRecentProject(path: string): Promise<OpenedProject>;
  getRecentProjects(): Promise<RecentProjectEntry[]>;
  consumeOpenedProject(): Promise<OpenedProject | null>;
  saveProjectFile(request: SaveProjectRequest): Promise<OpenedProject | null>;
  reimportProjectAssets(project: ProjectData): Promise<OpenedProject>;
  getMcpConfig(project?: ProjectData | null): Promise<McpConfigRecord>;
  setMcpLive(enabled: boolean, project?: ProjectData | null): Promise<McpLiveState>;
  syncMcpProject(project: ProjectData): Promise<McpSyncResult>;
  getMcpLiveState(): Promise<McpLiveState>;
  openGamePreview(project: ProjectData): Promise<void>;
  setGamePreviewPaused(paused: boolean): Promise<void>;
  setGamePreviewTouchControls(visible: boolean): Promise<void>;
  closeGamePreview(): Promise<void>;
  onGamePreviewState(listener: (state: GamePreviewState) => void): Unsubscribe;
  onMcpProjectChanged(listener: (payload: McpProjectChangedPayload) => void): Unsubscribe;
  onProjectFileOpened(listener: (opened: OpenedProject) => void): Unsubscribe;
  onMenuCommand(listener: (id: string) => void): Unsubscribe;
}

declare global {
  interface Window {
    /** Present only inside the desktop shell, once the bridge has started. */
    veltoDesktop?: VeltoDesktopBridge;
  }
}
