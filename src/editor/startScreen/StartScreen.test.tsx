// @vitest-environment jsdom
import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, beforeAll, describe, expect, it, vi } from 'vitest';
import type { ProjectData } from '../../shared/types';
import { HostError } from '../../shared/utils/errors';
import type { RecentProjectEntry } from '../../desktop/recentProjects';
import type { OpenedProject, VeltoDesktopBridge } from '../../desktop/types';
import { projectFixture } from '../../desktop/testing/projectFixture';
import { StartScreen } from './StartScreen';

beforeAll(() => {
  // jsdom has no 2D canvas; the thumbnail simply stays blank.
  HTMLCanvasElement.prototype.getContext = (() => null) as never;
});
afterEach(cleanup);

const NOW = Date.UTC(2026, 0, 10, 12);
const HOUR = 3_600_000;

function storageWith(project: ProjectData | null) {
  return { load: vi.fn(() => project) };
}

function fakeBridge(recent: () => Promise<RecentProjectEntry[]>, open: (path: string) => Promise<OpenedProject>): VeltoDesktopBridge {
  return { getRecentProjects: vi.fn(recent), openRecentProject: vi.fn(open) } as unknown as VeltoDesktopBridge;
}

const desktopEntry = (path: string, name: string, projectId?: string): RecentProjectEntry => ({
  path,
  name,
  lastOpenedAt: NOW - 2 * HOUR,
  ...(projectId ? { projectId } : {}),
});

async function settle(): Promise<void> {
  await act(async () => {
    await new Promise((resolve) => setTimeout(resolve, 0));
  });
}

describe('StartScreen', () => {
  it('lists the local workspace, then merges in the desktop list without the entry it stands for', async () => {
    const bridge = fakeBridge(
      async () => [desktopEntry('/g/a.velto', 'Alpha', 'project_1'), desktopEntry('/g/b.velto', 'Beta', 'p2')],
      async () => ({ path: '', project: projectFixture() }),
    );
    render(<StartScreen bridge={bridge} storage={storageWith(projectFixture({ id: 'project_9', name: 'Local One' }))} onOpenLocalWorkspace={vi.fn()} onOpenProjectFile={vi.fn()} now={() => NOW} />);
    expect(screen.getAllByRole('button').map((button) => button.title)).toEqual(['Local workspace']);
    await settle();
    const buttons = screen.getAllByRole('button');
    expect(buttons.map((button) => button.title)).toEqual(['Local workspace', '/g/a.velto', '/g/b.velto']);
    expect(buttons[0].textContent).toContain('Main · 0 entities');
    expect(buttons[0].textContent).toContain('Local workspace');
    expect(buttons[1].textContent).toContain('2 hours ago');
    expect(buttons[1].textContent).toContain('Velto project');
    expect(buttons[1].textContent).toContain('Preview unavailable');
  });

  it('opening a desktop entry disables the list, shows Opening... and hands over the opened project', async () => {
    let finish: (opened: OpenedProject) => void = () => {};
    const bridge = fakeBridge(
      async () => [desktopEntry('/g/a.velto', 'Alpha')],
      () => new Promise((resolve) => (finish = resolve)),
    );
    const onOpenProjectFile = vi.fn();
    render(<StartScreen bridge={bridge} storage={storageWith(null)} onOpenLocalWorkspace={vi.fn()} onOpenProjectFile={onOpenProjectFile} now={() => NOW} />);
    await settle();
    const [entry] = screen.getAllByRole('button');
    fireEvent.click(entry);
    expect(entry.textContent).toContain('Opening...');
    expect((entry as HTMLButtonElement).disabled).toBe(true);
    const opened = { path: '/g/a.velto', project: projectFixture({ name: 'Alpha' }) };
    await act(async () => finish(opened));
    expect(onOpenProjectFile).toHaveBeenCalledWith(opened);
    expect((entry as HTMLButtonElement).disabled).toBe(false);
  });

  it.each([
    ['the host text', new HostError('This project is not in the recent projects list'), 'This project is not in the recent projects list'],
    ['an error message', new Error('No such file or directory'), 'No such file or directory'],
    ['nothing useful', undefined, 'Recent project could not be opened'],
  ])('a failed open shows %s', async (_label, reason, expected) => {
    const bridge = fakeBridge(async () => [desktopEntry('/g/a.velto', 'Alpha')], () => Promise.reject(reason));
    render(<StartScreen bridge={bridge} storage={storageWith(null)} onOpenLocalWorkspace={vi.fn()} onOpenProjectFile={vi.fn()} />);
    await settle();
    fireEvent.click(screen.getAllByRole('button')[0]);
    await settle();
    expect(screen.getByRole('alert').textContent).toBe(expected);
  });

  it('a failing recent list keeps the local entry and says so', async () => {
    const bridge = fakeBridge(() => Promise.reject('boom'), async () => ({ path: '', project: projectFixture() }));
    render(<StartScreen bridge={bridge} storage={storageWith(projectFixture())} onOpenLocalWorkspace={vi.fn()} onOpenProjectFile={vi.fn()} />);
    await settle();
    expect(screen.getByRole('alert').textContent).toBe('Recent projects could not be loaded');
    expect(screen.getAllByRole('button')).toHaveLength(1);
  });

  it('the local entry loads the workspace, or says it could not', async () => {
    const project = projectFixture({ name: 'Local One' });
    const storage = storageWith(project);
    const onOpenLocalWorkspace = vi.fn();
    render(<StartScreen storage={storage} onOpenLocalWorkspace={onOpenLocalWorkspace} onOpenProjectFile={vi.fn()} />);
    fireEvent.click(screen.getByRole('button'));
    expect(onOpenLocalWorkspace).toHaveBeenCalledWith(project);
    storage.load.mockReturnValue(null);
    fireEvent.click(screen.getByRole('button'));
    expect(screen.getByRole('alert').textContent).toBe('The local workspace could not be loaded');
  });
});
