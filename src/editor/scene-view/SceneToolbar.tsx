// The editor toolbar above the scene view: tools, history, grid and snapping,
// the play controls and the view's status.
import { Grid3x3, Magnet, Maximize, MousePointer2, Move, Pause, Play, Redo2, RotateCw, Scaling, Square, SquareDashed, StepForward, Undo2 } from 'lucide-react';
import type { ReactNode } from 'react';
import { useEditorStore, type TransformTool } from '../store';
import { focusContext, pause, play, reportCommandFailure, runCommand, stop, useRunState } from '../shell';

const TOOLS: ReadonlyArray<{ tool: TransformTool; label: string; icon: ReactNode }> = [
  { tool: 'select', label: 'Select (Q)', icon: <MousePointer2 size={15} /> },
  { tool: 'move', label: 'Move (W)', icon: <Move size={15} /> },
  { tool: 'rotate', label: 'Rotate (E)', icon: <RotateCw size={15} /> },
  { tool: 'scale', label: 'Scale (R)', icon: <Scaling size={15} /> },
  { tool: 'collider', label: 'Edit Collider', icon: <SquareDashed size={15} /> },
];

function ToolButton({ label, icon, active, disabled, onClick }: { label: string; icon: ReactNode; active?: boolean; disabled?: boolean; onClick(): void }) {
  return (
    <button type="button" className={`velto-tool${active ? ' is-active' : ''}`} aria-label={label} title={label} aria-pressed={active} disabled={disabled} onClick={onClick}>
      {icon}
    </button>
  );
}

/** The status label: "2D" while editing, "PAUSED", "PREVIEW" for the desktop preview window, "LIVE" while the game plays here. */
export function playStatusLabel(playMode: string, desktopPlayMode: string, desktop: boolean): string {
  if (desktop) return desktopPlayMode === 'playing' ? 'PREVIEW' : desktopPlayMode === 'paused' ? 'PAUSED' : '2D';
  return playMode === 'playing' ? 'LIVE' : playMode === 'paused' ? 'PAUSED' : '2D';
}

export function SceneToolbar({ onFrameAll, onStep }: { onFrameAll(): void; onStep(): void }) {
  const tool = useEditorStore((state) => state.transformTool);
  const canUndo = useEditorStore((state) => state.canUndo);
  const canRedo = useEditorStore((state) => state.canRedo);
  const gridVisible = useEditorStore((state) => state.gridVisible);
  const snapEnabled = useEditorStore((state) => state.snapEnabled);
  const playMode = useEditorStore((state) => state.playMode);
  const desktopPlayMode = useEditorStore((state) => state.desktopPlayMode);
  // The play controls act on the desktop preview window when there is one, else on Play Mode here.
  const runState = useRunState();
  const store = useEditorStore.getState;
  const editing = playMode === 'editing';
  const status = playStatusLabel(playMode, desktopPlayMode, typeof window !== 'undefined' && window.veltoDesktop !== undefined);
  const command = (id: string) => runCommand(id, focusContext(), reportCommandFailure);
  return (
    <div className="velto-scene-toolbar" role="toolbar" aria-label="Scene tools">
      <div className="velto-tool-group">
        {TOOLS.map((entry) => (
          <ToolButton key={entry.tool} label={entry.label} icon={entry.icon} active={tool === entry.tool} onClick={() => store().setTransformTool(entry.tool)} />
        ))}
      </div>
      <div className="velto-tool-group">
        <ToolButton label="Undo" icon={<Undo2 size={15} />} disabled={!canUndo || !editing} onClick={() => command('undo')} />
        <ToolButton label="Redo" icon={<Redo2 size={15} />} disabled={!canRedo || !editing} onClick={() => command('redo')} />
      </div>
      <div className="velto-tool-group">
        <ToolButton label="Toggle grid" icon={<Grid3x3 size={15} />} active={gridVisible} onClick={() => store().setGridVisible(!gridVisible)} />
        <ToolButton label="Toggle grid snapping" icon={<Magnet size={15} />} active={snapEnabled} onClick={() => store().setSnapEnabled(!snapEnabled)} />
        <ToolButton label="Frame all" icon={<Maximize size={15} />} onClick={onFrameAll} />
      </div>
      <div className="velto-tool-group velto-play-group">
        <ToolButton label={runState === 'paused' ? 'Resume' : 'Play'} icon={<Play size={15} />} disabled={runState === 'playing'} onClick={() => void play()} />
        <ToolButton label="Pause" icon={<Pause size={15} />} disabled={runState !== 'playing'} active={runState === 'paused'} onClick={() => void pause()} />
        <ToolButton label="Step one frame" icon={<StepForward size={15} />} disabled={playMode !== 'paused'} onClick={onStep} />
        <ToolButton label="Stop" icon={<Square size={14} />} disabled={runState === 'editing'} onClick={() => void stop()} />
      </div>
      <span className={`velto-play-status is-${status.toLowerCase()}`} data-testid="play-status">
        {status}
      </span>
      <span className="velto-toolbar-note">Local</span>
    </div>
  );
}
