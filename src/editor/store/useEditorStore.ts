// The editor's one store, created when the front end starts: from the local
// workspace when one is stored, else from a new starter project.
import { createEditorStore } from './createEditorStore';
import type { ConsoleLevel } from './editorStoreTypes';

export const useEditorStore = createEditorStore();

/** For code outside React (boot, global error handlers): a console entry in the editor's store. */
export function logToEditorConsole(level: ConsoleLevel, message: string, source?: string): void {
  useEditorStore.getState().addConsole(level, message, source);
}
