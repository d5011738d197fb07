// The editor's built-in commands. Their ids are the native menu's item ids, so
// a menu choice from the host runs the same entry as the in-window menu and the
// shortcuts.
import { errorMessage } from '../../shared/utils/errors';
import { useEditorStore } from '../store';
import type { CommandContext, EditorCommand } from './commandRegistry';
import { currentRunState, pause, play, stop } from './playRouting';
import {
  exportProject,
  importProject,
  openPickedFile,
  openProjectFileWithDialog,
  pickProjectFile,
  PROJECT_FILE_FAILED,
} from './projectRoutes';
import { hasDialog } from './dialogs';
import { useShellStore } from './shellStore';

const editor = () => useEditorStore.getState();
const shell = () => useShellStore.getState();
const editing = () => editor().playMode === 'editing';
const running = () => currentRunState() !== 'editing';
const scriptOpen = () => shell().scriptWorkspace?.hasOpenScript() === true;

/** The focused field's own editing command (undo, redo, copy, paste). */
function fieldCommand(name: 'undo' | 'redo' | 'copy' | 'paste'): void {
  document.execCommand(name);
}

/** ⌘S, the desktop menu's "Save Project File" and the palette's save all take this path. */
export async function saveFromShortcut(saveAs: boolean): Promise<void> {
  const workspace = shell().scriptWorkspace;
  if (!saveAs && workspace?.hasOpenScript()) {
    await workspace.saveActiveScript();
    return;
  }
  await editor().saveDesktopProject(saveAs);
}

async function openProjectCommand(context: CommandContext): Promise<void> {
  try {
    if (context.desktop) {
      await openProjectFileWithDialog();
      return;
    }
    const file = await pickProjectFile();
    if (file) await openPickedFile(file);
  } catch (reason) {
    editor().addConsole('error', errorMessage(reason, PROJECT_FILE_FAILED), 'Desktop');
  }
}

const tool = (id: string, label: string, key: string, value: 'select' | 'move' | 'rotate' | 'scale'): EditorCommand => ({
  id,
  label,
  keys: key,
  shortcuts: [{ key }],
  perform: () => editor().setTransformTool(value),
});

const help = (id: string, label: string, target: { entry?: string; search?: string }): EditorCommand => ({
  id,
  label,
  enabled: () => hasDialog('scripting-help'),
  perform: () => shell().openHelp(target),
});

/** A command that opens a dialog another part of the editor provides: enabled once that dialog is registered. */
const dialog = (id: string, label: string, dialogId: string, extra: Partial<EditorCommand> = {}): EditorCommand => ({
  id,
  label,
  enabled: () => hasDialog(dialogId),
  perform: () => shell().openDialog(dialogId),
  ...extra,
});

export const EDITOR_COMMANDS: readonly EditorCommand[] = [
  // File
  { id: 'new-project', label: 'New Project', keywords: 'empty platformer top down template', perform: () => shell().openDialog('new-project') },
  { id: 'open-project', label: 'Open Project File', perform: openProjectCommand },
  {
    id: 'save-project',
    label: 'Save Project',
    keys: '⌘ S',
    keywords: 'local save',
    shortcuts: [{ key: 's', mod: true, whileTyping: true }],
    perform: () => saveFromShortcut(false),
  },
  {
    id: 'save-project-as',
    label: 'Save Project As…',
    keys: '⇧ ⌘ S',
    shortcuts: [{ key: 's', mod: true, shift: true, whileTyping: true }],
    perform: () => saveFromShortcut(true),
  },
  { id: 'save-local', label: 'Save locally', keys: '⌘ S', perform: () => editor().saveProject() },
  { id: 'open-local', label: 'Open local save', perform: () => void editor().loadSavedProject() },
  { id: 'export-project', label: 'Export project', perform: () => exportProject(editor().project) },
  { id: 'import-project', label: 'Import project', perform: () => importProject() },
  dialog('build-project', 'Build Project', 'build', { keywords: 'export web windows mac linux' }),
  // Edit
  {
    id: 'undo',
    label: 'Undo',
    keys: '⌘ Z',
    shortcuts: [{ key: 'z', mod: true, when: editing }],
    enabled: (context) => context.textFieldFocused || editor().canUndo,
    perform: (context) => (context.textFieldFocused ? fieldCommand('undo') : editor().undo()),
  },
  {
    id: 'redo',
    label: 'Redo',
    keys: '⇧ ⌘ Z',
    shortcuts: [{ key: 'z', mod: true, shift: true, when: editing }],
    enabled: (context) => context.textFieldFocused || editor().canRedo,
    perform: (context) => (context.textFieldFocused ? fieldCommand('redo') : editor().redo()),
  },
  {
    id: 'copy',
    label: 'Copy',
    keys: '⌘ C',
    shortcuts: [{ key: 'c', mod: true }],
    perform: (context) => (context.textFieldFocused ? fieldCommand('copy') : editor().copySelection()),
  },
  {
    id: 'paste',
    label: 'Paste',
    keys: '⌘ V',
    shortcuts: [{ key: 'v', mod: true }],
    perform: (context) => (context.textFieldFocused ? fieldCommand('paste') : editor().pasteClipboard()),
  },
  // Scene
  { id: 'new-scene', label: 'New scene', perform: () => editor().createScene() },
  { id: 'duplicate-scene', label: 'Duplicate scene', perform: () => editor().duplicateActiveScene() },
  { id: 'delete-scene', label: 'Delete scene', perform: () => editor().deleteActiveScene() },
  // GameObject
  { id: 'create-sprite', label: 'Empty Sprite', perform: () => void editor().createSpriteEntity(null, { x: 0, y: 80 }) },
  { id: 'create-text', label: 'Text', perform: () => void editor().createTextEntity('Text', { x: 0, y: 80 }) },
  {
    id: 'duplicate-selection',
    label: 'Duplicate',
    keys: '⌘ D',
    shortcuts: [{ key: 'd', mod: true }],
    perform: () => editor().duplicateSelection(),
  },
  {
    id: 'delete-selection',
    label: 'Delete',
    keys: '⌫',
    shortcuts: [{ key: 'Delete' }, { key: 'Backspace' }],
    perform: () => editor().deleteSelection(),
  },
  // Tools and view
  tool('tool-select', 'Select', 'q', 'select'),
  tool('tool-move', 'Move', 'w', 'move'),
  tool('tool-rotate', 'Rotate', 'e', 'rotate'),
  tool('tool-scale', 'Scale', 'r', 'scale'),
  {
    id: 'frame-scene',
    label: 'Frame scene',
    keys: 'F',
    shortcuts: [{ key: 'f' }],
    enabled: () => shell().sceneView !== null,
    perform: () => shell().sceneView?.frameAll(),
  },
  { id: 'toggle-grid', label: 'Toggle grid', keys: 'G', shortcuts: [{ key: 'g' }], perform: () => editor().setGridVisible(!editor().gridVisible) },
  // Play
  { id: 'play', label: 'Start Play Mode', keys: 'F6', keywords: 'run game', shortcuts: [{ key: 'F6' }], perform: () => play() },
  { id: 'pause', label: 'Pause', keys: 'F7', shortcuts: [{ key: 'F7' }], perform: () => pause() },
  {
    id: 'stop',
    label: 'Stop',
    keys: 'F8 / Esc',
    shortcuts: [{ key: 'F8' }, { key: 'Escape', when: running }],
    perform: () => stop(),
  },
  // Workspace
  {
    id: 'close-script',
    label: 'Close script',
    keys: '⌘ W',
    shortcuts: [{ key: 'w', mod: true, whileTyping: true }],
    enabled: scriptOpen,
    perform: () => shell().scriptWorkspace?.closeActiveScript(),
  },
  dialog('quick-open', 'Quick open script', 'quick-open', { keys: '⌘ P', shortcuts: [{ key: 'p', mod: true, whileTyping: true }] }),
  dialog('command-palette', 'Command / API palette', 'command-palette', {
    keys: '⌘ K',
    shortcuts: [{ key: 'k', mod: true, whileTyping: true }],
  }),
  { id: 'keyboard-shortcuts', label: 'Keyboard Shortcuts', keywords: 'keys commands', perform: () => shell().openDialog('keyboard-shortcuts') },
  // Help
  help('scripting-api', 'Scripting API', {}),
  help('engine-classes', 'Engine Classes', { entry: 'Entity' }),
  help('components-help', 'Components', { entry: 'Transform' }),
  help('events-help', 'Events', { entry: 'Script.onCollisionEnter' }),
  help('examples-help', 'Examples', { search: 'example' }),
  dialog('mcp-setup', 'MCP Server Setup', 'mcp-setup'),
];
