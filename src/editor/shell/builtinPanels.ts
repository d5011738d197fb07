// The frame's panels: the console and scene tabs it owns, and placeholders
// titled as their panels for the docks other parts of the editor fill. A panel
// replaces its placeholder by registering the same id.
import type { ComponentType } from 'react';
import { registerPanel, type DockSlot } from './panels';

function placeholder(id: string, slot: DockSlot, title: string, order: number, hint: string, keepAlive = false): void {
  registerPanel({
    id,
    slot,
    title,
    order,
    keepAlive,
    load: async () => {
      const { placeholderPanel } = await import('./placeholderPanels');
      return { default: placeholderPanel(title, hint) as ComponentType };
    },
  });
}

export function registerBuiltinPanels(): void {
  registerPanel({ id: 'hierarchy', slot: 'left', title: 'Hierarchy', order: 0, load: () => import('../hierarchy/HierarchyPanel') });
  registerPanel({ id: 'inspector', slot: 'right', title: 'Inspector', order: 0, load: () => import('../inspector/InspectorPanel') });
  registerPanel({ id: 'scene-view', slot: 'center', title: 'Scene', order: 100, load: () => import('../scene-view/SceneView') });
  registerPanel({ id: 'scene-tabs', slot: 'center-header', title: 'Scenes', order: 0, load: () => import('../hierarchy/SceneTabs') });
  registerPanel({ id: 'assets', slot: 'bottom', title: 'Project / Assets', order: 0, keepAlive: true, load: () => import('../assets/AssetBrowserPanel') });
  registerPanel({ id: 'console', slot: 'bottom', title: 'Console', order: 10, load: () => import('./ConsolePanel') });
  registerPanel({ id: 'input-map', slot: 'bottom', title: 'Input Map', order: 20, load: () => import('../input-map/InputMapPanel') });
  registerPanel({ id: 'animation', slot: 'bottom', title: 'Animation', order: 30, load: () => import('../timeline/AnimationPanel') });
  registerPanel({ id: 'tilemap', slot: 'bottom', title: 'Tilemap', order: 40, load: () => import('../scene-view/TilemapPanel') });
  placeholder('prefabs', 'bottom', 'Prefabs', 50, 'Select an object tree and choose From selection.');
}
