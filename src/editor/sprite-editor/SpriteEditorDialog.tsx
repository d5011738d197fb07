// The sprite editor: one image's import settings and, in "Multiple" mode, its frames, sliced by a
// grid, by opaque islands or by hand, then adjusted on the image (drag to move, the lower-right
// handle to resize, wheel to zoom, middle or Alt drag to pan). It edits a private copy; "Apply"
// stores everything as one undo step.
import { Copy, Plus, Scissors, Trash2 } from 'lucide-react';
import { useMemo, useRef, useState, type PointerEvent, type WheelEvent } from 'react';
import { detectOpaqueSpriteRegions } from '../../engine/assets/opaqueRegions';
import { spriteFramesOfImage } from '../../engine/assets/spriteFrameAssets';
import type { AssetData, SpriteFrameData, SpriteSliceMode } from '../../shared/types';
import { errorMessage } from '../../shared/utils/errors';
import { useEditorStore, type EditorStore } from '../store';
import { Button, Dialog } from '../ui';
import {
  addFrame,
  applySlice,
  deleteFrame,
  dragFrameRect,
  duplicateFrame,
  frameName,
  gridOrManualFrames,
  imageSizeOf,
  openDraft,
  PIVOT_PRESET_LABELS,
  pivotOfLabel,
  renameFrame,
  updateFrame,
  type FrameDragKind,
  type SpriteEditorDraft,
} from './spriteEditorModel';
import '../assets/assetBrowser.css';
import './spriteEditor.css';

const VIEW = { width: 520, height: 420 };
const SLICE_MODES: ReadonlyArray<[SpriteSliceMode, string]> = [
  ['cell-size', 'Grid by Cell Size'],
  ['cell-count', 'Grid by Cell Count'],
  ['automatic', 'Automatic'],
  ['manual', 'Manual'],
];

/** The image's RGBA pixels, decoded by the browser (off the main thread where it can). */
async function imagePixels(image: AssetData): Promise<{ data: Uint8ClampedArray; width: number; height: number }> {
  const blob = await (await fetch(image.src)).blob();
  const bitmap = await createImageBitmap(blob);
  const canvas = document.createElement('canvas');
  canvas.width = bitmap.width;
  canvas.height = bitmap.height;
  const context = canvas.getContext('2d', { willReadFrequently: true });
  if (!context) throw new Error('Canvas is unavailable');
  context.drawImage(bitmap, 0, 0);
  bitmap.close();
  return { data: context.getImageData(0, 0, canvas.width, canvas.height).data, width: canvas.width, height: canvas.height };
}

function NumberField({ label, value, min, max, step = 1, onChange }: { label: string; value: number; min?: number; max?: number; step?: number; onChange(value: number): void }) {
  return (
    <label className="velto-form-field">
      <span>{label}</span>
      <input
        className="velto-input"
        type="number"
        aria-label={label}
        value={Number.isFinite(value) ? value : 0}
        min={min}
        max={max}
        step={step}
        onChange={(event) => {
          const next = Number(event.target.value);
          if (event.target.value === '' || !Number.isFinite(next)) return;
          onChange(min !== undefined ? Math.max(min, max !== undefined ? Math.min(max, next) : next) : next);
        }}
      />
    </label>
  );
}

interface Drag {
  index: number;
  kind: FrameDragKind | 'pan';
  startX: number;
  startY: number;
  startRect: SpriteFrameData['rect'];
  startPan: { x: number; y: number };
}

export function SpriteEditorDialog({ assetId, onClose, store = useEditorStore }: { assetId: string; onClose(): void; store?: EditorStore }) {
  const image = store((state) => state.project.assets.find((asset) => asset.id === assetId));
  const [draft, setDraft] = useState<SpriteEditorDraft | null>(() => (image ? openDraft(image, store.getState().project.assets) : null));
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const [zoom, setZoom] = useState(1);
  const [pan, setPan] = useState({ x: 0, y: 0 });
  const drag = useRef<Drag | null>(null);
  const size = image ? imageSizeOf(image) : { width: 1, height: 1 };
  const fit = Math.min(VIEW.width / size.width, VIEW.height / size.height, 8);
  const scale = fit * zoom;
  const framesInProject = useMemo(() => (image ? spriteFramesOfImage(store.getState().project.assets, image.id).length : 0), [image, store]);

  if (!image || image.type !== 'image' || !draft) return null;
  const settings = draft.settings;
  const multiple = settings.spriteMode === 'multiple';
  const slice = settings.slice;
  const selected = draft.frames[draft.selected];
  const setSettings = (change: Partial<typeof settings>) => setDraft({ ...draft, settings: { ...settings, ...change } });
  const setSlice = (change: Partial<typeof slice>) => setSettings({ slice: { ...slice, ...change } });

  const runSlice = async () => {
    setError(null);
    if (slice.mode !== 'automatic') {
      setDraft(applySlice(draft, image, store.getState().project.assets, gridOrManualFrames(draft, image)));
      return;
    }
    setBusy(true);
    try {
      const pixels = await imagePixels(image);
      setDraft((current) => current && applySlice(current, image, store.getState().project.assets, detectOpaqueSpriteRegions(pixels.data, pixels.width, pixels.height)));
    } catch (reason) {
      setError(errorMessage(reason, 'Canvas is unavailable'));
    } finally {
      setBusy(false);
    }
  };

  const apply = () => {
    const actions = store.getState();
    actions.beginHistoryTransaction();
    try {
      actions.updateSpriteImport(image.id, settings);
      if (multiple) {
        actions.sliceSpriteAsset(image.id, draft.frames);
        const frames = spriteFramesOfImage(store.getState().project.assets, image.id);
        frames.forEach((frame, index) => {
          const name = frameName(draft, image, index);
          if (frame.name !== name) store.getState().updateSpriteFrame(frame.id, { name });
        });
      }
    } finally {
      actions.endHistoryTransaction();
    }
    onClose();
  };

  const startDrag = (event: PointerEvent, index: number, kind: Drag['kind']) => {
    event.stopPropagation();
    event.preventDefault();
    (event.currentTarget as HTMLElement).setPointerCapture(event.pointerId);
    const frame = draft.frames[index];
    drag.current = { index, kind, startX: event.clientX, startY: event.clientY, startRect: frame ? { ...frame.rect } : { x: 0, y: 0, width: 1, height: 1 }, startPan: pan };
    if (kind !== 'pan') setDraft({ ...draft, selected: index });
  };
  const moveDrag = (event: PointerEvent) => {
    const current = drag.current;
    if (!current) return;
    const dx = event.clientX - current.startX;
    const dy = event.clientY - current.startY;
    if (current.kind === 'pan') return setPan({ x: current.startPan.x + dx, y: current.startPan.y + dy });
    setDraft((state) => state && updateFrame(state, current.index, { rect: dragFrameRect(current.startRect, current.kind as FrameDragKind, dx, dy, scale, size) }));
  };
  const endDrag = () => {
    drag.current = null;
  };
  const onWheel = (event: WheelEvent) => {
    setZoom((value) => Math.min(16, Math.max(0.25, value * (event.deltaY < 0 ? 1.15 : 1 / 1.15))));
  };

  return (
    <Dialog
      title="Sprite Import Settings"
      kicker={`${image.name} · ${size.width} × ${size.height}`}
      closeLabel="Close sprite editor"
      onClose={onClose}
      width={1080}
      busy={false}
      className="velto-sprite-editor"
      footer={
        <>
          <Button onClick={onClose}>Cancel</Button>
          <Button variant="primary" onClick={apply}>
            Apply
          </Button>
        </>
      }
    >
      <div className="velto-sprite-editor-body">
        <aside className="velto-sprite-editor-settings">
          <label className="velto-form-field">
            <span>Sprite Mode</span>
            <select className="velto-input" aria-label="Sprite Mode" value={settings.spriteMode} onChange={(event) => setSettings({ spriteMode: event.target.value as typeof settings.spriteMode })}>
              <option value="single">Single</option>
              <option value="multiple">Multiple</option>
            </select>
          </label>
          <NumberField label="Pixels Per Unit" value={settings.pixelsPerUnit} min={1} onChange={(value) => setSettings({ pixelsPerUnit: value })} />
          <label className="velto-form-field">
            <span>Filter Mode</span>
            <select className="velto-input" aria-label="Filter Mode" value={settings.filterMode} onChange={(event) => setSettings({ filterMode: event.target.value as typeof settings.filterMode })}>
              <option value="nearest">Nearest</option>
              <option value="linear">Linear</option>
            </select>
          </label>
          <label className="velto-form-field">
            <span>Wrap Mode</span>
            <select className="velto-input" aria-label="Wrap Mode" value={settings.wrapMode} onChange={(event) => setSettings({ wrapMode: event.target.value as typeof settings.wrapMode })}>
              <option value="clamp">Clamp</option>
              <option value="repeat">Repeat</option>
            </select>
          </label>
          {multiple && (
            <fieldset className="velto-sprite-editor-slice">
              <legend>Slice</legend>
              <label className="velto-form-field">
                <span>Mode</span>
                <select className="velto-input" aria-label="Mode" value={slice.mode} onChange={(event) => setSlice({ mode: event.target.value as SpriteSliceMode })}>
                  {SLICE_MODES.map(([value, label]) => (
                    <option key={value} value={value}>
                      {label}
                    </option>
                  ))}
                </select>
              </label>
              {slice.mode === 'cell-size' && (
                <>
                  <NumberField label="Cell Width" value={slice.cellWidth} min={1} onChange={(value) => setSlice({ cellWidth: value })} />
                  <NumberField label="Cell Height" value={slice.cellHeight} min={1} onChange={(value) => setSlice({ cellHeight: value })} />
                </>
              )}
              {slice.mode === 'cell-count' && (
                <>
                  <NumberField label="Columns" value={slice.columns} min={1} onChange={(value) => setSlice({ columns: value })} />
                  <NumberField label="Rows" value={slice.rows} min={1} onChange={(value) => setSlice({ rows: value })} />
                </>
              )}
              {(slice.mode === 'cell-size' || slice.mode === 'cell-count') && (
                <>
                  <NumberField label="Offset X" value={slice.offset.x} min={0} onChange={(value) => setSlice({ offset: { ...slice.offset, x: value } })} />
                  <NumberField label="Offset Y" value={slice.offset.y} min={0} onChange={(value) => setSlice({ offset: { ...slice.offset, y: value } })} />
                  <NumberField label="Padding X" value={slice.padding.x} min={0} onChange={(value) => setSlice({ padding: { ...slice.padding, x: value } })} />
                  <NumberField label="Padding Y" value={slice.padding.y} min={0} onChange={(value) => setSlice({ padding: { ...slice.padding, y: value } })} />
                </>
              )}
              <Button variant="primary" icon={<Scissors size={13} />} disabled={busy} onClick={() => void runSlice()}>
                {busy ? 'Detecting…' : 'Slice'}
              </Button>
              {error && <p className="velto-sprite-editor-error" role="alert">{error}</p>}
            </fieldset>
          )}
        </aside>
        <section className="velto-sprite-editor-view" onWheel={onWheel} onPointerDown={(event) => (event.button === 1 || event.altKey) && startDrag(event, -1, 'pan')} onPointerMove={moveDrag} onPointerUp={endDrag} onPointerCancel={endDrag}>
          <div className="velto-sprite-editor-canvas" style={{ width: size.width * scale, height: size.height * scale, transform: `translate(${pan.x}px, ${pan.y}px)` }}>
            <img src={image.src} alt={image.name} draggable={false} className={settings.filterMode === 'nearest' ? 'is-pixelated' : undefined} style={{ width: size.width * scale, height: size.height * scale }} />
            {multiple &&
              draft.frames.map((frame, index) => (
                <div
                  key={index}
                  className={`velto-sprite-frame-box${index === draft.selected ? ' is-selected' : ''}`}
                  aria-label={`Frame ${index}`}
                  style={{ left: frame.rect.x * scale, top: frame.rect.y * scale, width: frame.rect.width * scale, height: frame.rect.height * scale }}
                  onPointerDown={(event) => (event.button === 1 || event.altKey ? startDrag(event, -1, 'pan') : startDrag(event, index, 'move'))}
                  onPointerMove={moveDrag}
                  onPointerUp={endDrag}
                >
                  <span className="velto-sprite-frame-index">{index}</span>
                  {index === draft.selected && <span className="velto-sprite-frame-handle" aria-label="Resize frame" onPointerDown={(event) => startDrag(event, index, 'resize')} onPointerMove={moveDrag} onPointerUp={endDrag} />}
                </div>
              ))}
          </div>
          <p className="velto-sprite-editor-note velto-muted">Drag a frame to move it. Drag its lower-right handle to resize.</p>
        </section>
        <aside className="velto-sprite-editor-frames">
          <header className="velto-sprite-editor-frames-header">
            <strong>Frames</strong>
            <span className="velto-muted">{draft.frames.length}</span>
          </header>
          <ul className="velto-sprite-frame-list" role="listbox" aria-label="Frames">
            {draft.frames.map((frame, index) => (
              <li key={index} role="option" aria-selected={index === draft.selected} className={index === draft.selected ? 'is-selected' : undefined} onClick={() => setDraft({ ...draft, selected: index })}>
                <span className="velto-muted">{index}</span>
                <span className="velto-sprite-frame-name">{frameName(draft, image, index)}</span>
                <span className="velto-muted">
                  {frame.rect.width}×{frame.rect.height}
                </span>
              </li>
            ))}
          </ul>
          <div className="velto-sprite-editor-frame-actions">
            <Button icon={<Plus size={13} />} disabled={!multiple} onClick={() => setDraft(addFrame(draft, image))}>
              Add
            </Button>
            <Button icon={<Copy size={13} />} disabled={!selected} onClick={() => setDraft(duplicateFrame(draft, image))}>
              Duplicate
            </Button>
            <Button icon={<Trash2 size={13} />} disabled={!selected} onClick={() => setDraft(deleteFrame(draft))}>
              Delete
            </Button>
          </div>
          {selected && (
            <div className="velto-sprite-editor-frame-fields">
              <label className="velto-form-field">
                <span>Name</span>
                <input className="velto-input" aria-label="Name" value={frameName(draft, image, draft.selected)} onChange={(event) => setDraft(renameFrame(draft, draft.selected, event.target.value))} />
              </label>
              <div className="velto-form-grid">
                <NumberField label="X" value={selected.rect.x} min={0} max={size.width - 1} onChange={(x) => setDraft(updateFrame(draft, draft.selected, { rect: { ...selected.rect, x } }))} />
                <NumberField label="Y" value={selected.rect.y} min={0} max={size.height - 1} onChange={(y) => setDraft(updateFrame(draft, draft.selected, { rect: { ...selected.rect, y } }))} />
                <NumberField label="Width" value={selected.rect.width} min={1} max={size.width} onChange={(width) => setDraft(updateFrame(draft, draft.selected, { rect: { ...selected.rect, width } }))} />
                <NumberField label="Height" value={selected.rect.height} min={1} max={size.height} onChange={(height) => setDraft(updateFrame(draft, draft.selected, { rect: { ...selected.rect, height } }))} />
              </div>
              <label className="velto-form-field">
                <span>Pivot</span>
                <select
                  className="velto-input"
                  aria-label="Pivot"
                  value="Custom"
                  onChange={(event) => event.target.value !== 'Custom' && setDraft(updateFrame(draft, draft.selected, { pivot: pivotOfLabel(event.target.value) }))}
                >
                  <option value="Custom">Custom</option>
                  {PIVOT_PRESET_LABELS.map((label) => (
                    <option key={label} value={label}>
                      {label}
                    </option>
                  ))}
                </select>
              </label>
              <div className="velto-form-grid">
                <NumberField label="Pivot X" value={selected.pivot.x} min={0} max={1} step={0.05} onChange={(x) => setDraft(updateFrame(draft, draft.selected, { pivot: { ...selected.pivot, x } }))} />
                <NumberField label="Pivot Y" value={selected.pivot.y} min={0} max={1} step={0.05} onChange={(y) => setDraft(updateFrame(draft, draft.selected, { pivot: { ...selected.pivot, y } }))} />
              </div>
              <div className="velto-form-grid" aria-label="Nine-slice border">
                {(['left', 'top', 'right', 'bottom'] as const).map((side) => (
                  <NumberField
                    key={side}
                    label={`Border ${side[0].toUpperCase()}${side.slice(1)}`}
                    value={selected.border[side]}
                    min={0}
                    max={side === 'left' || side === 'right' ? selected.rect.width : selected.rect.height}
                    onChange={(value) => setDraft(updateFrame(draft, draft.selected, { border: { ...selected.border, [side]: value } }))}
                  />
                ))}
              </div>
            </div>
          )}
          {!multiple && framesInProject > 0 && <p className="velto-muted velto-sprite-editor-note">Single mode keeps the image's {framesInProject} existing frames.</p>}
        </aside>
      </div>
    </Dialog>
  );
}

export default SpriteEditorDialog;
