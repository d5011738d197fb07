// The record types that host/commands.json names for arguments and results,
// gathered in one module for the generated command map (hostCommands.ts).
import type { Submenu } from './applicationMenu';

export type { BuildRequest, BuildResult, ProjectData } from '../shared/types';
export type { RecentProjectEntry, RecentProjectPreview } from './recentProjects';
export type { McpConfigRecord, McpLiveState, McpProjectChangedPayload, McpSyncResult, OpenedProject, PortableGameRecord } from './types';

export type ApplicationMenu = readonly Submenu[];

/** Where the page sends the file commands' documents as bytes (the host's loopback channel). */
export interface BulkEndpoint {
  url: string;
}

/** A file dialog's filter: "Velto Project" with the extensions ["velto"]. */
export interface DialogFilter {
  name: string;
  extensions: string[];
}
