// Where panels plug into the editor's frame. A panel is one entry: the dock
// slot it lives in, its title, its place among the slot's panels and a loader
// for its component (a dynamic import, so each panel is its own chunk). The
// layout never names a panel; it renders what the registry holds.
import { lazy, type ComponentType, type LazyExoticComponent } from 'react';

export type DockSlot =
  /** Above the docks, under the menu bar (the scene view's toolbar). */
  | 'toolbar'
  /** The left dock (the hierarchy). */
  | 'left'
  /** The centre, above the scene view (the scene tabs). */
  | 'center-header'
  /** The centre (the scene view, or the script workspace while a script is open). */
  | 'center'
  /** The right dock (the inspector). */
  | 'right'
  /** Tabs of the bottom dock, in `order`. */
  | 'bottom';

export interface PanelDefinition {
  id: string;
  slot: DockSlot;
  /** The tab or header title, as the user reads it. */
  title: string;
  /** Lower comes first within a slot; panels of a slot that replace each other take the first active one. */
  order: number;
  load: () => Promise<{ default: ComponentType }>;
  /**
   * For the centre: a hook telling whether this panel takes the centre now (the
   * script workspace while a script is open). Called on every render of the centre.
   */
  useActive?: () => boolean;
  /** Bottom tabs that stay mounted (hidden) while another tab is shown. */
  keepAlive?: boolean;
  /** Shown while the panel's code loads (the script workspace: "Loading TypeScript tools..."). */
  loadingText?: string;
}

export interface RegisteredPanel extends PanelDefinition {
  Component: LazyExoticComponent<ComponentType>;
}

const panels = new Map<string, RegisteredPanel>();
let version = 0;
const listeners = new Set<() => void>();

/** Adds or replaces a panel by id; a later registration of an id replaces the earlier one (a placeholder). */
export function registerPanel(definition: PanelDefinition): void {
  panels.set(definition.id, { ...definition, Component: lazy(definition.load) });
  version += 1;
  for (const listener of listeners) listener();
}

export function panelsIn(slot: DockSlot): RegisteredPanel[] {
  return [...panels.values()].filter((panel) => panel.slot === slot).sort((a, b) => a.order - b.order);
}

export function subscribePanels(listener: () => void): () => void {
  listeners.add(listener);
  return () => listeners.delete(listener);
}

export function panelsVersion(): number {
  return version;
}
