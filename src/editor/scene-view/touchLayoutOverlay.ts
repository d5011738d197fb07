// Where the touch-controls layout overlay plugs into the scene view. The input
// map panel owns that overlay (its handles, drags and texts); the view shows the
// component set here over its canvas while the layout is being edited.
import { useSyncExternalStore, type ComponentType } from 'react';

let overlay: ComponentType | null = null;
const listeners = new Set<() => void>();

export function setTouchLayoutOverlay(component: ComponentType | null): void {
  overlay = component;
  for (const listener of listeners) listener();
}

export function useTouchLayoutOverlay(): ComponentType | null {
  return useSyncExternalStore(
    (listener) => {
      listeners.add(listener);
      return () => listeners.delete(listener);
    },
    () => overlay,
  );
}
