// @vitest-environment jsdom
import { cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { useEditorStore } from '../store';
import ConsolePanel from './ConsolePanel';

beforeEach(() => {
  const store = useEditorStore.getState();
  store.clearConsole();
  store.addConsole('info', 'Project saved locally');
  store.addConsole('warning', 'A project must contain at least one scene', 'Hierarchy');
  store.addConsole('error', 'Game Preview could not be opened', 'Preview');
});
afterEach(cleanup);

const messages = () => [...document.querySelectorAll('.velto-console-message')].map((line) => line.textContent);

describe('the console tab', () => {
  it('shows every entry with its level, source or "Editor", and counts per level', () => {
    render(<ConsolePanel />);
    expect(messages()).toHaveLength(3);
    expect([...document.querySelectorAll('.velto-console-level')].map((line) => line.textContent)).toEqual(['INFO', 'WARNING', 'ERROR']);
    expect([...document.querySelectorAll('.velto-console-source')].map((line) => line.textContent)).toEqual(['Editor', 'Hierarchy', 'Preview']);
    expect(screen.getByTitle('Show errors').textContent).toBe('1');
  });

  it.each([
    { filter: 'preview', shown: ['Game Preview could not be opened'] },
    { filter: 'HIERARCHY a project', shown: ['A project must contain at least one scene'] },
    { filter: ' saved', shown: ['Project saved locally'] },
  ])('the filter "$filter" matches source and message without regard to case', ({ filter, shown }) => {
    render(<ConsolePanel />);
    fireEvent.change(screen.getByLabelText('Filter messages'), { target: { value: filter } });
    expect(messages()).toEqual(shown);
  });

  it('level toggles hide their entries; with nothing left it says so; Clear empties the console', () => {
    render(<ConsolePanel />);
    fireEvent.click(screen.getByTitle('Show info'));
    fireEvent.click(screen.getByTitle('Show warnings'));
    expect(messages()).toEqual(['Game Preview could not be opened']);
    fireEvent.click(screen.getByTitle('Show errors'));
    expect(screen.getByText('No messages match the current filters')).toBeTruthy();
    fireEvent.click(screen.getByTitle('Show errors'));
    fireEvent.click(screen.getByRole('button', { name: 'Clear' }));
    expect(useEditorStore.getState().consoleEntries).toEqual([]);
  });
});
