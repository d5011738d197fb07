// @vitest-environment jsdom
import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import type { BuildRequest, BuildResult } from '../../shared/types';
import { driveStore, sampleProject } from '../store/testing/storeDriver';
import { BuildWindow, type BuildBridge } from './BuildWindow';

afterEach(cleanup);

function deferred<T>() {
  let resolve!: (value: T) => void;
  let reject!: (reason: unknown) => void;
  const promise = new Promise<T>((yes, no) => {
    resolve = yes;
    reject = no;
  });
  return { promise, resolve, reject };
}

function open(platform = 'darwin') {
  const driver = driveStore({ project: sampleProject() });
  const build = deferred<BuildResult>();
  const bridge: BuildBridge = {
    platform,
    selectBuildDirectory: vi.fn(async () => '/home/me/builds'),
    buildProject: vi.fn((_request: BuildRequest) => build.promise),
  };
  const onClose = vi.fn();
  render(<BuildWindow store={driver.store} bridge={bridge} onClose={onClose} />);
  return { driver, bridge, build, onClose };
}

const buildButton = () => screen.getByRole('button', { name: /^(Build|Building…)$/ });

describe('the build window', () => {
  it('builds the current project into the chosen folder, with progress, a result and console lines', async () => {
    const { bridge, build, driver, onClose } = open();
    fireEvent.click(buildButton());
    expect(screen.getByRole('alert').textContent).toBe('Choose an output directory before building.');
    await act(async () => fireEvent.click(screen.getByRole('button', { name: /Choose a folder/ })));
    expect(screen.getByRole('button', { name: /\/home\/me\/builds/ })).toBeTruthy();

    fireEvent.click(buildButton());
    expect(buildButton().textContent).toBe('Building…');
    expect((buildButton() as HTMLButtonElement).disabled).toBe(true);
    expect((screen.getByRole('button', { name: 'Close build window' }) as HTMLButtonElement).disabled).toBe(true);
    expect(screen.getByRole('status').textContent).toContain('Compiling the web package… First builds can take several minutes. 0s elapsed.');
    const request = vi.mocked(bridge.buildProject).mock.calls[0][0];
    expect(request.options).toEqual({
      target: 'web', width: 1280, height: 720, fullscreen: false, resizable: true, appName: '', orientation: 'auto', iconAssetId: null,
      outputDirectory: '/home/me/builds',
    });
    expect(request.project).toBe(driver.store.getState().project);

    await act(async () => build.resolve({ target: 'web', outputPath: '/home/me/builds/untitled-game-web', includedAssetCount: 1, artifactPaths: ['/home/me/builds/untitled-game-web/index.html'] }));
    expect(screen.getByRole('status').textContent).toContain('Build complete: /home/me/builds/untitled-game-web · 1 asset');
    expect(screen.getByRole('list', { name: 'Build files' }).textContent).toContain('index.html');
    const lines = driver.store.getState().consoleEntries.filter((entry) => entry.source === 'Builder').map((entry) => entry.message);
    expect(lines).toEqual(['Building Untitled Game for web…', 'web build completed: /home/me/builds/untitled-game-web']);
    fireEvent.click(screen.getByRole('button', { name: 'Close' }));
    expect(onClose).toHaveBeenCalled();
  });

  it('shows the host\'s failure in the box and the console', async () => {
    const { build, driver } = open();
    await act(async () => fireEvent.click(screen.getByRole('button', { name: /Choose a folder/ })));
    fireEvent.click(buildButton());
    await act(async () => build.reject(new Error('Refusing to overwrite an unmanaged directory: /home/me/builds/untitled-game-web')));
    expect(screen.getByRole('alert').textContent).toBe('Refusing to overwrite an unmanaged directory: /home/me/builds/untitled-game-web');
    expect(driver.store.getState().consoleEntries.at(-1)).toMatchObject({ level: 'error', source: 'Builder' });
    expect(buildButton().textContent).toBe('Build');
  });

  it('refuses a size that is not a whole number in range, without sending anything', async () => {
    const { bridge } = open();
    await act(async () => fireEvent.click(screen.getByRole('button', { name: /Choose a folder/ })));
    fireEvent.change(screen.getByLabelText('Width'), { target: { value: '' } });
    expect(screen.getByRole('alert').textContent).toBe('Width must be a whole number of at least 320.');
    expect((buildButton() as HTMLButtonElement).disabled).toBe(true);
    fireEvent.change(screen.getByLabelText('Width'), { target: { value: '800' } });
    fireEvent.change(screen.getByLabelText('Height'), { target: { value: '100' } });
    expect(screen.getByRole('alert').textContent).toBe('Height must be a whole number of at least 180.');
    fireEvent.click(buildButton());
    expect(bridge.buildProject).not.toHaveBeenCalled();
    // Android ignores the game window: the hidden fields hold nothing back, and a sound size is sent.
    fireEvent.click(screen.getByRole('radio', { name: /Android/ }));
    expect(screen.queryByLabelText('Width')).toBeNull();
    fireEvent.click(buildButton());
    expect(vi.mocked(bridge.buildProject).mock.calls[0][0].options).toMatchObject({ target: 'android', width: 800, height: 720 });
  });

  it('shows each target\'s sections, badges and warnings, keeping the other values', () => {
    open('darwin');
    const badged = screen.getAllByTitle('Best built on its target operating system').map((badge) => badge.closest('button')?.textContent);
    expect(badged).toEqual([expect.stringContaining('Windows'), expect.stringContaining('Linux')]);
    expect(screen.queryByText('App name')).toBeNull();
    expect(screen.getByText(/Starting scene: Main Scene · this is whichever scene tab/)).toBeTruthy();
    fireEvent.change(screen.getByLabelText('Width'), { target: { value: '960' } });
    fireEvent.click(screen.getByRole('radio', { name: /Linux/ }));
    expect(screen.getByText('Name & icon')).toBeTruthy();
    expect(screen.getByText(/package Linux on that operating system or CI\./)).toBeTruthy();
    fireEvent.change(screen.getByLabelText('App name'), { target: { value: 'Grove' } });
    fireEvent.click(screen.getByRole('radio', { name: /Windows/ }));
    expect(screen.getByText('Portable runner name')).toBeTruthy();
    expect((screen.getByLabelText('App name') as HTMLInputElement).value).toBe('Grove');
    expect((screen.getByLabelText('Width') as HTMLInputElement).value).toBe('960');
    expect(screen.getByText('The portable runner opens directly in Game Mode.')).toBeTruthy();
    fireEvent.click(screen.getByRole('radio', { name: /Android/ }));
    expect(screen.getByText(/Android packaging requires the Android SDK and JDK 21/)).toBeTruthy();
    expect(screen.getByLabelText('Orientation')).toBeTruthy();
  });

  it('outside the desktop application offers no folder and no build', () => {
    const driver = driveStore({ project: sampleProject() });
    render(<BuildWindow store={driver.store} bridge={undefined} onClose={() => {}} />);
    expect((screen.getByRole('button', { name: 'Desktop editor required' }) as HTMLButtonElement).disabled).toBe(true);
    expect((buildButton() as HTMLButtonElement).disabled).toBe(true);
  });
});
