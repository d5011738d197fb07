// The browser-side workspace as a start-screen entry.
import type { ProjectStorage } from '../../engine/project/ProjectStorage';
import { createRecentProjectPreview, LOCAL_WORKSPACE_PATH, type RecentProjectEntry } from '../../desktop/recentProjects';

export function localWorkspaceEntries(storage: Pick<ProjectStorage, 'load'>): RecentProjectEntry[] {
  const project = storage.load();
  if (!project) return [];
  const entry: RecentProjectEntry = { path: LOCAL_WORKSPACE_PATH, name: project.name, lastOpenedAt: null };
  if (typeof project.id === 'string') entry.projectId = project.id;
  try {
    entry.preview = createRecentProjectPreview(project);
  } catch {
    // Listed without a thumbnail.
  }
  return [entry];
}
