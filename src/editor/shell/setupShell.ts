// Fills the shell's tables once per page: the built-in commands, the frame's
// panels and placeholders, and the shell's own dialogs.
import { registerCommands } from './commandRegistry';
import { registerBuiltinPanels } from './builtinPanels';
import { registerDialog } from './dialogs';
import { EDITOR_COMMANDS } from './editorCommands';
import { setupScriptWorkspace } from '../../script-workspace/setupScriptWorkspace';

let done = false;

export function setupShell(): void {
  if (done) return;
  done = true;
  registerCommands(EDITOR_COMMANDS);
  registerBuiltinPanels();
  registerDialog('new-project', () => import('./NewProjectDialog'));
  registerDialog('keyboard-shortcuts', () => import('./ShortcutReferenceDialog'));
  registerDialog('build', () => import('../build/BuildDialog'));
  registerDialog('mcp-setup', () => import('../mcp/McpSetup'));
  setupScriptWorkspace();
}
