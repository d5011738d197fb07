// Generated from host/commands.json by tools/bridge/generate.mjs: edit the manifest, then run
// `node tools/bridge/generate.mjs --ts` (the build does it too).
import type {
  ApplicationMenu,
  BuildRequest,
  BuildResult,
  BulkEndpoint,
  DialogFilter,
  McpConfigRecord,
  McpLiveState,
  McpProjectChangedPayload,
  McpSyncResult,
  OpenedProject,
  PortableGameRecord,
  ProjectData,
  RecentProjectEntry,
  RecentProjectPreview,
} from './bridgeRecords';

/** Each host command: the arguments it takes and the value it answers with. */
export interface HostCommands {
  "desktop_platform": { args: Record<string, never>; result: string };
  "current_project_path": { args: Record<string, never>; result: string | null };
  "open_project_file": { args: { projectPath: string }; result: OpenedProject };
  "open_recent_project": { args: { projectPath: string }; result: OpenedProject };
  "get_recent_projects": { args: Record<string, never>; result: RecentProjectEntry[] };
  "remember_recent_project": { args: { projectPath: string; projectId?: string | null; name?: string | null; preview?: RecentProjectPreview | null }; result: null };
  "consume_opened_project": { args: Record<string, never>; result: OpenedProject | null };
  "save_project_file": { args: { projectPath: string; project: ProjectData }; result: OpenedProject };
  "reimport_project_assets": { args: { project: ProjectData }; result: OpenedProject };
  "set_mcp_live": { args: { enabled: boolean; project?: ProjectData | null }; result: McpLiveState };
  "get_mcp_live_state": { args: Record<string, never>; result: McpLiveState };
  "get_mcp_config": { args: { project?: ProjectData | null }; result: McpConfigRecord };
  "sync_mcp_project": { args: { project: ProjectData }; result: McpSyncResult };
  "take_mcp_project_change": { args: Record<string, never>; result: McpProjectChangedPayload | null };
  "get_portable_game": { args: Record<string, never>; result: PortableGameRecord | null };
  "get_game_preview_project": { args: Record<string, never>; result: ProjectData };
  "set_game_preview_paused": { args: { paused: boolean }; result: null };
  "set_game_preview_touch_controls": { args: { visible: boolean }; result: null };
  "get_game_preview_touch_controls": { args: Record<string, never>; result: boolean };
  "close_game_preview": { args: Record<string, never>; result: null };
  "open_game_preview": { args: { project: ProjectData }; result: null };
  "build_project": { args: { request: BuildRequest }; result: BuildResult };
  "read_game_save": { args: Record<string, never>; result: string | null };
  "write_game_save": { args: { text: string }; result: null };
  "shell:window_label": { args: Record<string, never>; result: string };
  "shell:bulk_endpoint": { args: Record<string, never>; result: BulkEndpoint | null };
  "shell:set_menu": { args: { menu: ApplicationMenu }; result: null };
  "shell:open_dialog": { args: { title?: string | null; multiple?: boolean | null; directory?: boolean | null; canCreateDirectories?: boolean | null; filters?: DialogFilter[] | null }; result: string | string[] | null };
  "shell:save_dialog": { args: { title?: string | null; defaultPath?: string | null; filters?: DialogFilter[] | null }; result: string | null };
}

export type HostCommandName = keyof HostCommands;

/** The windows that may call each command, as the host enforces it. */
export const HOST_COMMAND_WINDOWS: { readonly [C in HostCommandName]: readonly string[] } = {
  "desktop_platform": ["main"],
  "current_project_path": ["main"],
  "open_project_file": ["main"],
  "open_recent_project": ["main"],
  "get_recent_projects": ["main"],
  "remember_recent_project": ["main"],
  "consume_opened_project": ["main"],
  "save_project_file": ["main"],
  "reimport_project_assets": ["main"],
  "set_mcp_live": ["main"],
  "get_mcp_live_state": ["main"],
  "get_mcp_config": ["main"],
  "sync_mcp_project": ["main"],
  "take_mcp_project_change": ["main"],
  "get_portable_game": ["main", "game-preview"],
  "get_game_preview_project": ["main", "game-preview"],
  "set_game_preview_paused": ["main"],
  "set_game_preview_touch_controls": ["main"],
  "get_game_preview_touch_controls": ["main", "game-preview"],
  "close_game_preview": ["main"],
  "open_game_preview": ["main"],
  "build_project": ["main"],
  "read_game_save": ["main", "game-preview"],
  "write_game_save": ["main", "game-preview"],
  "shell:window_label": ["main", "game-preview"],
  "shell:bulk_endpoint": ["main", "game-preview"],
  "shell:set_menu": ["main"],
  "shell:open_dialog": ["main"],
  "shell:save_dialog": ["main"],
};

/** Commands that run off the GUI thread (file worker or task pool): the page sends them over the loopback channel. */
export const HOST_LOOPBACK_COMMANDS: readonly HostCommandName[] = [
  "open_project_file",
  "open_recent_project",
  "get_recent_projects",
  "remember_recent_project",
  "consume_opened_project",
  "save_project_file",
  "reimport_project_assets",
  "set_mcp_live",
  "get_mcp_config",
  "sync_mcp_project",
  "take_mcp_project_change",
  "get_game_preview_project",
  "open_game_preview",
  "build_project",
  "read_game_save",
  "write_game_save",
];
