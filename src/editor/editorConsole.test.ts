import { beforeEach, describe, expect, it } from 'vitest';
import { logToEditorConsole, MAX_CONSOLE_ENTRIES, rejectionMessage, useEditorConsole } from './editorConsole';

describe('editor console', () => {
  beforeEach(() => useEditorConsole.getState().clear());

  it('keeps only the newest 300 entries, in order', () => {
    for (let i = 0; i < MAX_CONSOLE_ENTRIES + 5; i += 1) logToEditorConsole('info', `line ${i}`, 'Editor');
    const { entries } = useEditorConsole.getState();
    expect(entries).toHaveLength(MAX_CONSOLE_ENTRIES);
    expect(entries[0].message).toBe('line 5');
    expect(entries.at(-1)).toMatchObject({ level: 'info', message: `line ${MAX_CONSOLE_ENTRIES + 4}`, source: 'Editor' });
  });

  it.each([
    [new Error('boom'), 'boom'],
    [{ message: 'from a record' }, 'from a record'],
    ['plain text', 'plain text'],
    [42, '42'],
    [undefined, 'Unhandled promise rejection'],
    [null, 'Unhandled promise rejection'],
  ])('a rejection with %j reads %j', (reason, expected) => {
    expect(rejectionMessage(reason)).toBe(expected);
  });
});
