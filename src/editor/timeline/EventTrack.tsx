// The event track under both clip faces: the markers on a lane with the playhead, " Add Event",
// and the selected marker's fields. Dragging a marker and releasing it over the lane retimes it.
import { Plus, Trash2 } from 'lucide-react';
import { useRef, useState, type PointerEvent as ReactPointerEvent } from 'react';
import type { AnimationClip, AnimationEventMarker } from '../../shared/types';
import { getAnimationClipDuration, getAnimationEventTime } from '../../shared/utils/animationTiming';
import { clipTiming } from '../../engine/animation/SpriteAnimation';
import { FieldRow, NumberInput, TextField } from '../inspector/fields';
import type { EditorStore } from '../store';
import { Button } from '../ui';
import { pixelsToTime, timeToPixels } from './timelineModel';

const TIMELINE = '';

function frameStart(clip: AnimationClip, frameId: string): number {
  const index = (clip.frames ?? []).findIndex((frame) => frame.id === frameId);
  return index <= 0 ? 0 : (clipTiming(clip).frameEnds[index - 1] ?? 0);
}

function MarkerFields({ store, clip, marker, onDeleted }: { store: EditorStore; clip: AnimationClip; marker: AnimationEventMarker; onDeleted(): void }) {
  const actions = store.getState;
  const duration = getAnimationClipDuration(clip);
  const update = (change: Partial<AnimationEventMarker>) => actions().updateAnimationEvent(clip.id, marker.id, change);
  const frames = clip.frames ?? [];
  return (
    <div className="velto-anim-event-fields" aria-label="Animation event">
      <TextField label="Name" value={marker.name} onChange={(name) => update({ name })} />
      {clip.type === 'sprite' && (
        <FieldRow label="At">
          <select
            className="velto-select"
            aria-label="At"
            value={marker.frameId ?? TIMELINE}
            onChange={(event) => {
              const frameId = event.target.value;
              if (frameId === TIMELINE) update({ frameId: undefined, time: getAnimationEventTime(clip, marker) });
              else update({ frameId, time: frameStart(clip, frameId) });
            }}
          >
            <option value={TIMELINE}>Timeline time</option>
            {frames.map((frame, index) => (
              <option key={frame.id} value={frame.id}>
                Frame {index + 1}
              </option>
            ))}
          </select>
        </FieldRow>
      )}
      <FieldRow label="Time">
        {marker.frameId ? (
          <span className="velto-readout">{getAnimationEventTime(clip, marker).toFixed(2)}</span>
        ) : (
          <NumberInput label="Time" min={0} max={duration} step={0.01} value={marker.time} onChange={(time) => update({ time })} />
        )}
      </FieldRow>
      <TextField label="String" value={marker.stringValue ?? ''} onChange={(text) => update({ stringValue: text === '' ? undefined : text })} />
      <FieldRow label="Number">
        <input
          className="velto-text"
          aria-label="Number"
          defaultValue={marker.numberValue ?? ''}
          key={`${marker.id}:${marker.numberValue ?? ''}`}
          onBlur={(event) => {
            const text = event.target.value.trim();
            const value = Number(text);
            if (text === '') update({ numberValue: undefined });
            else if (Number.isFinite(value)) update({ numberValue: value });
          }}
          onKeyDown={(event) => event.key === 'Enter' && event.currentTarget.blur()}
        />
      </FieldRow>
      <FieldRow label="Boolean">
        <select
          className="velto-select"
          aria-label="Boolean"
          value={marker.booleanValue === undefined ? '' : String(marker.booleanValue)}
          onChange={(event) => update({ booleanValue: event.target.value === '' ? undefined : event.target.value === 'true' })}
        >
          <option value="">Unset</option>
          <option value="true">True</option>
          <option value="false">False</option>
        </select>
      </FieldRow>
      <Button
        icon={<Trash2 size={12} />}
        title="Delete animation event"
        onClick={() => {
          actions().removeAnimationEvent(clip.id, marker.id);
          onDeleted();
        }}
      >
        Delete
      </Button>
    </div>
  );
}

export function EventTrack({ store, clip, time, selectedFrameId }: { store: EditorStore; clip: AnimationClip; time: number; selectedFrameId?: string | null }) {
  const [selectedId, setSelectedId] = useState<string | null>(null);
  const lane = useRef<HTMLDivElement>(null);
  const dragging = useRef<{ id: string; startX: number } | null>(null);
  const actions = store.getState;
  const markers = clip.events ?? [];
  const duration = getAnimationClipDuration(clip);
  const selected = markers.find((marker) => marker.id === selectedId);
  const seek = (at: number) => actions().setAnimationPreview({ clipId: clip.id, time: at, playing: false });
  const fraction = (at: number) => (duration <= 0 ? 0 : timeToPixels(at, duration, 1));

  const release = (event: ReactPointerEvent, marker: AnimationEventMarker) => {
    const drag = dragging.current;
    dragging.current = null;
    const rect = lane.current?.getBoundingClientRect();
    if (!drag || !rect) return;
    if (Math.abs(event.clientX - drag.startX) < 3) {
      setSelectedId(marker.id);
      return seek(getAnimationEventTime(clip, marker));
    }
    if (event.clientY < rect.top || event.clientY > rect.bottom) return undefined;
    const at = pixelsToTime(event.clientX - rect.left, duration, rect.width);
    actions().updateAnimationEvent(clip.id, marker.id, { time: at, frameId: undefined });
    setSelectedId(marker.id);
    return seek(at);
  };

  return (
    <section className="velto-anim-events" aria-label="Events">
      <header className="velto-anim-events-header">
        <strong>Events</strong>
        <span className="velto-muted">
          {markers.length} {markers.length === 1 ? 'marker' : 'markers'}
        </span>
        <Button
          icon={<Plus size={12} />}
          onClick={() => {
            const id = selectedFrameId ? actions().addAnimationEvent(clip.id, frameStart(clip, selectedFrameId), selectedFrameId) : actions().addAnimationEvent(clip.id, time);
            if (id) setSelectedId(id);
          }}
        >
          Add Event
        </Button>
      </header>
      <div ref={lane} className="velto-anim-event-lane" role="group" aria-label="Event markers">
        <span className="velto-anim-event-playhead" style={{ left: `${fraction(time) * 100}%` }} aria-hidden="true" />
        {markers.map((marker) => {
          const at = getAnimationEventTime(clip, marker);
          return (
            <button
              key={marker.id}
              type="button"
              className={`velto-anim-event${marker.id === selectedId ? ' is-selected' : ''}`}
              style={{ left: `${fraction(at) * 100}%` }}
              title={`${marker.name} · ${at.toFixed(3)}s`}
              aria-label={`${marker.name} · ${at.toFixed(3)}s`}
              onPointerDown={(event) => {
                (event.currentTarget as HTMLElement).setPointerCapture?.(event.pointerId);
                dragging.current = { id: marker.id, startX: event.clientX };
              }}
              onPointerUp={(event) => release(event, marker)}
              onKeyDown={(event) => {
                if (event.key === 'Enter') {
                  setSelectedId(marker.id);
                  seek(at);
                }
              }}
            />
          );
        })}
      </div>
      {selected && <MarkerFields store={store} clip={clip} marker={selected} onDeleted={() => setSelectedId(null)} />}
    </section>
  );
}
