// The MCP setup dialog as the shell opens it (dialog id "mcp-setup").
import type { DialogProps } from '../shell/dialogs';
import { useEditorStore } from '../store';
import { McpSetupDialog } from './McpSetupDialog';

export default function McpSetup({ onClose }: DialogProps) {
  return <McpSetupDialog store={useEditorStore} bridge={typeof window === 'undefined' ? undefined : window.veltoDesktop} onClose={onClose} />;
}
