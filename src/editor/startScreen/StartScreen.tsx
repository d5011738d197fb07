// The launcher's recent projects: the local workspace and, in the desktop
// app, the host's recent list, each with its thumbnail and when it was last used.
import { useEffect, useState } from 'react';
import type { ProjectData } from '../../shared/types';
import type { ProjectStorage } from '../../engine/project/ProjectStorage';
import { LOCAL_WORKSPACE_PATH, mergeRecentProjects, relativeTimeLabel, type RecentProjectEntry } from '../../desktop/recentProjects';
import type { OpenedProject, VeltoDesktopBridge } from '../../desktop/types';
import { localWorkspaceEntries } from './localWorkspaceEntry';
import { RecentProjectThumbnail } from './RecentProjectThumbnail';

export interface StartScreenProps {
  bridge?: VeltoDesktopBridge;
  storage: Pick<ProjectStorage, 'load'>;
  onOpenLocalWorkspace(project: ProjectData): void;
  onOpenProjectFile(opened: OpenedProject): void;
  now?: () => number;
  /** A failure of another launcher route, shown under the list like the list's own. */
  message?: string | null;
  /** Another launcher route is opening a project: the entries are disabled. */
  busy?: boolean;
}

export const RECENT_LOAD_FAILED = 'Recent projects could not be loaded';
export const LOCAL_LOAD_FAILED = 'The local workspace could not be loaded';
export const DESKTOP_REQUIRED = 'Recent project files require the desktop app';
export const RECENT_OPEN_FAILED = 'Recent project could not be opened';
const PLACEHOLDER_ROWS = 3;

function failureText(reason: unknown, fallback: string): string {
  if (typeof reason === 'string' && reason !== '') return reason;
  if (reason instanceof Error && reason.message !== '') return reason.message;
  return fallback;
}

function sceneLine(entry: RecentProjectEntry): string {
  if (!entry.preview) return 'Velto project';
  const count = entry.preview.entityCount;
  return `${entry.preview.sceneName || 'Project scene'} · ${count} ${count === 1 ? 'entity' : 'entities'}`;
}

export function StartScreen({ bridge, storage, onOpenLocalWorkspace, onOpenProjectFile, now = Date.now, message: outside = null, busy = false }: StartScreenProps) {
  const [entries, setEntries] = useState<RecentProjectEntry[]>(() => localWorkspaceEntries(storage));
  const [loading, setLoading] = useState(bridge !== undefined);
  const [message, setMessage] = useState<string | null>(null);
  const [opening, setOpening] = useState<string | null>(null);

  useEffect(() => {
    if (!bridge) return undefined;
    let live = true;
    bridge.getRecentProjects().then(
      (desktop) => {
        if (!live) return;
        setEntries(mergeRecentProjects(localWorkspaceEntries(storage), desktop));
        setLoading(false);
      },
      () => {
        if (!live) return;
        setMessage(RECENT_LOAD_FAILED);
        setLoading(false);
      },
    );
    return () => {
      live = false;
    };
  }, [bridge, storage]);

  async function open(entry: RecentProjectEntry): Promise<void> {
    setMessage(null);
    if (entry.path === LOCAL_WORKSPACE_PATH) {
      const project = storage.load();
      if (project) onOpenLocalWorkspace(project);
      else setMessage(LOCAL_LOAD_FAILED);
      return;
    }
    if (!bridge) {
      setMessage(DESKTOP_REQUIRED);
      return;
    }
    setOpening(entry.path);
    try {
      onOpenProjectFile(await bridge.openRecentProject(entry.path));
    } catch (reason) {
      setMessage(failureText(reason, RECENT_OPEN_FAILED));
    } finally {
      setOpening(null);
    }
  }

  const shown = message ?? outside;
  return (
    <section className="velto-start-screen" aria-label="Recent projects">
      <header className="velto-recent-header">
        <h2>Recent Projects</h2>
        {!loading && <span className="velto-muted">{`${entries.length} ${entries.length === 1 ? 'project' : 'projects'}`}</span>}
      </header>
      {loading && entries.length === 0 ? (
        <ul className="velto-recent-list" aria-busy="true">
          {Array.from({ length: PLACEHOLDER_ROWS }, (_, index) => (
            <li key={index} className="velto-recent-placeholder" aria-hidden="true" />
          ))}
        </ul>
      ) : entries.length === 0 ? (
        <div className="velto-recent-empty">
          <strong>No recent projects yet.</strong>
          <span>Your saved projects will appear here with a scene preview.</span>
        </div>
      ) : (
        <ul className="velto-recent-list">
          {entries.map((entry) => {
            const local = entry.path === LOCAL_WORKSPACE_PATH;
            return (
              <li key={`${entry.path}:${entry.projectId ?? ''}`}>
                <button
                  type="button"
                  className="velto-recent-entry"
                  title={local ? 'Local workspace' : entry.path}
                  disabled={opening !== null || busy}
                  onClick={() => void open(entry)}
                >
                  <RecentProjectThumbnail preview={entry.preview} />
                  <span className="velto-recent-text">
                    <span className="velto-recent-name">{opening === entry.path ? 'Opening...' : entry.name}</span>
                    <span className="velto-recent-scene">{sceneLine(entry)}</span>
                  </span>
                  <span className="velto-recent-time">
                    {local || entry.lastOpenedAt === null ? 'Local workspace' : relativeTimeLabel(entry.lastOpenedAt, now())}
                  </span>
                </button>
              </li>
            );
          })}
        </ul>
      )}
      {shown && (
        <p role="alert" className="velto-start-message">
          {shown}
        </p>
      )}
    </section>
  );
}
