// The script editor's session: which scripts are open, the split and Vim mode, kept in local
// storage so they survive a restart. Reading is forgiving field by field; the result is then
// reconciled with the scripts the project has.
import type { KeyValueStorage } from '../../engine/project/ProjectStorage';

export const SCRIPT_SESSION_KEY = 'velto.script-editor.session.v1';
export const RECENTLY_CLOSED_LIMIT = 12;

export type SplitDirection = 'vertical' | 'horizontal';

export interface ScriptSession {
  openAssetIds: string[];
  activeAssetId: string | null;
  recentlyClosedAssetIds: string[];
  splitAssetId: string | null;
  splitDirection: SplitDirection;
  vimModeEnabled: boolean;
}

const ids = (value: unknown): string[] => (Array.isArray(value) ? value.filter((item): item is string => typeof item === 'string') : []);
const id = (value: unknown): string | null => (typeof value === 'string' ? value : null);

export function readScriptSession(storage: KeyValueStorage): ScriptSession {
  let raw: Record<string, unknown> = {};
  try {
    const parsed: unknown = JSON.parse(storage.getItem(SCRIPT_SESSION_KEY) ?? '{}');
    if (parsed && typeof parsed === 'object' && !Array.isArray(parsed)) raw = parsed as Record<string, unknown>;
  } catch {
    // An unreadable record gives the defaults.
  }
  return {
    openAssetIds: [...new Set(ids(raw.openAssetIds))],
    activeAssetId: id(raw.activeAssetId),
    recentlyClosedAssetIds: [...new Set(ids(raw.recentlyClosedAssetIds))],
    splitAssetId: id(raw.splitAssetId),
    splitDirection: raw.splitDirection === 'horizontal' ? 'horizontal' : 'vertical',
    vimModeEnabled: raw.vimModeEnabled === true,
  };
}

/** The session with everything that does not name one of the given scripts dropped. */
export function reconcileSession(session: ScriptSession, scriptIds: ReadonlySet<string>): ScriptSession {
  const openAssetIds = session.openAssetIds.filter((item) => scriptIds.has(item));
  const active = session.activeAssetId !== null && openAssetIds.includes(session.activeAssetId) ? session.activeAssetId : null;
  return {
    ...session,
    openAssetIds,
    activeAssetId: active ?? openAssetIds.at(-1) ?? null,
    recentlyClosedAssetIds: session.recentlyClosedAssetIds.filter((item) => scriptIds.has(item)).slice(0, RECENTLY_CLOSED_LIMIT),
    splitAssetId: session.splitAssetId !== null && scriptIds.has(session.splitAssetId) ? session.splitAssetId : null,
  };
}

export function sessionOf(state: ScriptSession): ScriptSession {
  const { openAssetIds, activeAssetId, recentlyClosedAssetIds, splitAssetId, splitDirection, vimModeEnabled } = state;
  return { openAssetIds, activeAssetId, recentlyClosedAssetIds, splitAssetId, splitDirection, vimModeEnabled };
}

export function writeScriptSession(storage: KeyValueStorage, session: ScriptSession): void {
  try {
    storage.setItem(SCRIPT_SESSION_KEY, JSON.stringify(sessionOf(session)));
  } catch {
    // A full or refused storage only costs the session, never the edit.
  }
}
