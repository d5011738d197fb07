// "MCP Server Setup": the client configuration that starts the server on the workspace file.
import { useEffect, useRef, useState } from 'react';
import { Check, Copy, X } from 'lucide-react';
import type { McpConfigRecord, VeltoDesktopBridge } from '../../desktop/types';
import { errorMessage } from '../../shared/utils/errors';
import type { EditorStore } from '../store';
import './mcp.css';

export const COPIED_MS = 1600;

export function configurationText(record: McpConfigRecord): string {
  return JSON.stringify(record.config, null, 2);
}

type Loaded = { record: McpConfigRecord } | { error: string } | null;

export function McpSetupDialog({
  store,
  bridge,
  onClose,
}: {
  store: EditorStore;
  bridge: Pick<VeltoDesktopBridge, 'getMcpConfig'>;
  onClose: () => void;
}) {
  const [loaded, setLoaded] = useState<Loaded>(null);
  const [copied, setCopied] = useState(false);
  const project = store((state) => state.project);
  const doneRef = useRef<HTMLButtonElement>(null);

  useEffect(() => {
    let open = true;
    bridge.getMcpConfig(project).then(
      (record) => open && setLoaded({ record }),
      (error: unknown) => open && setLoaded({ error: errorMessage(error, 'MCP configuration is unavailable') }),
    );
    // A result that arrives after the dialog closed (or after a newer request) is dropped.
    return () => {
      open = false;
    };
  }, [bridge, project]);

  useEffect(() => {
    if (!copied) return;
    const timer = setTimeout(() => setCopied(false), COPIED_MS);
    return () => clearTimeout(timer);
  }, [copied]);

  useEffect(() => doneRef.current?.focus(), []);

  const record = loaded && 'record' in loaded ? loaded.record : null;
  const copy = (text: string) => {
    void navigator.clipboard?.writeText(text).then(
      () => setCopied(true),
      () => {},
    );
  };

  return (
    <div
      className="velto-dialog-backdrop"
      onPointerDown={(event) => event.target === event.currentTarget && onClose()}
      onKeyDown={(event) => event.key === 'Escape' && onClose()}
    >
      <section className="velto-dialog velto-mcp-setup" role="dialog" aria-modal="true" aria-labelledby="velto-mcp-setup-title">
        <header className="velto-dialog-header">
          <div>
            <p className="velto-dialog-eyebrow">DESKTOP INTEGRATION</p>
            <h2 id="velto-mcp-setup-title">Velto MCP Server</h2>
          </div>
          <button type="button" className="velto-icon-button" aria-label="Close MCP setup" onClick={onClose}>
            <X size={16} aria-hidden="true" />
          </button>
        </header>
        <div className="velto-dialog-body">
          <p className="velto-mcp-lead">Control every project with one MCP configuration</p>
          <p className="velto-dialog-note">
            Velto keeps an internal workspace synchronized with the active project. Your project does not need to be saved as a JSON file.
          </p>
          {loaded && 'error' in loaded && (
            <p className="velto-dialog-error" role="alert">
              {loaded.error}
            </p>
          )}
          {record?.available && (
            <>
              <dl className="velto-mcp-facts">
                <dt>Workspace</dt>
                <dd>{record.projectPath}</dd>
                <dt>Server</dt>
                <dd>{record.serverPath}</dd>
                <dt>Transport</dt>
                <dd>stdio · spawned by client</dd>
              </dl>
              <div className="velto-mcp-config-head">
                <label htmlFor="velto-mcp-config">MCP client configuration</label>
                <button type="button" className="velto-button" onClick={() => copy(configurationText(record))}>
                  {copied ? <Check size={14} aria-hidden="true" /> : <Copy size={14} aria-hidden="true" />}
                  {copied ? 'Copied' : 'Copy Config'}
                </button>
              </div>
              <textarea id="velto-mcp-config" className="velto-mcp-config" readOnly spellCheck={false} value={configurationText(record)} rows={12} />
              <p className="velto-dialog-note">
                Add this configuration once, then use the MCP button beside the project name. Live mode follows whichever project is active and
                applies external MCP changes directly in the editor.
              </p>
            </>
          )}
        </div>
        <footer className="velto-dialog-footer">
          <span className="velto-dialog-note">22 tools · 2 resources · active-project access</span>
          <button type="button" ref={doneRef} className="velto-button velto-button-primary" onClick={onClose}>
            Done
          </button>
        </footer>
      </section>
    </div>
  );
}
