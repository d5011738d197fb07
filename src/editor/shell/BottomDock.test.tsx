// @vitest-environment jsdom
import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it } from 'vitest';
import { BottomDock, OPEN_ANIMATION_EVENT } from './DockSlotView';
import { registerPanel } from './panels';
import { useShellStore } from './shellStore';
import { useEditorStore } from '../store';

afterEach(cleanup);

function panel(id: string, title: string, order: number, keepAlive = false) {
  registerPanel({
    id,
    slot: 'bottom',
    title,
    order,
    keepAlive,
    load: async () => ({ default: () => <p>{`${title} body`}</p> }),
  });
}

describe('the bottom dock', () => {
  it('lists its tabs in order, keeps a kept-alive tab mounted while hidden, and opens Animation on the window event', async () => {
    panel('assets', 'Project / Assets', 0, true);
    panel('console', 'Console', 10);
    panel('animation', 'Animation', 30);
    useShellStore.getState().setBottomTab('assets');
    render(<BottomDock />);
    expect(screen.getAllByRole('tab').map((tab) => tab.textContent)).toEqual(['Project / Assets', 'Console', 'Animation']);
    await screen.findByText('Project / Assets body');

    fireEvent.click(screen.getByRole('tab', { name: 'Console' }));
    await screen.findByText('Console body');
    // The asset tab stays alive (hidden); the console is the one shown.
    expect(screen.getByText('Project / Assets body').closest('[role="tabpanel"]')?.hasAttribute('hidden')).toBe(true);

    act(() => {
      window.dispatchEvent(new Event(OPEN_ANIMATION_EVENT));
    });
    await screen.findByText('Animation body');
    expect(screen.getByRole('tab', { name: 'Animation' }).getAttribute('aria-selected')).toBe('true');
    expect(screen.queryByText('Console body')).toBeNull();
  });
});

describe('a failing panel', () => {
  it('shows what failed in its own place, reports it on the console and can be reloaded, while its neighbours keep working', async () => {
    let broken = true;
    function Flaky() {
      if (broken) throw new Error('lost its canvas');
      return <p>Flaky body</p>;
    }
    registerPanel({ id: 'flaky', slot: 'bottom', title: 'Flaky', order: 0, load: async () => ({ default: Flaky }) });
    panel('steady', 'Steady', 1, true);
    useShellStore.getState().setBottomTab('steady');
    render(<BottomDock />);
    await screen.findByText('Steady body');
    const quiet = console.error;
    console.error = () => {};
    try {
      fireEvent.click(screen.getByRole('tab', { name: 'Flaky' }));
      await screen.findByText('Flaky stopped after an error');
    } finally {
      console.error = quiet;
    }
    expect(useEditorStore.getState().consoleEntries.at(-1)).toMatchObject({ level: 'error', message: 'Flaky failed: lost its canvas' });
    expect(screen.getByText('Steady body')).toBeTruthy();
    broken = false;
    fireEvent.click(screen.getByRole('button', { name: 'Reload panel' }));
    await screen.findByText('Flaky body');
  });
});
