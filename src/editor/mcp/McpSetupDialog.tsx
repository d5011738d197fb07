// "MCP Server Setup": the client configuration that starts the server on the workspace file.
import { useEffect, useState } from 'react';
import { Check, Copy } from 'lucide-react';
import type { McpConfigRecord, VeltoDesktopBridge } from '../../desktop/types';
import { errorMessage } from '../../shared/utils/errors';
import type { EditorStore } from '../store';
import { Button, Dialog } from '../ui';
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
  /** Absent outside the desktop application, where there is no configuration to show. */
  bridge: Pick<VeltoDesktopBridge, 'getMcpConfig'> | undefined;
  onClose: () => void;
}) {
  const [loaded, setLoaded] = useState<Loaded>(null);
  const [copied, setCopied] = useState(false);
  const project = store((state) => state.project);

  useEffect(() => {
    let open = true;
    const asked = bridge ? bridge.getMcpConfig(project) : Promise.reject(new Error('MCP configuration is unavailable'));
    asked.then(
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

  const record = loaded && 'record' in loaded ? loaded.record : null;
  const copy = (text: string) => {
    void navigator.clipboard?.writeText(text).then(
      () => setCopied(true),
      () => {},
    );
  };

  return (
    <Dialog
      kicker="DESKTOP INTEGRATION"
      title="Velto MCP Server"
      closeLabel="Close MCP setup"
      onClose={onClose}
      width={640}
      className="velto-mcp-setup"
      footer={
        <>
          <span className="velto-dialog-footer-note">22 tools · 2 resources · active-project access</span>
          <Button variant="primary" data-autofocus onClick={onClose}>
            Done
          </Button>
        </>
      }
    >
      <p className="velto-mcp-lead">Control every project with one MCP configuration</p>
      <p className="velto-muted">
        Velto keeps an internal workspace synchronized with the active project. Your project does not need to be saved as a JSON file.
      </p>
      {loaded && 'error' in loaded && (
        <p className="velto-mcp-error" role="alert">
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
            <Button icon={copied ? <Check size={14} aria-hidden="true" /> : <Copy size={14} aria-hidden="true" />} onClick={() => copy(configurationText(record))}>
              {copied ? 'Copied' : 'Copy Config'}
            </Button>
          </div>
          <textarea id="velto-mcp-config" className="velto-mcp-config" readOnly spellCheck={false} wrap="off" value={configurationText(record)} rows={12} />
          <p className="velto-muted">
            Add this configuration once, then use the MCP button beside the project name. Live mode follows whichever project is active and applies
            external MCP changes directly in the editor.
          </p>
        </>
      )}
    </Dialog>
  );
}
