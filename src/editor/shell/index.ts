// The editor's shell: what other parts of the editor plug into.
export { registerPanel, type DockSlot, type PanelDefinition } from './panels';
export { registerDialog, type DialogProps } from './dialogs';
export { registerCommands, getCommand, allCommands, runCommand, isCommandEnabled, type EditorCommand, type CommandContext, type Shortcut } from './commandRegistry';
export { focusContext, menuContext, reportCommandFailure } from './commandContext';
export { useShellStore, PANE_LIMITS, type ScriptWorkspaceBinding, type SceneViewBinding, type HelpTarget } from './shellStore';
export { play, pause, stop, useRunState, currentRunState } from './playRouting';
export { saveFromShortcut } from './editorCommands';
export { registerScriptTemplateGenerator, type ScriptTemplateGenerator } from './starterScripts';
export { PanelErrorBoundary } from './PanelErrorBoundary';
