// The editor's frame: the top bar (with menus in the browser only), toolbar, the left, centre and
// right docks with their resize handles, and the bottom dock.
import type { CSSProperties } from 'react';
import { useEditorStore } from '../store';
import { BottomDock, CenterSlot, SlotPanels } from './DockSlotView';
import { MenuBar } from './MenuBar';
import { ResizeHandle } from './ResizeHandle';
import { useShellStore } from './shellStore';

export function EditorLayout({ desktop }: { desktop: boolean }) {
  const sizes = useShellStore((state) => state.paneSizes);
  const playMode = useEditorStore((state) => state.playMode);
  const style = {
    '--velto-left-size': `${sizes.left}px`,
    '--velto-right-size': `${sizes.right}px`,
    '--velto-bottom-size': `${sizes.bottom}px`,
  } as CSSProperties;

  return (
    <div className="velto-editor" data-testid="editor-shell" data-play-mode={playMode} style={style}>
      <MenuBar desktop={desktop} />
      <div className="velto-toolbar-slot">
        <SlotPanels slot="toolbar" />
      </div>
      <div className="velto-workspace">
        <aside className="velto-dock velto-dock-left" aria-label="Left dock">
          <SlotPanels slot="left" />
        </aside>
        <ResizeHandle pane="left" orientation="vertical" direction={1} label="Resize left dock" />
        <main className="velto-center">
          <div className="velto-center-header">
            <SlotPanels slot="center-header" />
          </div>
          <div className="velto-center-body">
            <CenterSlot />
          </div>
        </main>
        <ResizeHandle pane="right" orientation="vertical" direction={-1} label="Resize right dock" />
        <aside className="velto-dock velto-dock-right" aria-label="Right dock">
          <SlotPanels slot="right" />
        </aside>
      </div>
      <ResizeHandle pane="bottom" orientation="horizontal" direction={-1} label="Resize bottom dock" />
      <div className="velto-dock-bottom">
        <BottomDock />
      </div>
    </div>
  );
}
