import { afterEach, describe, expect, it, vi } from 'vitest';
import { commandForKey, registerCommands, runCommand, type CommandContext, type EditorCommand } from './commandRegistry';
import { EDITOR_COMMANDS } from './editorCommands';

const editing: CommandContext = { typing: false, textFieldFocused: false, desktop: false };
const typing: CommandContext = { typing: true, textFieldFocused: true, desktop: false };
const stroke = (key: string, mods: Partial<{ metaKey: boolean; ctrlKey: boolean; shiftKey: boolean; altKey: boolean }> = {}) => ({
  key,
  metaKey: false,
  ctrlKey: false,
  shiftKey: false,
  altKey: false,
  ...mods,
});

let removers: (() => void)[] = [];
afterEach(() => {
  for (const remove of removers) remove();
  removers = [];
});

function register(...commands: EditorCommand[]): void {
  removers.push(registerCommands(commands));
}

describe('the command table', () => {
  it('refuses an id or a key combination that is already taken', () => {
    register({ id: 'test-a', label: 'A', shortcuts: [{ key: 'k', mod: true, shift: true }], perform: () => {} });
    expect(() => registerCommands([{ id: 'test-a', label: 'again', perform: () => {} }])).toThrow('Command test-a is registered twice');
    expect(() => registerCommands([{ id: 'test-b', label: 'B', shortcuts: [{ key: 'K', mod: true, shift: true }], perform: () => {} }])).toThrow(
      'Shortcut mod+shift+k of test-b is already bound to test-a',
    );
  });

  it('the built-in commands bind every key once', () => {
    const seen = new Set<string>();
    for (const command of EDITOR_COMMANDS) {
      for (const shortcut of command.shortcuts ?? []) {
        const signature = `${shortcut.mod ? 'mod+' : ''}${shortcut.shift ? 'shift+' : ''}${shortcut.key.toLowerCase()}`;
        expect(seen.has(signature), signature).toBe(false);
        seen.add(signature);
      }
    }
  });

  it('runs a command by id only when it is enabled, and reports a failure instead of throwing', async () => {
    const perform = vi.fn();
    const failing = vi.fn(async () => Promise.reject(new Error('nope')));
    let enabled = false;
    register(
      { id: 'test-run', label: 'Run', enabled: () => enabled, perform },
      { id: 'test-fail', label: 'Fail', perform: failing },
    );
    const onError = vi.fn();
    expect(runCommand('test-run', editing, onError)).toBe(false);
    enabled = true;
    expect(runCommand('test-run', editing, onError)).toBe(true);
    expect(perform).toHaveBeenCalledTimes(1);
    expect(runCommand('test-missing', editing, onError)).toBe(false);
    expect(runCommand('test-fail', editing, onError)).toBe(true);
    await vi.waitFor(() => expect(onError).toHaveBeenCalledWith(new Error('nope')));
  });
});

describe('window shortcuts', () => {
  const ids = (command: EditorCommand | null) => command?.id ?? null;
  let running = false;
  const setup = () =>
    register(
      { id: 'k-undo', label: 'Undo', shortcuts: [{ key: 'z', mod: true }], perform: () => {} },
      { id: 'k-save', label: 'Save', shortcuts: [{ key: 's', mod: true, whileTyping: true }], perform: () => {} },
      { id: 'k-grid', label: 'Grid', shortcuts: [{ key: 'g' }], perform: () => {} },
      { id: 'k-stop', label: 'Stop', shortcuts: [{ key: 'F8' }, { key: 'Escape', when: () => running }], perform: () => {} },
    );

  it.each([
    { title: '⌘Z on macOS', key: stroke('z', { metaKey: true }), mac: true, context: editing, command: 'k-undo' },
    { title: 'Control+Z elsewhere', key: stroke('z', { ctrlKey: true }), mac: false, context: editing, command: 'k-undo' },
    { title: 'Control+Z on macOS belongs to the system', key: stroke('z', { ctrlKey: true }), mac: true, context: editing, command: null },
    { title: '⌘Z while typing is the field’s', key: stroke('z', { ctrlKey: true }), mac: false, context: typing, command: null },
    { title: '⌘S while typing still saves', key: stroke('s', { ctrlKey: true }), mac: false, context: typing, command: 'k-save' },
    { title: 'G toggles the grid', key: stroke('g'), mac: false, context: editing, command: 'k-grid' },
    { title: '⌘G does nothing', key: stroke('g', { ctrlKey: true }), mac: false, context: editing, command: null },
    { title: 'G while typing is a letter', key: stroke('g'), mac: false, context: typing, command: null },
    { title: 'Alt+G is not G', key: stroke('g', { altKey: true }), mac: false, context: editing, command: null },
    { title: 'Escape while editing does nothing', key: stroke('Escape'), mac: false, context: editing, command: null },
  ])('$title', ({ key, mac, context, command }) => {
    setup();
    running = false;
    expect(ids(commandForKey(key, context, mac))).toBe(command);
  });

  it('Escape stops only while the game runs', () => {
    setup();
    running = true;
    expect(ids(commandForKey(stroke('Escape'), editing, false))).toBe('k-stop');
    expect(ids(commandForKey(stroke('F8'), editing, false))).toBe('k-stop');
  });
});
