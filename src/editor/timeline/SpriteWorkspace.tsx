// The sprite clip's workspace: stepping and playback, the frame shown at the preview time, the
// strip of frames (drag to reorder, drop sprite assets to append) and the selected frame's timing.
import { ChevronLeft, ChevronRight, Copy, Pause, Play, RotateCcw, Square, Trash2 } from 'lucide-react';
import { useState, type DragEvent } from 'react';
import type { AnimationClip, AssetData } from '../../shared/types';
import { getAnimationClipDuration, getSpriteFrameDuration } from '../../shared/utils/animationTiming';
import { sampleSpriteAnimation, clipTiming } from '../../engine/animation/SpriteAnimation';
import { AssetThumbnail } from '../assets/AssetThumbnail';
import { readAssetIds } from '../scene-view/dropPayload';
import { NumberInput } from '../inspector/fields';
import type { EditorStore } from '../store';
import { Button } from '../ui';
import { EventTrack } from './EventTrack';
import { DEFAULT_PREVIEW_OPTIONS, SpritePreview, type PreviewBackground, type SpritePreviewOptions } from './SpritePreview';

export const FRAME_INDEX_MEDIA_TYPE = 'application/x-velto-animation-frame-index';
const FRAME_ASSET_TYPES = new Set(['image', 'sprite-frame']);

function Thumb({ assets, assetId, size }: { assets: readonly AssetData[]; assetId: string; size: number }) {
  const asset = assets.find((entry) => entry.id === assetId);
  if (!asset) return <span className="velto-anim-frame-missing" style={{ width: size, height: size }} />;
  const source = asset.spriteFrame ? assets.find((entry) => entry.id === asset.spriteFrame?.sourceAssetId) : undefined;
  return <AssetThumbnail asset={asset} source={source} size={size} />;
}

export function SpriteWorkspace({ store, clip }: { store: EditorStore; clip: AnimationClip }) {
  const preview = store((state) => state.animationPreview);
  const assets = store((state) => state.project.assets);
  const frames = clip.frames ?? [];
  const [selectedId, setSelectedId] = useState<string | null>(null);
  const [options, setOptions] = useState<SpritePreviewOptions>(DEFAULT_PREVIEW_OPTIONS);
  const [stripZoom, setStripZoom] = useState(1);
  const setOption = (change: Partial<SpritePreviewOptions>) => setOptions((current) => ({ ...current, ...change }));
  const actions = store.getState;
  const time = preview?.clipId === clip.id ? preview.time : 0;
  const playing = preview?.clipId === clip.id && preview.playing;
  const duration = getAnimationClipDuration(clip);
  const ends = clipTiming(clip).frameEnds;
  const startOf = (index: number) => (index <= 0 ? 0 : (ends[index - 1] ?? 0));
  const shown = sampleSpriteAnimation(clip, time);
  const selectedIndex = Math.max(0, frames.findIndex((frame) => frame.id === selectedId));
  const selected = frames[selectedIndex];
  const select = (index: number) => {
    const frame = frames[Math.min(frames.length - 1, Math.max(0, index))];
    if (!frame) return;
    setSelectedId(frame.id);
    actions().setAnimationPreview({ clipId: clip.id, time: startOf(frames.indexOf(frame)), playing: false });
  };
  const onDrop = (event: DragEvent, index: number | null) => {
    event.preventDefault();
    const from = event.dataTransfer.getData(FRAME_INDEX_MEDIA_TYPE);
    if (from !== '' && index !== null) return actions().moveSpriteAnimationFrame(clip.id, Number(from), index);
    const ids = readAssetIds({ types: Array.from(event.dataTransfer.types), getData: (type) => event.dataTransfer.getData(type) });
    for (const id of ids) if (FRAME_ASSET_TYPES.has(assets.find((asset) => asset.id === id)?.type ?? '')) actions().addSpriteAnimationFrame(clip.id, id);
    return undefined;
  };
  const fps = Math.max(1, clip.fps ?? 12);

  return (
    <section className="velto-anim-timeline velto-anim-sprite" aria-label="Sprite clip">
      <header className="velto-anim-toolbar">
        <Button variant="ghost" icon={<ChevronLeft size={13} />} aria-label="Previous frame" title="Previous frame" disabled={frames.length === 0} onClick={() => select((shown?.index ?? 0) - 1)} />
        <Button
          variant="ghost"
          icon={playing ? <Pause size={13} /> : <Play size={13} />}
          aria-label={playing ? 'Pause' : 'Play'}
          title={playing ? 'Pause' : 'Play'}
          disabled={frames.length === 0}
          onClick={() => actions().setAnimationPreview({ clipId: clip.id, time, playing: !playing })}
        />
        <Button variant="ghost" icon={<Square size={12} />} aria-label="Stop" title="Stop" disabled={frames.length === 0} onClick={() => actions().setAnimationPreview({ clipId: clip.id, time: 0, playing: false })} />
        <Button variant="ghost" icon={<ChevronRight size={13} />} aria-label="Next frame" title="Next frame" disabled={frames.length === 0} onClick={() => select((shown?.index ?? -1) + 1)} />
        <output className="velto-anim-time" aria-label="Preview time">
          {time.toFixed(2)} / {duration.toFixed(2)}s
        </output>
        <span className="velto-anim-toolbar-gap" />
        <label className="velto-anim-option">
          Background
          <select className="velto-select" aria-label="Background" value={options.background} onChange={(event) => setOption({ background: event.target.value as PreviewBackground })}>
            <option value="transparent">Transparent</option>
            <option value="dark">Dark</option>
            <option value="light">Light</option>
          </select>
        </label>
        <label className="velto-anim-option">
          Zoom
          <select className="velto-select" aria-label="Zoom" value={options.zoom} onChange={(event) => setOption({ zoom: Number(event.target.value) })}>
            {[0.25, 0.5, 1, 2].map((zoom) => (
              <option key={zoom} value={zoom}>
                {zoom * 100}%
              </option>
            ))}
          </select>
        </label>
        <label className="velto-check">
          <input type="checkbox" checked={options.pivot} onChange={(event) => setOption({ pivot: event.target.checked })} /> Pivot
        </label>
        <label className="velto-check">
          <input type="checkbox" checked={options.bounds} onChange={(event) => setOption({ bounds: event.target.checked })} /> Bounds
        </label>
        <label className="velto-check">
          <input type="checkbox" checked={options.onionSkin} onChange={(event) => setOption({ onionSkin: event.target.checked })} /> Onion Skin
        </label>
        {options.onionSkin && (
          <>
            <label className="velto-anim-option">
              Previous
              <input className="velto-text velto-anim-count" type="number" aria-label="Previous" min={0} max={4} value={options.previous} onChange={(event) => setOption({ previous: Math.min(4, Math.max(0, Math.trunc(Number(event.target.value) || 0))) })} />
            </label>
            <label className="velto-anim-option">
              Next
              <input className="velto-text velto-anim-count" type="number" aria-label="Next" min={0} max={4} value={options.next} onChange={(event) => setOption({ next: Math.min(4, Math.max(0, Math.trunc(Number(event.target.value) || 0))) })} />
            </label>
          </>
        )}
      </header>
      <div className="velto-anim-sprite-body">
        <div className="velto-anim-sprite-preview" aria-label="Frame preview">
          <SpritePreview clip={clip} assets={assets} shownIndex={shown?.index ?? null} options={options} />
        </div>
        <div className="velto-anim-strip-wrap">
          <div className="velto-anim-strip-heading">
            <strong>Frames</strong>
            <span className="velto-muted">Drag to reorder · Drop sprite assets to insert</span>
            <label className="velto-anim-option velto-anim-strip-zoom">
              Timeline zoom
              <input type="range" aria-label="Timeline zoom" min={0.65} max={2.5} step={0.05} value={stripZoom} onChange={(event) => setStripZoom(Number(event.target.value))} />
            </label>
          </div>
          <ol className="velto-anim-strip" aria-label="Frames" onDragOver={(event) => event.preventDefault()} onDrop={(event) => onDrop(event, null)}>
            {frames.length === 0 && <li className="velto-muted">No frames yet</li>}
            {frames.map((frame, index) => (
              <li
                key={frame.id}
                draggable
                tabIndex={0}
                aria-label={`Frame ${index + 1}`}
                aria-selected={frame === selected}
                className={`velto-anim-frame${frame === selected ? ' is-selected' : ''}${shown?.index === index ? ' is-shown' : ''}`}
                onClick={() => select(index)}
                onKeyDown={(event) => event.key === 'Enter' && select(index)}
                onDragStart={(event) => event.dataTransfer.setData(FRAME_INDEX_MEDIA_TYPE, String(index))}
                onDragOver={(event) => event.preventDefault()}
                onDrop={(event) => {
                  event.stopPropagation();
                  onDrop(event, index);
                }}
              >
                <span className="velto-anim-frame-number">{index + 1}</span>
                <Thumb assets={assets} assetId={frame.spriteAssetId} size={Math.round(40 * stripZoom)} />
                <span className="velto-anim-frame-duration">{getSpriteFrameDuration(clip, frame).toFixed(3)}s</span>
              </li>
            ))}
          </ol>
          {selected && (
            <footer className="velto-anim-frame-footer">
              <strong>Frame {selectedIndex + 1}</strong>
              <span className="velto-muted">Duration</span>
              <span className="velto-anim-frame-duration-field">
                <NumberInput
                  label="Duration"
                  min={0}
                  step={0.01}
                  value={selected.duration ?? 0}
                  onChange={(value) => actions().updateSpriteAnimationFrame(clip.id, selected.id, value)}
                />
              </span>
              <span className="velto-hint">{(1 / fps).toFixed(3)} (FPS) when empty or 0</span>
              <Button icon={<Copy size={12} />} onClick={() => actions().addSpriteAnimationFrame(clip.id, selected.spriteAssetId, selectedIndex + 1)}>
                Duplicate
              </Button>
              <Button
                icon={<Trash2 size={12} />}
                onClick={() => {
                  const neighbour = frames[selectedIndex + 1] ?? frames[selectedIndex - 1];
                  actions().removeSpriteAnimationFrame(clip.id, selected.id);
                  setSelectedId(neighbour?.id ?? null);
                }}
              >
                Delete
              </Button>
              <Button icon={<RotateCcw size={12} />} title="Reset custom duration" onClick={() => actions().updateSpriteAnimationFrame(clip.id, selected.id, 0)}>
                Use FPS
              </Button>
            </footer>
          )}
        </div>
      </div>
      <EventTrack store={store} clip={clip} time={time} selectedFrameId={selected?.id ?? null} />
    </section>
  );
}
