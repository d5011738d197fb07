import { beforeEach, describe, expect, it } from 'vitest';
import { installGlobalErrorHandlers, logToEditorConsole, MAX_CONSOLE_ENTRIES, useEditorConsole } from './editorConsole';

describe('editor console', () => {
  beforeEach(() => useEditorConsole.getState().clear());

  it('keeps only the newest 300 entries, in order', () => {
    for (let i = 0; i < MAX_CONSOLE_ENTRIES + 5; i += 1) logToEditorConsole('info', `line ${i}`, 'Editor');
    const { entries } = useEditorConsole.getState();
    expect(entries).toHaveLength(MAX_CONSOLE_ENTRIES);
    expect(entries[0].message).toBe('line 5');
    expect(entries.at(-1)).toMatchObject({ level: 'info', message: `line ${MAX_CONSOLE_ENTRIES + 4}`, source: 'Editor' });
  });

  /** Sends one uncaught error and one unhandled rejection through the page handlers; the console lines they wrote. */
  function reported(error: { error: unknown; message: string }, reason: unknown): string[] {
    const page = new EventTarget();
    const remove = installGlobalErrorHandlers(page as unknown as Window);
    page.dispatchEvent(Object.assign(new Event('error'), error));
    page.dispatchEvent(Object.assign(new Event('unhandledrejection'), { reason }));
    remove();
    page.dispatchEvent(Object.assign(new Event('error'), error));
    return useEditorConsole.getState().entries.map((entry) => `${entry.level} ${entry.source}: ${entry.message}`);
  }

  it.each([
    ['errors', { error: new Error('boom'), message: 'Uncaught Error: boom' }, new Error('rejected'), ['boom', 'rejected']],
    ['thrown texts', { error: 'plain text', message: 'Uncaught plain text' }, 'host text', ['plain text', 'host text']],
    ['values without text', { error: undefined, message: 'Script error.' }, undefined, ['Script error.', 'Unhandled promise rejection']],
    ['nothing at all', { error: null, message: '' }, null, ['Unknown error', 'Unhandled promise rejection']],
  ])('uncaught %s become error lines from the editor until the handlers are removed', (_label, error, reason, messages) => {
    expect(reported(error, reason)).toEqual(messages.map((message) => `error Editor: ${message}`));
  });
});
