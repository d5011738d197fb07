// The window-wide shortcuts: a key press runs the command the table binds to it.
import { useEffect } from 'react';
import { commandForKey, runCommand } from './commandRegistry';
import { focusContext, isMacPlatform, reportCommandFailure } from './commandContext';
import { useShellStore } from './shellStore';

export function useWindowShortcuts(active: boolean): void {
  useEffect(() => {
    if (!active) return undefined;
    const mac = isMacPlatform();
    const onKeyDown = (event: KeyboardEvent) => {
      if (event.defaultPrevented || (event.repeat && !event.metaKey && !event.ctrlKey)) return;
      // Behind a modal dialog the document is out of reach: only the keys that act while typing (save) apply.
      const focused = focusContext();
      const context = useShellStore.getState().dialog === null ? focused : { ...focused, typing: true };
      const command = commandForKey(event, context, mac);
      if (!command) return;
      // Acting shortcuts take the key from the page (⌘S would save the page, Backspace go back).
      event.preventDefault();
      runCommand(command.id, context, reportCommandFailure);
    };
    window.addEventListener('keydown', onKeyDown);
    return () => window.removeEventListener('keydown', onKeyDown);
  }, [active]);
}
