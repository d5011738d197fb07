// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { VeltoDesktopBridge } from '../../desktop/types';
import { useEditorStore } from '../store';
import { currentRunState, pause, play, stop } from './playRouting';

function fakeBridge(overrides: Partial<VeltoDesktopBridge> = {}) {
  const bridge = {
    openGamePreview: vi.fn(async () => {}),
    setGamePreviewPaused: vi.fn(async () => {}),
    closeGamePreview: vi.fn(async () => {}),
    ...overrides,
  };
  window.veltoDesktop = bridge as unknown as VeltoDesktopBridge;
  return bridge;
}

const lastConsole = () => useEditorStore.getState().consoleEntries.at(-1);

beforeEach(() => {
  useEditorStore.setState({ playMode: 'editing', desktopPlayMode: 'editing' });
});
afterEach(() => {
  delete window.veltoDesktop;
});

describe('play routing', () => {
  it('in the browser drives in-editor Play Mode', async () => {
    await play();
    expect(useEditorStore.getState().playMode).toBe('playing');
    await pause();
    expect(currentRunState()).toBe('paused');
    await stop();
    expect(currentRunState()).toBe('editing');
  });

  it.each([
    { state: 'editing', call: 'openGamePreview' },
    { state: 'paused', call: 'setGamePreviewPaused' },
  ] as const)('on the desktop, Play from $state calls $call and leaves Play Mode alone', async ({ state, call }) => {
    const bridge = fakeBridge();
    useEditorStore.setState({ desktopPlayMode: state });
    await play();
    expect(bridge[call]).toHaveBeenCalledTimes(1);
    if (call === 'openGamePreview') expect(bridge.openGamePreview).toHaveBeenCalledWith(useEditorStore.getState().project);
    else expect(bridge.setGamePreviewPaused).toHaveBeenCalledWith(false);
    expect(useEditorStore.getState().playMode).toBe('editing');
  });

  it('on the desktop, Play while playing does nothing', async () => {
    const bridge = fakeBridge();
    useEditorStore.setState({ desktopPlayMode: 'playing' });
    await play();
    expect(bridge.openGamePreview).not.toHaveBeenCalled();
    expect(bridge.setGamePreviewPaused).not.toHaveBeenCalled();
  });

  it.each([
    { action: play, override: 'openGamePreview', text: 'Game Preview could not be opened' },
    { action: pause, override: 'setGamePreviewPaused', text: 'Game Preview could not be paused' },
    { action: stop, override: 'closeGamePreview', text: 'Game Preview could not be closed' },
  ] as const)('a failing $override is a Preview console error', async ({ action, override, text }) => {
    fakeBridge({ [override]: vi.fn(async () => Promise.reject(undefined)) });
    useEditorStore.setState({ desktopPlayMode: override === 'openGamePreview' ? 'editing' : 'playing' });
    await action();
    expect(lastConsole()).toMatchObject({ level: 'error', source: 'Preview', message: text });
    if (override === 'openGamePreview') expect(useEditorStore.getState().desktopPlayMode).toBe('editing');
  });

  it('the host’s message wins over the fixed text', async () => {
    fakeBridge({ openGamePreview: vi.fn(async () => Promise.reject(new Error('The selected file is not a valid Velto project'))) });
    await play();
    expect(lastConsole()?.message).toBe('The selected file is not a valid Velto project');
  });
});
