// Boots the editor role: the page-wide error handlers, the desktop bridge when
// the page runs inside the host, then the editor around its store.
import { createRoot } from 'react-dom/client';
import { StrictMode } from 'react';
import { initializeDesktopBridge } from '../desktop/initializeDesktopBridge';
import { errorMessage } from '../shared/utils/errors';
import { EditorErrorBoundary } from './EditorErrorBoundary';
import { EditorShell } from './EditorShell';
import { installGlobalErrorHandlers } from './globalErrors';
import { logToEditorConsole } from './store';

export async function bootEditor(root: HTMLElement): Promise<void> {
  installGlobalErrorHandlers(window);
  try {
    await initializeDesktopBridge({ warn: (message) => logToEditorConsole('warning', message, 'Editor') });
  } catch (reason) {
    // Without the bridge the editor still works on the local workspace.
    logToEditorConsole('error', `The desktop bridge could not start: ${errorMessage(reason, 'Unknown error')}`, 'Editor');
  }
  createRoot(root).render(
    <StrictMode>
      <EditorErrorBoundary>
        <EditorShell />
      </EditorErrorBoundary>
    </StrictMode>,
  );
}
