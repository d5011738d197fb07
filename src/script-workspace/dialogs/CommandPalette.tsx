// The command and API palette: the editor's commands found by label and keywords, then the
// scripting reference's matches. Enter runs the first command, else opens the first entry.
import { useState } from 'react';
import { allCommands, getCommand, isCommandEnabled, menuContext, reportCommandFailure, runCommand, type DialogProps, type EditorCommand } from '../../editor/shell';
import { useApiHelpStore } from '../help/apiHelpStore';
import { searchApiReference } from '../help/apiReference';
import { PaletteFrame } from './PaletteFrame';

// The palette's own commands, each run through the editor's command table.
export const PALETTE_COMMANDS: readonly { id: string; label: string; keywords: string; command: string }[] = [
  { id: 'create-script', label: 'Create TypeScript Script', keywords: 'new code asset', command: 'create-script' },
  { id: 'build', label: 'Build Project', keywords: 'export web windows mac linux', command: 'build-project' },
  { id: 'new-project', label: 'New Project', keywords: 'empty platformer top down template', command: 'new-project' },
  { id: 'save', label: 'Save Project', keywords: 'local save', command: 'save-project' },
  { id: 'play', label: 'Start Play Mode', keywords: 'run game', command: 'play' },
  { id: 'api', label: 'Open Scripting API', keywords: 'help docs reference', command: 'scripting-api' },
  { id: 'shortcuts', label: 'Keyboard Shortcuts', keywords: 'keys commands', command: 'keyboard-shortcuts' },
];

const COMMAND_LIMIT = 7;

interface PaletteItem {
  key: string;
  label: string;
  keys?: string;
  command: string;
}

/** The palette's commands first, then every other menu command, matched on label and keywords. */
export function paletteCommands(text: string): PaletteItem[] {
  const needle = text.trim().toLowerCase();
  const own = PALETTE_COMMANDS.map((entry) => ({ key: entry.id, label: entry.label, keywords: entry.keywords, command: entry.command }));
  const ownIds = new Set(own.map((entry) => entry.command));
  const rest = allCommands()
    .filter((command: EditorCommand) => !ownIds.has(command.id) && command.id !== 'command-palette')
    .map((command) => ({ key: command.id, label: command.label, keywords: command.keywords ?? '', command: command.id }));
  return [...own, ...rest]
    .filter((entry) => `${entry.label} ${entry.keywords}`.toLowerCase().includes(needle))
    .slice(0, COMMAND_LIMIT)
    .map((entry) => ({ ...entry, keys: getCommand(entry.command)?.keys }));
}

export default function CommandPalette({ onClose }: DialogProps) {
  const [text, setText] = useState('');
  const commands = paletteCommands(text).filter((item) => {
    const command = getCommand(item.command);
    return command !== undefined && isCommandEnabled(command, menuContext());
  });
  const entries = searchApiReference(text, text.trim() ? 10 : 5);
  const run = (item: PaletteItem) => {
    onClose();
    runCommand(item.command, menuContext(), reportCommandFailure);
  };
  const openEntry = (id: string) => {
    onClose();
    useApiHelpStore.getState().openDocumentation(id);
  };
  const enter = () => {
    if (commands[0]) run(commands[0]);
    else if (entries[0]) openEntry(entries[0].id);
  };
  return (
    <PaletteFrame
      label="Command and API palette"
      placeholder="Search commands and scripting APIs"
      closeLabel="Close command palette"
      hint="⌘K"
      text={text}
      onText={setText}
      onClose={onClose}
      onEnter={enter}
    >
      {commands.length === 0 && entries.length === 0 && <p className="velto-palette-empty">No command or API matches “{text}”.</p>}
      {commands.length > 0 && (
        <>
          <div className="velto-palette-section">Commands</div>
          <ul className="velto-palette-list" role="listbox" aria-label="Commands">
            {commands.map((item, index) => (
              <li key={item.key} role="option" aria-selected={index === 0} data-first={index === 0} onClick={() => run(item)}>
                <span className="velto-palette-name">{item.label}</span>
                {item.keys && <kbd className="velto-kbd">{item.keys}</kbd>}
                <span className="velto-palette-detail">Command</span>
              </li>
            ))}
          </ul>
        </>
      )}
      {entries.length > 0 && (
        <>
          <div className="velto-palette-section">API Reference</div>
          <ul className="velto-palette-list" role="listbox" aria-label="API Reference">
            {entries.map((entry, index) => (
              <li key={entry.id} role="option" aria-selected={commands.length === 0 && index === 0} onClick={() => openEntry(entry.id)}>
                <span className="velto-palette-name velto-mono">{entry.qualifiedName}</span>
                <span className="velto-palette-detail">
                  {entry.category} · {entry.kind}
                </span>
              </li>
            ))}
          </ul>
        </>
      )}
    </PaletteFrame>
  );
}
