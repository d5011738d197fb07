// The editor console: the last 300 messages with a level and the part of the
// program they came from. Failures are reported here rather than in dialogs.
import { create } from 'zustand';
import { errorMessage } from '../shared/utils/errors';

export type ConsoleLevel = 'info' | 'warning' | 'error';

export interface ConsoleEntry {
  id: number;
  level: ConsoleLevel;
  message: string;
  source: string;
  /** Milliseconds since 1970-01-01 UTC. */
  time: number;
}

export const MAX_CONSOLE_ENTRIES = 300;

interface EditorConsoleState {
  entries: ConsoleEntry[];
  log(level: ConsoleLevel, message: string, source: string): void;
  clear(): void;
}

let nextEntryId = 0;

export const useEditorConsole = create<EditorConsoleState>((set) => ({
  entries: [],
  log: (level, message, source) => {
    nextEntryId += 1;
    const entry: ConsoleEntry = { id: nextEntryId, level, message, source, time: Date.now() };
    set((state) => ({ entries: [...state.entries, entry].slice(-MAX_CONSOLE_ENTRIES) }));
  },
  clear: () => set({ entries: [] }),
}));

export function logToEditorConsole(level: ConsoleLevel, message: string, source: string): void {
  useEditorConsole.getState().log(level, message, source);
}

/** Uncaught errors and unhandled rejections become error lines from "Editor". */
export function installGlobalErrorHandlers(target: Window): () => void {
  const onError = (event: ErrorEvent) => {
    logToEditorConsole('error', errorMessage(event.error, event.message || 'Unknown error'), 'Editor');
  };
  const onRejection = (event: PromiseRejectionEvent) => {
    logToEditorConsole('error', errorMessage(event.reason, 'Unhandled promise rejection'), 'Editor');
  };
  target.addEventListener('error', onError);
  target.addEventListener('unhandledrejection', onRejection);
  return () => {
    target.removeEventListener('error', onError);
    target.removeEventListener('unhandledrejection', onRejection);
  };
}
