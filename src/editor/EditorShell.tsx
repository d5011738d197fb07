// The editor page: the launcher until a project is open, then the editor's
// frame; the open dialog, the window title, shortcuts and the desktop link.
import { useEffect } from 'react';
import './ui/tokens.css';
import './shell/shell.css';
import { DialogHost } from './shell/DialogHost';
import { EditorLayout } from './shell/EditorLayout';
import { Launcher } from './shell/Launcher';
import { setupShell } from './shell/setupShell';
import { useShellStore } from './shell/shellStore';
import { useDesktopIntegration } from './shell/useDesktopIntegration';
import { useWindowShortcuts } from './shell/useWindowShortcuts';
import { useWindowTitle } from './shell/useWindowTitle';

setupShell();

export const LAUNCHER_SHOWN_MARK = 'velto:launcher-shown';

export function EditorShell() {
  const shown = useShellStore((state) => state.editorShown);
  const bridge = typeof window === 'undefined' ? undefined : window.veltoDesktop;
  useDesktopIntegration(bridge);
  useWindowShortcuts(shown);
  useWindowTitle(shown);
  useEffect(() => {
    if (!shown) performance.mark(LAUNCHER_SHOWN_MARK);
  }, [shown]);

  return (
    <>
      {shown ? <EditorLayout desktop={bridge !== undefined} /> : <Launcher />}
      <DialogHost />
    </>
  );
}
