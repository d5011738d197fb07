// Dialogs open by id (`useShellStore.openDialog(id)`); each id maps to a
// lazily loaded component here. The shell owns "new-project" and
// "keyboard-shortcuts"; the build window, MCP setup, script creation, quick
// open, the palette and the scripting help register theirs.
import { lazy, type ComponentType, type LazyExoticComponent } from 'react';

export interface DialogProps {
  onClose(): void;
}

const dialogs = new Map<string, LazyExoticComponent<ComponentType<DialogProps>>>();

export function registerDialog(id: string, load: () => Promise<{ default: ComponentType<DialogProps> }>): void {
  dialogs.set(id, lazy(load));
}

export function dialogComponent(id: string): LazyExoticComponent<ComponentType<DialogProps>> | undefined {
  return dialogs.get(id);
}

export function hasDialog(id: string): boolean {
  return dialogs.has(id);
}
