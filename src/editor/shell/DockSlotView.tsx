// Renders registered panels: one panel in its error boundary and suspense, a
// slot's first panel, the centre's active panel, and the bottom dock's tabs.
import { Suspense, useEffect, useState, useSyncExternalStore } from 'react';
import { panelsIn, panelsVersion, subscribePanels, type DockSlot, type RegisteredPanel } from './panels';
import { PanelErrorBoundary } from './PanelErrorBoundary';
import { useShellStore } from './shellStore';

export function usePanels(slot: DockSlot): RegisteredPanel[] {
  useSyncExternalStore(subscribePanels, panelsVersion);
  return panelsIn(slot);
}

function PanelLoading({ text }: { text?: string }) {
  // Same background as a panel, so nothing jumps while the chunk arrives.
  return (
    <div className="velto-panel velto-panel-loading" aria-busy="true">
      {text && <div className="velto-empty">{text}</div>}
    </div>
  );
}

export function PanelHost({ panel }: { panel: RegisteredPanel }) {
  const { Component } = panel;
  return (
    <PanelErrorBoundary panel={panel.title}>
      <Suspense fallback={<PanelLoading text={panel.loadingText} />}>
        <Component />
      </Suspense>
    </PanelErrorBoundary>
  );
}

/** Every panel of a slot, in order (the toolbar, the scene tabs, a side dock). */
export function SlotPanels({ slot }: { slot: DockSlot }) {
  const panels = usePanels(slot);
  return (
    <>
      {panels.map((panel) => (
        <PanelHost key={panel.id} panel={panel} />
      ))}
    </>
  );
}

function ActiveCenter({ panels }: { panels: RegisteredPanel[] }) {
  // Every centre panel's hook runs on every render, so the hook order never changes.
  const active = panels.map((panel) => (panel.useActive ? panel.useActive() : true));
  const index = active.indexOf(true);
  const chosen = panels[index >= 0 ? index : panels.length - 1];
  return chosen ? <PanelHost key={chosen.id} panel={chosen} /> : null;
}

export function CenterSlot() {
  const panels = usePanels('center');
  // A change of the registered set remounts the chooser, so its hooks start fresh.
  return <ActiveCenter key={panels.map((panel) => panel.id).join('|')} panels={panels} />;
}

/** Any part of the editor can bring the Animation tab to the front with this window event. */
export const OPEN_ANIMATION_EVENT = 'velto:open-animation';

export function BottomDock() {
  const panels = usePanels('bottom');
  const tab = useShellStore((state) => state.bottomTab);
  const setTab = useShellStore((state) => state.setBottomTab);
  useEffect(() => {
    const open = () => setTab('animation');
    window.addEventListener(OPEN_ANIMATION_EVENT, open);
    return () => window.removeEventListener(OPEN_ANIMATION_EVENT, open);
  }, [setTab]);
  const activeId = panels.some((panel) => panel.id === tab) ? tab : panels[0]?.id;
  const [visited, setVisited] = useState<ReadonlySet<string>>(new Set());
  if (activeId !== undefined && !visited.has(activeId)) setVisited(new Set(visited).add(activeId));

  return (
    <section className="velto-bottom-dock" aria-label="Bottom dock">
      <div className="velto-dock-tabs" role="tablist" aria-label="Bottom dock tabs">
        {panels.map((panel) => (
          <button
            key={panel.id}
            type="button"
            role="tab"
            id={`velto-tab-${panel.id}`}
            aria-selected={panel.id === activeId}
            aria-controls={`velto-tabpanel-${panel.id}`}
            className="velto-dock-tab"
            onClick={() => setTab(panel.id)}
          >
            {panel.title}
          </button>
        ))}
      </div>
      {panels.map((panel) => {
        const active = panel.id === activeId;
        const mounted = active || (panel.keepAlive === true && visited.has(panel.id));
        if (!mounted) return null;
        return (
          <div
            key={panel.id}
            role="tabpanel"
            id={`velto-tabpanel-${panel.id}`}
            aria-labelledby={`velto-tab-${panel.id}`}
            className="velto-dock-tabpanel"
            hidden={!active}
          >
            <PanelHost panel={panel} />
          </div>
        );
      })}
    </section>
  );
}
