// The window title: "● " while anything is unsaved, the project's name, " — Velto".
import { useEffect } from 'react';
import { useEditorStore } from '../store';
import { useShellStore } from './shellStore';

export function windowTitle(name: string, unsaved: boolean): string {
  return `${unsaved ? '● ' : ''}${name} — Velto`;
}

/** The store's dirty flag, or a script draft that differs from its asset. */
export function useUnsavedChanges(): boolean {
  const dirty = useEditorStore((state) => state.isDirty);
  const drafts = useShellStore((state) => {
    void state.draftsVersion;
    return state.scriptWorkspace?.hasUnsavedDrafts() === true;
  });
  return dirty || drafts;
}

export function useWindowTitle(shown: boolean): void {
  const name = useEditorStore((state) => state.project.name);
  const unsaved = useUnsavedChanges();
  useEffect(() => {
    document.title = shown ? windowTitle(name, unsaved) : 'Velto';
  }, [shown, name, unsaved]);
}
