// Play, pause and stop go to the desktop preview window when the bridge is
// present and to in-editor Play Mode otherwise. Every entry point (toolbar,
// F6-F8, Escape, menus, palette) calls these.
import { errorMessage } from '../../shared/utils/errors';
import type { VeltoDesktopBridge } from '../../desktop/types';
import { useEditorStore } from '../store';
import type { PlayMode } from '../store';

const bridge = (): VeltoDesktopBridge | undefined => (typeof window === 'undefined' ? undefined : window.veltoDesktop);

/** The run state the controls show: the preview window's on the desktop, Play Mode's in the browser. */
export function currentRunState(): PlayMode {
  const state = useEditorStore.getState();
  return bridge() ? state.desktopPlayMode : state.playMode;
}

export function useRunState(): PlayMode {
  const desktop = bridge() !== undefined;
  return useEditorStore((state) => (desktop ? state.desktopPlayMode : state.playMode));
}

function reportPreviewFailure(reason: unknown, fallback: string): void {
  useEditorStore.getState().addConsole('error', errorMessage(reason, fallback), 'Preview');
}

export async function play(): Promise<void> {
  const desktop = bridge();
  const store = useEditorStore.getState();
  if (!desktop) {
    store.startPlay();
    return;
  }
  if (store.desktopPlayMode === 'playing') return;
  try {
    if (store.desktopPlayMode === 'paused') await desktop.setGamePreviewPaused(false);
    else await desktop.openGamePreview(store.project);
  } catch (reason) {
    reportPreviewFailure(reason, 'Game Preview could not be opened');
    useEditorStore.getState().setDesktopPlayMode('editing');
  }
}

export async function pause(): Promise<void> {
  const desktop = bridge();
  if (!desktop) {
    useEditorStore.getState().pausePlay();
    return;
  }
  try {
    await desktop.setGamePreviewPaused(true);
  } catch (reason) {
    reportPreviewFailure(reason, 'Game Preview could not be paused');
  }
}

export async function stop(): Promise<void> {
  const desktop = bridge();
  if (!desktop) {
    useEditorStore.getState().stopPlay();
    return;
  }
  try {
    await desktop.closeGamePreview();
  } catch (reason) {
    reportPreviewFailure(reason, 'Game Preview could not be closed');
  }
}

/** The host's preview-state reports, "closed" stored as "editing". */
export function followPreviewState(desktop: VeltoDesktopBridge): () => void {
  return desktop.onGamePreviewState((state) => {
    useEditorStore.getState().setDesktopPlayMode(state === 'closed' ? 'editing' : state);
  });
}
