// With the desktop bridge: the project the host opened before the page was
// ready, every later one, the native menu's commands and the preview window's
// state.
import { errorMessage } from '../../shared/utils/errors';
import { useEffect } from 'react';
import type { VeltoDesktopBridge } from '../../desktop/types';
import { logToEditorConsole } from '../store';
import { runCommand } from './commandRegistry';
import { focusContext, reportCommandFailure } from './commandContext';
import { followPreviewState } from './playRouting';
import { openLocalFromLauncher, openProjectFromLauncher } from './launcherActions';
import { adoptOpenedFile, PROJECT_FILE_FAILED } from './projectRoutes';
import { useShellStore } from './shellStore';

/** On the console, and under the launcher's list while the launcher is what the user sees. */
function openReported(reason: unknown): void {
  const message = errorMessage(reason, PROJECT_FILE_FAILED);
  logToEditorConsole('error', message, 'Desktop');
  if (!useShellStore.getState().editorShown) useShellStore.getState().setLauncherError(message);
}

// The host hands over its pending project once per page; a remounted shell must not ask again.
let consumed = false;

export function useDesktopIntegration(bridge: VeltoDesktopBridge | undefined): void {
  useEffect(() => {
    if (!bridge) return undefined;
    if (!consumed) {
      consumed = true;
      bridge
        .consumeOpenedProject()
        .then((opened) => {
          if (opened) adoptOpenedFile(opened);
        })
        .catch(openReported);
    }
    const removers = [
      bridge.onProjectFileOpened((opened) => {
        try {
          adoptOpenedFile(opened);
        } catch (reason) {
          openReported(reason);
        }
      }),
      followPreviewState(bridge),
    ];
    return () => {
      for (const remove of removers) remove();
    };
  }, [bridge]);

  useEffect(() => {
    if (!bridge) return undefined;
    return bridge.onMenuCommand((id) => {
      const shown = useShellStore.getState().editorShown;
      // On the launcher, opening goes through the launcher so its errors show there.
      if (!shown && id === 'open-project') void openProjectFromLauncher();
      else if (!shown && id === 'open-local') openLocalFromLauncher();
      else if (shown || id === 'new-project') runCommand(id, focusContext(), reportCommandFailure);
    });
  }, [bridge]);
}
