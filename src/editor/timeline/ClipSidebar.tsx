// The clip view's sidebar: whose clips are listed, " New property clip" and the current clip's settings.
import { Plus } from 'lucide-react';
import type { AnimationClip, AnimationPlaybackMode } from '../../shared/types';
import { getAnimationClipDuration, getAnimationPlaybackMode } from '../../shared/utils/animationTiming';
import { CheckField, FieldRow, NumberField, TextField } from '../inspector/fields';
import type { EditorStore } from '../store';
import { Button } from '../ui';

const PLAYBACK: ReadonlyArray<{ value: AnimationPlaybackMode; label: string }> = [
  { value: 'once', label: 'Once' },
  { value: 'loop', label: 'Loop' },
  { value: 'ping-pong', label: 'Ping Pong' },
];

export function ClipSidebar({ store, clip, ownerName, selectedId }: { store: EditorStore; clip: AnimationClip | undefined; ownerName: string | null; selectedId: string | undefined }) {
  const actions = store.getState;
  const update = (change: Partial<AnimationClip>) => clip && actions().updateAnimationClip(clip.id, change);
  const sprite = clip?.type === 'sprite';
  return (
    <aside className="velto-anim-sidebar" aria-label="Clip settings">
      <header>
        <h3>Animation</h3>
        <span className="velto-muted">{ownerName ?? 'Project clips'}</span>
      </header>
      <Button icon={<Plus size={12} />} onClick={() => actions().createAnimationClip(selectedId)}>
        New property clip
      </Button>
      {clip && (
        <div className="velto-anim-settings">
          <TextField label="Name" value={clip.name} onChange={(name) => update({ name })} />
          {sprite ? (
            <NumberField label="FPS" value={clip.fps ?? 12} min={1} max={240} onChange={(fps) => update({ fps: Math.max(1, fps) })} />
          ) : (
            <NumberField label="Duration" value={clip.duration} min={0.1} step={0.1} onChange={(duration) => update({ duration: Math.max(0.1, duration) })} />
          )}
          <NumberField label="Speed" value={clip.speed} min={0.1} step={0.1} onChange={(speed) => update({ speed: Math.max(0.1, speed) })} />
          {sprite ? (
            <>
              <FieldRow label="Playback">
                <select className="velto-select" aria-label="Playback" value={getAnimationPlaybackMode(clip)} onChange={(event) => update({ playback: event.target.value as AnimationPlaybackMode })}>
                  {PLAYBACK.map((mode) => (
                    <option key={mode.value} value={mode.value}>
                      {mode.label}
                    </option>
                  ))}
                </select>
              </FieldRow>
              <p className="velto-hint">
                {clip.frames?.length ?? 0} frames · {getAnimationClipDuration(clip).toFixed(2)} seconds
              </p>
            </>
          ) : (
            <CheckField label=" Loop" checked={clip.loop} onChange={(loop) => update({ loop, playback: loop ? 'loop' : 'once' })} />
          )}
        </div>
      )}
    </aside>
  );
}
