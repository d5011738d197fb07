export { useEditorStore, logToEditorConsole } from './useEditorStore';
export { createEditorStore, defaultEditorStoreDeps, type EditorStore } from './createEditorStore';
export { EditorHistory, HISTORY_LIMIT, COALESCE_MILLISECONDS, type HistoryEntry } from './EditorHistory';
export { MAX_CONSOLE_ENTRIES } from './consoleEntries';
export { inputActionNameError } from './inputActions';
export { snapPoint } from './snapping';
export type * from './editorStoreTypes';
export type { EditorStoreDeps } from './storeContext';
