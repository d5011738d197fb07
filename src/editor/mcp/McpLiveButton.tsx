// The MCP Live toggle of the editor's top bar (desktop only).
import { useEffect, useMemo, useSyncExternalStore } from 'react';
import { LoaderCircle, Plug } from 'lucide-react';
import { useEditorStore, type EditorStore } from '../store';
import { McpLiveSync, type McpLiveBridge } from './McpLiveSync';
import './mcp.css';

/** One live-sync controller for as long as the component using it is mounted. */
export function useMcpLiveSync(store: EditorStore, bridge: McpLiveBridge): McpLiveSync {
  const sync = useMemo(() => new McpLiveSync(store, bridge), [store, bridge]);
  useEffect(() => sync.mount(), [sync]);
  return sync;
}

export function McpLiveButton({ store, bridge }: { store: EditorStore; bridge: McpLiveBridge }) {
  const sync = useMcpLiveSync(store, bridge);
  const { active, busy } = useSyncExternalStore(sync.subscribe, sync.getSnapshot);
  const title = active ? 'Stop MCP live project sync' : 'Start MCP live project sync';
  return (
    <button
      type="button"
      className="velto-mcp-live"
      data-active={active}
      aria-pressed={active}
      aria-busy={busy}
      title={title}
      aria-label={title}
      onClick={() => void sync.toggle()}
    >
      {busy ? (
        <LoaderCircle className="velto-mcp-spinner" size={14} aria-hidden="true" />
      ) : (
        <Plug size={14} aria-hidden="true" fill={active ? 'currentColor' : 'none'} />
      )}
      <span className="velto-mcp-live-label">MCP</span>
      <span className="velto-mcp-live-state">{active ? 'Live' : 'Offline'}</span>
    </button>
  );
}

/** The button for the editor's own top bar: present only in the desktop application. */
export function EditorMcpLiveButton() {
  const bridge = typeof window === 'undefined' ? undefined : window.veltoDesktop;
  return bridge ? <McpLiveButton store={useEditorStore} bridge={bridge} /> : null;
}
