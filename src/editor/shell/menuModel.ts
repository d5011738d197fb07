// The in-window menu bar's menus: each item names a command of the command
// table and how the menu labels it.
export type MenuEntry = { command: string; label: string; keys?: string } | { separator: true };

export interface MenuDefinition {
  label: string;
  items: MenuEntry[];
}

const separator: MenuEntry = { separator: true };

export const BROWSER_MENUS: readonly MenuDefinition[] = [
  {
    label: 'File',
    items: [
      { command: 'new-project', label: 'New Project' },
      separator,
      { command: 'save-local', label: 'Save locally', keys: '⌘S' },
      { command: 'open-local', label: 'Open local save' },
      separator,
      { command: 'export-project', label: 'Export project' },
      { command: 'import-project', label: 'Import project' },
      separator,
      { command: 'build-project', label: 'Build Project' },
    ],
  },
  {
    label: 'Edit',
    items: [
      { command: 'undo', label: 'Undo', keys: '⌘Z' },
      { command: 'redo', label: 'Redo', keys: '⇧⌘Z' },
      separator,
      { command: 'copy', label: 'Copy', keys: '⌘C' },
      { command: 'paste', label: 'Paste', keys: '⌘V' },
    ],
  },
  {
    label: 'Scene',
    items: [
      { command: 'new-scene', label: 'New scene' },
      { command: 'duplicate-scene', label: 'Duplicate scene' },
      separator,
      { command: 'delete-scene', label: 'Delete scene' },
    ],
  },
  {
    label: 'GameObject',
    items: [
      { command: 'create-sprite', label: 'Empty Sprite' },
      { command: 'create-text', label: 'Text' },
      separator,
      { command: 'duplicate-selection', label: 'Duplicate', keys: '⌘D' },
      { command: 'delete-selection', label: 'Delete', keys: '⌫' },
    ],
  },
  { label: 'Window', items: [{ command: 'keyboard-shortcuts', label: 'Keyboard Shortcuts' }] },
  {
    label: 'Help',
    items: [
      { command: 'scripting-api', label: 'Scripting API' },
      { command: 'engine-classes', label: 'Engine Classes' },
      { command: 'components-help', label: 'Components' },
      { command: 'events-help', label: 'Events' },
      { command: 'examples-help', label: 'Examples' },
      separator,
      { command: 'keyboard-shortcuts', label: 'Keyboard Shortcuts' },
    ],
  },
];
