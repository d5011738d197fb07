import { beforeEach, describe, expect, it } from 'vitest';
import { installGlobalErrorHandlers } from './globalErrors';
import { useEditorStore } from './store';

describe('global error handlers', () => {
  beforeEach(() => useEditorStore.getState().clearConsole());

  /** Sends one uncaught error and one unhandled rejection through the page handlers; the console lines they wrote. */
  function reported(error: { error: unknown; message: string }, reason: unknown): string[] {
    const page = new EventTarget();
    const remove = installGlobalErrorHandlers(page as unknown as Window);
    page.dispatchEvent(Object.assign(new Event('error'), error));
    page.dispatchEvent(Object.assign(new Event('unhandledrejection'), { reason }));
    remove();
    page.dispatchEvent(Object.assign(new Event('error'), error));
    return useEditorStore.getState().consoleEntries.map((entry) => `${entry.level} ${entry.source}: ${entry.message}`);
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
