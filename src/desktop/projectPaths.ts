// Remembers, per project id, the file each project was last opened from or
// saved to, in local storage. Storage may be missing, full or hold anything:
// a failed read means "no path", a failed write is ignored.
export const PROJECT_PATHS_KEY = 'velto.desktop.project-paths.v1';

export type KeyValueStorage = Pick<Storage, 'getItem' | 'setItem'>;

function readMap(storage: KeyValueStorage): Record<string, unknown> {
  const parsed: unknown = JSON.parse(storage.getItem(PROJECT_PATHS_KEY) ?? '{}');
  if (parsed === null || typeof parsed !== 'object' || Array.isArray(parsed)) throw new Error('not a path map');
  return parsed as Record<string, unknown>;
}

export function readProjectPath(storage: KeyValueStorage | null, projectId: string): string | null {
  if (!storage) return null;
  try {
    const value = readMap(storage)[projectId];
    return typeof value === 'string' ? value : null;
  } catch {
    return null;
  }
}

export function writeProjectPath(storage: KeyValueStorage | null, projectId: string, path: string): void {
  if (!storage) return;
  try {
    const map = readMap(storage);
    map[projectId] = path;
    storage.setItem(PROJECT_PATHS_KEY, JSON.stringify(map));
  } catch {
    // A lost entry only means the next save asks for a file name again.
  }
}

/** The page's local storage, or null where it cannot be reached (Node, blocked storage). */
export function pageStorage(): KeyValueStorage | null {
  try {
    return typeof localStorage === 'undefined' ? null : localStorage;
  } catch {
    return null;
  }
}
