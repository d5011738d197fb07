// The application menu the editor installs through the shell. The shell builds
// the native menu; picking a custom item sends its id back as
// "velto:menu-command". Saving has no accelerator here: the editor binds that
// key itself so it also works while a text field has focus.
export type MenuItem =
  | { id: string; label: string; accelerator?: string }
  | { separator: true }
  | { predefined: 'quit' | 'minimize' | 'close' };

export interface Submenu {
  label: string;
  items: MenuItem[];
}

const separator: MenuItem = { separator: true };

export const APPLICATION_MENU: readonly Submenu[] = [
  { label: 'Velto', items: [{ predefined: 'quit' }] },
  {
    label: 'File',
    items: [
      { id: 'new-project', label: 'New Project…', accelerator: 'CmdOrCtrl+N' },
      { id: 'open-project', label: 'Open Project File…', accelerator: 'CmdOrCtrl+O' },
      separator,
      { id: 'save-project', label: 'Save Project File' },
      { id: 'save-project-as', label: 'Save Project As…' },
      { id: 'save-local', label: 'Save Locally' },
      { id: 'open-local', label: 'Open Local Save' },
      separator,
      { id: 'export-project', label: 'Export Project…' },
      { id: 'import-project', label: 'Import Project…' },
      separator,
      { id: 'build-project', label: 'Build Project…', accelerator: 'CmdOrCtrl+Shift+B' },
    ],
  },
  {
    label: 'Edit',
    items: [
      { id: 'undo', label: 'Undo', accelerator: 'CmdOrCtrl+Z' },
      { id: 'redo', label: 'Redo', accelerator: 'CmdOrCtrl+Shift+Z' },
      separator,
      { id: 'copy', label: 'Copy', accelerator: 'CmdOrCtrl+C' },
      { id: 'paste', label: 'Paste', accelerator: 'CmdOrCtrl+V' },
    ],
  },
  {
    label: 'Scene',
    items: [
      { id: 'new-scene', label: 'New Scene' },
      { id: 'duplicate-scene', label: 'Duplicate Scene' },
      separator,
      { id: 'delete-scene', label: 'Delete Scene' },
    ],
  },
  {
    label: 'GameObject',
    items: [
      { id: 'create-sprite', label: 'Empty Sprite' },
      { id: 'create-text', label: 'Text' },
      separator,
      { id: 'duplicate-selection', label: 'Duplicate Selection', accelerator: 'CmdOrCtrl+D' },
      { id: 'delete-selection', label: 'Delete Selection' },
    ],
  },
  {
    label: 'Window',
    items: [{ id: 'keyboard-shortcuts', label: 'Keyboard Shortcuts' }, separator, { predefined: 'minimize' }, { predefined: 'close' }],
  },
  {
    label: 'Help',
    items: [
      { id: 'scripting-api', label: 'Scripting API' },
      { id: 'engine-classes', label: 'Engine Classes' },
      { id: 'components-help', label: 'Components' },
      { id: 'events-help', label: 'Events' },
      { id: 'examples-help', label: 'Examples' },
      separator,
      { id: 'mcp-setup', label: 'MCP Server Setup' },
    ],
  },
];

/** Every custom item's id, in menu order. */
export function menuCommandIds(menu: readonly Submenu[] = APPLICATION_MENU): string[] {
  return menu.flatMap((submenu) => submenu.items.flatMap((item) => ('id' in item ? [item.id] : [])));
}
