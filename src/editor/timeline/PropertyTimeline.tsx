// The property clip's timeline: clip and property choices, play / stop, "Add key", the scrubber and
// one lane per track with its keys. A click on a key removes it; dragging a key moves it along its
// lane, snapped to the scrub step, as one undo step.
import { Pause, Play, Plus, Square } from 'lucide-react';
import { useRef, useState, type PointerEvent as ReactPointerEvent } from 'react';
import { ANIMATION_PROPERTIES, type AnimationClip, type AnimationProperty, type AnimationTrack, type EntityData } from '../../shared/types';
import type { EditorStore } from '../store';
import { Button } from '../ui';
import { EventTrack } from './EventTrack';
import { currentPropertyValue, formatSeconds, moveKeyframe, pixelsToTime, PROPERTY_LABELS, snapTime, TIME_STEP, TIMELINE_ZOOMS, timeToPixels } from './timelineModel';

const DRAG_THRESHOLD = 3;
const LABEL_WIDTH = 110;
// Lanes keep half the scrubber thumb free at both ends, so keys at 0 and at the end are whole and
// sit under the thumb's centre.
const LANE_INSET = 8;
const laneLeft = (fraction: number) => `calc(${LANE_INSET}px + (100% - ${2 * LANE_INSET}px) * ${fraction})`;

interface KeyDrag {
  trackId: string;
  keyId: string;
  startX: number;
  moved: boolean;
}

function Lane({ store, clip, track, duration }: { store: EditorStore; clip: AnimationClip; track: AnimationTrack; duration: number }) {
  const drag = useRef<KeyDrag | null>(null);
  const lane = useRef<HTMLDivElement>(null);
  const actions = store.getState;

  const timeAt = (clientX: number) => {
    const rect = lane.current?.getBoundingClientRect();
    return rect ? snapTime(pixelsToTime(clientX - rect.left - LANE_INSET, duration, rect.width - 2 * LANE_INSET), duration) : 0;
  };
  const onPointerDown = (event: ReactPointerEvent, keyId: string) => {
    event.preventDefault();
    (event.currentTarget as HTMLElement).setPointerCapture?.(event.pointerId);
    drag.current = { trackId: track.id, keyId, startX: event.clientX, moved: false };
  };
  const onPointerMove = (event: ReactPointerEvent) => {
    const current = drag.current;
    if (!current) return;
    if (!current.moved) {
      if (Math.abs(event.clientX - current.startX) < DRAG_THRESHOLD) return;
      current.moved = true;
      actions().beginHistoryTransaction();
    }
    const time = timeAt(event.clientX);
    const latest = actions().project.animations.find((candidate) => candidate.id === clip.id);
    if (!latest) return;
    const tracks = latest.tracks.map((entry) => (entry.id === current.trackId ? { ...entry, keyframes: moveKeyframe(entry.keyframes, current.keyId, time) } : entry));
    actions().updateAnimationClip(clip.id, { tracks });
    actions().setAnimationPreview({ clipId: clip.id, time, playing: false });
  };
  const onPointerUp = (keyId: string) => {
    const current = drag.current;
    drag.current = null;
    if (!current) return;
    if (current.moved) actions().endHistoryTransaction();
    else actions().deleteAnimationKeyframe(clip.id, track.id, keyId);
  };

  return (
    <div className="velto-anim-lane-row">
      <span className="velto-anim-lane-label">{PROPERTY_LABELS[track.property]}</span>
      <div ref={lane} className="velto-anim-lane" role="group" aria-label={`${PROPERTY_LABELS[track.property]} keys`}>
        {track.keyframes.map((key) => (
          <button
            key={key.id}
            type="button"
            className="velto-anim-key"
            style={{ left: laneLeft(timeToPixels(key.time, duration, 1)) }}
            title={`${key.time.toFixed(2)}s. Click to remove.`}
            aria-label={`Key at ${key.time.toFixed(2)}s`}
            onPointerDown={(event) => onPointerDown(event, key.id)}
            onPointerMove={onPointerMove}
            onPointerUp={() => onPointerUp(key.id)}
            onPointerCancel={() => {
              if (drag.current?.moved) actions().cancelHistoryTransaction();
              drag.current = null;
            }}
            onKeyDown={(event) => {
              if (event.key === 'Enter' || event.key === 'Delete' || event.key === 'Backspace') actions().deleteAnimationKeyframe(clip.id, track.id, key.id);
            }}
          />
        ))}
      </div>
    </div>
  );
}

export function PropertyTimeline({ store, clips, clip, entity }: { store: EditorStore; clips: readonly AnimationClip[]; clip: AnimationClip | undefined; entity: EntityData | undefined }) {
  const preview = store((state) => state.animationPreview);
  const [property, setProperty] = useState<AnimationProperty>('transform.position.x');
  const [zoom, setZoom] = useState<number>(1);
  const actions = store.getState;
  const time = clip && preview?.clipId === clip.id ? preview.time : 0;
  const playing = Boolean(clip && preview?.clipId === clip.id && preview.playing);
  const duration = clip?.duration ?? 0;
  const seek = (next: number) => clip && actions().setAnimationPreview({ clipId: clip.id, time: next, playing: false });

  return (
    <section className="velto-anim-timeline" aria-label="Timeline">
      <header className="velto-anim-toolbar">
        <select className="velto-select velto-anim-clip-choice" aria-label="Clip" value={clip?.id ?? ''} onChange={(event) => actions().setAnimationPreview({ clipId: event.target.value, time: 0, playing: false })}>
          {clips.length === 0 && <option value="">No clips</option>}
          {clips.map((entry) => (
            <option key={entry.id} value={entry.id}>
              {entry.name}
            </option>
          ))}
        </select>
        <Button
          variant="ghost"
          icon={playing ? <Pause size={13} /> : <Play size={13} />}
          aria-label={playing ? 'Pause' : 'Play'}
          title={playing ? 'Pause' : 'Play'}
          disabled={!clip}
          onClick={() => clip && actions().setAnimationPreview({ clipId: clip.id, time, playing: !playing })}
        />
        <Button variant="ghost" icon={<Square size={12} />} aria-label="Stop" title="Stop" disabled={!clip} onClick={() => seek(0)} />
        <output className="velto-anim-time" aria-label="Preview time">
          {formatSeconds(time)}
        </output>
        <span className="velto-anim-toolbar-gap" />
        <select className="velto-select velto-anim-property" aria-label="Property" value={property} onChange={(event) => setProperty(event.target.value as AnimationProperty)}>
          {ANIMATION_PROPERTIES.map((entry) => (
            <option key={entry} value={entry}>
              {PROPERTY_LABELS[entry]}
            </option>
          ))}
        </select>
        <Button icon={<Plus size={12} />} disabled={!clip} onClick={() => clip && actions().addAnimationKeyframe(clip.id, property, time, currentPropertyValue(entity, property))}>
          Add key
        </Button>
        <select className="velto-select velto-anim-zoom" aria-label="Timeline zoom" value={zoom} onChange={(event) => setZoom(Number(event.target.value))}>
          {TIMELINE_ZOOMS.map((entry) => (
            <option key={entry} value={entry}>
              {entry * 100}%
            </option>
          ))}
        </select>
      </header>
      {!clip ? (
        <p className="velto-anim-empty">Create a clip to open the timeline.</p>
      ) : (
        <div className="velto-anim-lanes-scroll">
          <div className="velto-anim-lanes" style={{ width: `calc(${LABEL_WIDTH}px + (100% - ${LABEL_WIDTH}px) * ${zoom})` }}>
            <div className="velto-anim-lane-row velto-anim-scrub-row">
              <span className="velto-anim-lane-label">Time</span>
              <div className="velto-anim-scrub">
                <input type="range" aria-label="Scrub" min={0} max={duration} step={TIME_STEP} value={Math.min(time, duration)} onChange={(event) => seek(Number(event.target.value))} />
              </div>
            </div>
            {clip.tracks.length === 0 ? (
              <p className="velto-anim-empty">Capture a property to add the first keyframe.</p>
            ) : (
              clip.tracks.map((track) => <Lane key={track.id} store={store} clip={clip} track={track} duration={duration} />)
            )}
            <div className="velto-anim-playhead" style={{ left: `calc(${LABEL_WIDTH}px + ${LANE_INSET}px + (100% - ${LABEL_WIDTH + 2 * LANE_INSET}px) * ${timeToPixels(time, duration, 1)})` }} aria-hidden="true" />
          </div>
        </div>
      )}
      {clip && <EventTrack store={store} clip={clip} time={time} />}
    </section>
  );
}
