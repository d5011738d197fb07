// The collection of the current folder: folders first, then assets, as a grid of tiles or a list
// of rows. Only the rows in view are in the page, so thousands of assets scroll smoothly; item
// boxes come from the layout maths, which also serves the selection rectangle.
import { Folder } from 'lucide-react';
import { memo, useEffect, useLayoutEffect, useMemo, useRef, useState, type DragEvent, type MouseEvent, type PointerEvent } from 'react';
import type { AssetData, AssetFolder } from '../../shared/types';
import { Button } from '../ui';
import { AssetThumbnail } from './AssetThumbnail';
import {
  assetItemTitle,
  boxFromPoints,
  clickSelection,
  draggedAssetIds,
  edgeScrollStep,
  folderItemCount,
  FOLDER_MEDIA_TYPE,
  marqueeSelection,
  sizeText,
  sourceState,
  writeAssetPayload,
  type Box,
  type Collection,
} from './assetBrowserModel';
import type { AssetMenuState } from './AssetContextMenu';
import { useAssetBrowserStore } from './assetBrowserStore';

const GRID = { tile: 96, height: 112, gap: 6, pad: 8, thumb: 56 };
const LIST = { height: 24, pad: 4, thumb: 18 };
// Rows rendered above and below the visible ones, so fast scrolling shows no gaps.
const OVERSCAN_ROWS = 3;
const MARQUEE_THRESHOLD = 4;

type Entry = { kind: 'folder'; folder: AssetFolder } | { kind: 'asset'; asset: AssetData };

interface Layout {
  columns: number;
  rowHeight: number;
  itemWidth: number;
  itemHeight: number;
  pad: number;
  gap: number;
}

function layoutFor(view: 'grid' | 'list', width: number): Layout {
  if (view === 'list') return { columns: 1, rowHeight: LIST.height, itemWidth: Math.max(0, width - LIST.pad * 2), itemHeight: LIST.height, pad: LIST.pad, gap: 0 };
  const columns = Math.max(1, Math.floor((width - GRID.pad * 2 + GRID.gap) / (GRID.tile + GRID.gap)));
  return { columns, rowHeight: GRID.height + GRID.gap, itemWidth: GRID.tile, itemHeight: GRID.height, pad: GRID.pad, gap: GRID.gap };
}

export function itemBox(layout: Layout, index: number): Box {
  const column = index % layout.columns;
  const row = Math.floor(index / layout.columns);
  return { x: layout.pad + column * (layout.itemWidth + layout.gap), y: layout.pad + row * layout.rowHeight, width: layout.itemWidth, height: layout.itemHeight };
}

interface Props {
  assets: readonly AssetData[];
  folders: readonly AssetFolder[];
  collection: Collection;
  searching: boolean;
  onOpenAsset(asset: AssetData): void;
  onOpenFolder(id: string): void;
  onDropInto(event: DragEvent, folderId: string | null): void;
  onMenu(event: MouseEvent, target: AssetMenuState['target']): void;
  onRemove(ids: readonly string[]): void;
  onChooseFiles(): void;
  onNewFolder(): void;
}

interface Marquee {
  start: { x: number; y: number };
  current: { x: number; y: number };
  clientY: number;
  base: string[];
  additive: boolean;
  active: boolean;
}

interface TileHandlers {
  click(event: MouseEvent, asset: AssetData): void;
  open(asset: AssetData): void;
  dragStart(event: DragEvent, asset: AssetData): void;
  menu(event: MouseEvent, asset: AssetData): void;
}

interface TileProps {
  asset: AssetData;
  source: AssetData | undefined;
  selected: boolean;
  view: 'grid' | 'list';
  box: Box;
  handlers: TileHandlers;
}

/** One asset of the collection; it re-renders only when its record, selection or place changes. */
const AssetTile = memo(
  function AssetTile({ asset, source, selected, view, box, handlers }: TileProps) {
    const external = sourceState(asset);
    const marks = [selected && 'is-selected', asset.type === 'sprite-frame' && 'is-frame', asset.missing && 'is-missing', asset.sourceChanged && 'is-changed'].filter(Boolean).join(' ');
    return (
      <div
        data-asset-item
        role="option"
        aria-selected={selected}
        aria-label={asset.name}
        className={`velto-asset-item ${marks}`}
        style={{ left: box.x, top: box.y, width: box.width, height: box.height }}
        draggable
        tabIndex={-1}
        title={assetItemTitle(asset)}
        onClick={(event) => handlers.click(event, asset)}
        onDoubleClick={() => handlers.open(asset)}
        onKeyDown={(event) => event.key === 'Enter' && handlers.open(asset)}
        onDragStart={(event) => handlers.dragStart(event, asset)}
        onContextMenu={(event) => handlers.menu(event, asset)}
      >
        <AssetThumbnail asset={asset} source={source} size={view === 'grid' ? GRID.thumb : LIST.thumb} />
        <span className="velto-asset-name">{asset.name}</span>
        <span className="velto-asset-meta">
          {asset.type} / {sizeText(asset.size ?? 0)}
        </span>
        {external && <span className={`velto-asset-source is-${external.label.toLowerCase()}`}>{external.text}</span>}
      </div>
    );
  },
  (a, b) => a.asset === b.asset && a.source === b.source && a.selected === b.selected && a.view === b.view && a.box.x === b.box.x && a.box.y === b.box.y && a.box.width === b.box.width,
);

export function AssetCollection(props: Props) {
  const { assets, folders, collection } = props;
  const browser = useAssetBrowserStore();
  const scroller = useRef<HTMLDivElement>(null);
  const [size, setSize] = useState({ width: 600, height: 200 });
  // Only the first row in view is state: scrolling within a row renders nothing new.
  const [scrollRow, setScrollRow] = useState(0);
  const [marquee, setMarquee] = useState<Marquee | null>(null);
  const [dropFolder, setDropFolder] = useState<string | null>(null);
  const marqueeRef = useRef<Marquee | null>(null);
  const handlersHolder = useRef<TileHandlers | null>(null);

  const entries = useMemo<Entry[]>(
    () => [...collection.folders.map((folder) => ({ kind: 'folder' as const, folder })), ...collection.assets.map((asset) => ({ kind: 'asset' as const, asset }))],
    [collection],
  );
  const listedIds = useMemo(() => collection.assets.map((asset) => asset.id), [collection]);
  const byId = useMemo(() => new Map(assets.map((asset) => [asset.id, asset])), [assets]);
  const layout = layoutFor(browser.view, size.width);
  const rows = Math.ceil(entries.length / layout.columns);
  const contentHeight = layout.pad * 2 + rows * layout.rowHeight;
  const firstRow = Math.max(0, scrollRow - OVERSCAN_ROWS);
  const lastRow = Math.min(rows - 1, scrollRow + Math.ceil(size.height / layout.rowHeight) + 1 + OVERSCAN_ROWS);
  const visible = entries.slice(firstRow * layout.columns, (lastRow + 1) * layout.columns);

  useLayoutEffect(() => {
    const element = scroller.current;
    if (!element) return;
    const measure = () => setSize({ width: element.clientWidth, height: element.clientHeight });
    measure();
    const observer = new ResizeObserver(measure);
    observer.observe(element);
    return () => observer.disconnect();
  }, []);

  const contentPoint = (clientX: number, clientY: number) => {
    const rect = (scroller.current as HTMLDivElement).getBoundingClientRect();
    return { x: clientX - rect.left, y: clientY - rect.top + (scroller.current as HTMLDivElement).scrollTop };
  };

  const applyMarquee = (next: Marquee) => {
    const boxes = entries.flatMap((entry, index) => (entry.kind === 'asset' ? [{ id: entry.asset.id, box: itemBox(layout, index) }] : []));
    browser.setSelection(marqueeSelection(next.base, boxes, boxFromPoints(next.start, next.current), next.additive));
  };

  // While a selection rectangle is drawn near the top or bottom edge, the collection scrolls and the rectangle follows.
  useEffect(() => {
    if (!marquee?.active) return;
    let frame = 0;
    const tick = () => {
      const element = scroller.current;
      const current = marqueeRef.current;
      if (element && current) {
        const rect = element.getBoundingClientRect();
        const step = edgeScrollStep(current.clientY, rect.top, rect.bottom);
        if (step !== 0) {
          const before = element.scrollTop;
          element.scrollTop = before + step;
          const moved = element.scrollTop - before;
          if (moved !== 0) {
            const next = { ...current, current: { ...current.current, y: current.current.y + moved } };
            marqueeRef.current = next;
            setMarquee(next);
            applyMarquee(next);
          }
        }
      }
      frame = requestAnimationFrame(tick);
    };
    frame = requestAnimationFrame(tick);
    return () => cancelAnimationFrame(frame);
  }, [marquee?.active]); // eslint-disable-line react-hooks/exhaustive-deps

  const onBackgroundPointerDown = (event: PointerEvent<HTMLDivElement>) => {
    if (event.button !== 0) return;
    const onItem = (event.target as HTMLElement).closest('[data-asset-item]');
    if (onItem) return;
    const additive = event.metaKey || event.ctrlKey || event.shiftKey;
    if (!additive) browser.setSelection([], null);
    const point = contentPoint(event.clientX, event.clientY);
    const next: Marquee = { start: point, current: point, clientY: event.clientY, base: additive ? browser.selected : [], additive, active: false };
    marqueeRef.current = next;
    setMarquee(next);
    event.currentTarget.setPointerCapture(event.pointerId);
  };
  const onPointerMove = (event: PointerEvent<HTMLDivElement>) => {
    const current = marqueeRef.current;
    if (!current) return;
    const point = contentPoint(event.clientX, event.clientY);
    const moved = Math.hypot(point.x - current.start.x, point.y - current.start.y) >= MARQUEE_THRESHOLD;
    const next = { ...current, current: point, clientY: event.clientY, active: current.active || moved };
    marqueeRef.current = next;
    setMarquee(next);
    if (next.active) applyMarquee(next);
  };
  const endMarquee = () => {
    marqueeRef.current = null;
    setMarquee(null);
  };

  const onAssetClick = (event: MouseEvent, asset: AssetData) => {
    event.stopPropagation();
    const state = useAssetBrowserStore.getState();
    const next = clickSelection({ selected: state.selected, anchor: state.anchor }, listedIds, asset.id, {
      toggle: event.metaKey || event.ctrlKey,
      range: event.shiftKey,
    });
    browser.setSelection(next.selected, next.anchor);
  };

  const onAssetDragStart = (event: DragEvent, asset: AssetData) => {
    const ids = draggedAssetIds(useAssetBrowserStore.getState().selected, asset.id);
    writeAssetPayload(event.dataTransfer, ids, asset.id);
    event.dataTransfer.effectAllowed = 'copyMove';
  };
  // One stable object whose members are refreshed every render, so tiles can skip re-rendering.
  const handlers = useRef<TileHandlers>(null as unknown as TileHandlers).current ?? (handlersHolder.current ??= {} as TileHandlers);
  Object.assign(handlers, {
    click: onAssetClick,
    open: props.onOpenAsset,
    dragStart: onAssetDragStart,
    menu: (event: MouseEvent, asset: AssetData) => props.onMenu(event, { kind: 'asset', asset }),
  });
  const selectedSet = useMemo(() => new Set(browser.selected), [browser.selected]);

  if (entries.length === 0) {
    return (
      <div className="velto-assets-collection velto-assets-empty" onContextMenu={(event) => props.onMenu(event, { kind: 'background' })}>
        {props.searching ? (
          <>
            <strong>No matching assets</strong>
            <span className="velto-muted">Try a different filter.</span>
          </>
        ) : (
          <>
            <strong>Drop assets here</strong>
            <span className="velto-muted">Import files or create a folder to organize this location.</span>
            <span className="velto-assets-empty-actions">
              <Button variant="primary" onClick={props.onChooseFiles}>
                Choose files
              </Button>
              <Button onClick={props.onNewFolder}>New folder</Button>
            </span>
          </>
        )}
      </div>
    );
  }

  const marqueeBox = marquee?.active ? boxFromPoints(marquee.start, marquee.current) : null;
  return (
    <div
      ref={scroller}
      className={`velto-assets-collection is-${browser.view}`}
      role="listbox"
      aria-label="Assets"
      aria-multiselectable="true"
      tabIndex={0}
      onScroll={(event) => setScrollRow(Math.max(0, Math.floor((event.currentTarget.scrollTop - layout.pad) / layout.rowHeight)))}
      onPointerDown={onBackgroundPointerDown}
      onPointerMove={onPointerMove}
      onPointerUp={endMarquee}
      onPointerCancel={endMarquee}
      onContextMenu={(event) => props.onMenu(event, { kind: 'background' })}
      onKeyDown={(event) => {
        if ((event.key === 'Delete' || event.key === 'Backspace') && browser.selected.length > 0) {
          event.preventDefault();
          props.onRemove(browser.selected);
        }
      }}
    >
      <div className="velto-assets-spacer" style={{ height: contentHeight }}>
        {visible.map((entry, offset) => {
          const index = firstRow * layout.columns + offset;
          const box = itemBox(layout, index);
          const style = { left: box.x, top: box.y, width: box.width, height: box.height };
          if (entry.kind === 'folder') {
            const folder = entry.folder;
            return (
              <div
                key={`folder:${folder.id}`}
                data-asset-item
                className={`velto-asset-item is-folder${dropFolder === folder.id ? ' is-drop-target' : ''}`}
                style={style}
                draggable
                tabIndex={-1}
                title={folder.name}
                onDoubleClick={() => props.onOpenFolder(folder.id)}
                onKeyDown={(event) => event.key === 'Enter' && props.onOpenFolder(folder.id)}
                onDragStart={(event) => {
                  event.dataTransfer.setData(FOLDER_MEDIA_TYPE, folder.id);
                  event.dataTransfer.effectAllowed = 'move';
                }}
                onDragOver={(event) => {
                  event.preventDefault();
                  event.stopPropagation();
                  setDropFolder(folder.id);
                }}
                onDragLeave={() => setDropFolder(null)}
                onDrop={(event) => {
                  setDropFolder(null);
                  props.onDropInto(event, folder.id);
                }}
                onContextMenu={(event) => props.onMenu(event, { kind: 'folder', folder })}
              >
                <span className="velto-asset-thumb velto-asset-icon" style={{ width: browser.view === 'grid' ? GRID.thumb : LIST.thumb, height: browser.view === 'grid' ? GRID.thumb : LIST.thumb }}>
                  <Folder size={browser.view === 'grid' ? 30 : 13} />
                </span>
                <span className="velto-asset-name">{folder.name}</span>
                <span className="velto-asset-meta">{folderItemCount(folder, assets, folders, browser.filter)}</span>
              </div>
            );
          }
          const asset = entry.asset;
          return (
            <AssetTile
              key={asset.id}
              asset={asset}
              source={asset.spriteFrame ? byId.get(asset.spriteFrame.sourceAssetId) : undefined}
              selected={selectedSet.has(asset.id)}
              view={browser.view}
              box={box}
              handlers={handlers}
            />
          );
        })}
        {marqueeBox && <div className="velto-assets-marquee" style={{ left: marqueeBox.x, top: marqueeBox.y, width: marqueeBox.width, height: marqueeBox.height }} />}
      </div>
    </div>
  );
}
