// One table of editor commands: id → label, shortcut, action and when it
// applies. The native menu, the in-window menu, the window shortcuts and the
// command palette all run commands from here, so they cannot drift apart.
export interface CommandContext {
  /** The focused element is a text input, a text area, a choice list or editable content. */
  typing: boolean;
  /** The focused element is a text input, a text area or editable content (not a choice list). */
  textFieldFocused: boolean;
  /** The page runs inside the desktop host. */
  desktop: boolean;
}

export interface Shortcut {
  /** The key as `KeyboardEvent.key` gives it ("z", "F6", "Delete", "Escape"), compared without regard to case. */
  key: string;
  /** Command on macOS, Control elsewhere. */
  mod?: boolean;
  shift?: boolean;
  /** Also active while the user is typing in a field. */
  whileTyping?: boolean;
  /** An extra condition of this binding alone (Escape stops only while a game runs). */
  when?: (context: CommandContext) => boolean;
}

export interface EditorCommand {
  id: string;
  label: string;
  /** Keys as the menus and the reference show them ("⌘ Z"). */
  keys?: string;
  shortcuts?: Shortcut[];
  /** Also found by these words in the palette. */
  keywords?: string;
  /** Whether the command can run now; menus show it disabled otherwise. */
  enabled?: (context: CommandContext) => boolean;
  perform(context: CommandContext): void | Promise<unknown>;
}

const commands = new Map<string, EditorCommand>();

function shortcutSignature(shortcut: Shortcut): string {
  return `${shortcut.mod ? 'mod+' : ''}${shortcut.shift ? 'shift+' : ''}${shortcut.key.toLowerCase()}`;
}

/** Adds commands to the table. An id or a key combination that is already taken is a programming error. */
export function registerCommands(entries: readonly EditorCommand[]): () => void {
  const taken = new Map<string, string>();
  for (const command of commands.values()) {
    for (const shortcut of command.shortcuts ?? []) taken.set(shortcutSignature(shortcut), command.id);
  }
  for (const entry of entries) {
    if (commands.has(entry.id)) throw new Error(`Command ${entry.id} is registered twice`);
    for (const shortcut of entry.shortcuts ?? []) {
      const signature = shortcutSignature(shortcut);
      const owner = taken.get(signature);
      if (owner !== undefined) throw new Error(`Shortcut ${signature} of ${entry.id} is already bound to ${owner}`);
      taken.set(signature, entry.id);
    }
  }
  for (const entry of entries) commands.set(entry.id, entry);
  return () => {
    for (const entry of entries) if (commands.get(entry.id) === entry) commands.delete(entry.id);
  };
}

export function getCommand(id: string): EditorCommand | undefined {
  return commands.get(id);
}

export function allCommands(): EditorCommand[] {
  return [...commands.values()];
}

export function isCommandEnabled(command: EditorCommand, context: CommandContext): boolean {
  return command.enabled ? command.enabled(context) : true;
}

/**
 * Runs a command by id when it is known and enabled; returns whether it ran.
 * A failure is reported through `onError` rather than thrown at the caller (a
 * menu or a key handler has nobody to throw to).
 */
export function runCommand(id: string, context: CommandContext, onError: (reason: unknown) => void): boolean {
  const command = commands.get(id);
  if (!command || !isCommandEnabled(command, context)) return false;
  try {
    const result = command.perform(context);
    if (result && typeof (result as Promise<unknown>).then === 'function') (result as Promise<unknown>).catch(onError);
  } catch (reason) {
    onError(reason);
  }
  return true;
}

export interface KeyStroke {
  key: string;
  metaKey: boolean;
  ctrlKey: boolean;
  shiftKey: boolean;
  altKey: boolean;
}

/** The command a key press runs now, if any: its binding matches, applies while typing if needed, and it is enabled. */
export function commandForKey(stroke: KeyStroke, context: CommandContext, mac: boolean): EditorCommand | null {
  const mod = mac ? stroke.metaKey : stroke.ctrlKey;
  // The other modifier (Control on macOS, Meta elsewhere) and Alt belong to the system.
  const foreign = mac ? stroke.ctrlKey : stroke.metaKey;
  if (foreign || stroke.altKey) return null;
  const key = stroke.key.toLowerCase();
  for (const command of commands.values()) {
    for (const shortcut of command.shortcuts ?? []) {
      if (shortcut.key.toLowerCase() !== key || Boolean(shortcut.mod) !== mod || Boolean(shortcut.shift) !== stroke.shiftKey) continue;
      if (context.typing && !shortcut.whileTyping) continue;
      if (shortcut.when && !shortcut.when(context)) continue;
      if (!isCommandEnabled(command, context)) continue;
      return command;
    }
  }
  return null;
}
