// The page's one script editor store, bound to the editor store and local storage. It is made
// when first used (after a project is open), so the session is reconciled with that project's
// scripts rather than with the empty workspace the page starts with.
import { useEditorStore } from '../../editor/store';
import { createMemoryStorage, type KeyValueStorage } from '../../engine/project/ProjectStorage';
import { useShellStore } from '../../editor/shell/shellStore';
import { createScriptEditorStore, type ScriptEditorState, type ScriptEditorStore } from './scriptEditorStore';

let instance: ScriptEditorStore | null = null;

function pageStorage(): KeyValueStorage {
  try {
    return window.localStorage;
  } catch {
    return createMemoryStorage();
  }
}

export function scriptEditorStore(): ScriptEditorStore {
  instance ??= createScriptEditorStore({
    editor: useEditorStore,
    storage: pageStorage(),
    onDraftsChanged: () => useShellStore.getState().notifyDraftsChanged(),
  });
  return instance;
}

/** The store if it was made already (the shell asks before a project is open, too). */
export function existingScriptEditorStore(): ScriptEditorStore | null {
  return instance;
}

export function useScriptEditorStore<T>(selector: (state: ScriptEditorState) => T): T {
  return scriptEditorStore()(selector);
}

useScriptEditorStore.getState = (): ScriptEditorState => scriptEditorStore().getState();
