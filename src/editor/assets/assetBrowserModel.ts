// What the asset browser lists and how it selects: type filters, the collection of one
// folder (or of a search), item texts, range selection, the drag payloads, the selection
// rectangle and its edge scrolling. Plain functions, tested without a page.
import { assetFolderDescendants } from '../../engine/assets/assetFolders';
import type { AssetData, AssetFolder, AssetType } from '../../shared/types';
import { ASSET_MEDIA_TYPE, ASSETS_MEDIA_TYPE } from '../scene-view/dropPayload';

export type AssetTypeFilter = 'all' | 'sprites' | 'animation' | 'audio' | 'data' | 'script';

export const ASSET_FILTERS: ReadonlyArray<{ id: AssetTypeFilter; label: string }> = [
  { id: 'all', label: 'Assets' },
  { id: 'sprites', label: 'Sprites' },
  { id: 'animation', label: 'Animations' },
  { id: 'audio', label: 'Audio' },
  { id: 'data', label: 'Data' },
  { id: 'script', label: 'Scripts' },
];

const FILTER_TYPES: Record<Exclude<AssetTypeFilter, 'all'>, readonly AssetType[]> = {
  sprites: ['image', 'sprite-frame'],
  animation: ['animation', 'animator-controller'],
  audio: ['audio'],
  data: ['json', 'tilemap', 'font', 'physics-material'],
  script: ['script'],
};

export const FOLDER_MEDIA_TYPE = 'application/x-velto-folder';
const PLAIN_PREFIX = 'velto-assets:';
export const IMPORT_ACCEPT = 'image/png,image/jpeg,image/webp,application/json,audio/*,.ttf,.otf,.woff,.woff2,.ts,.tsx';

export function passesFilter(asset: AssetData, filter: AssetTypeFilter): boolean {
  return filter === 'all' || FILTER_TYPES[filter].includes(asset.type);
}

export function sizeText(bytes: number): string {
  if (bytes < 1024) return `${bytes} B`;
  if (bytes < 1048576) return `${Math.round(bytes / 1024)} KB`;
  return `${(bytes / 1048576).toFixed(1)} MB`;
}

export const countText = (count: number, word: string) => `${count} ${word}${count === 1 ? '' : 's'}`;

export interface CollectionQuery {
  folderId: string | null;
  filter: AssetTypeFilter;
  search: string;
}

export interface Collection {
  folders: AssetFolder[];
  assets: AssetData[];
}

/** The folders, then the assets, that the browser lists for a folder, a filter and a search. */
export function assetCollection(assets: readonly AssetData[], folders: readonly AssetFolder[], query: CollectionQuery): Collection {
  const search = query.search.trim().toLowerCase();
  const knownFolder = (id: string | null | undefined) => (id && folders.some((folder) => folder.id === id) ? id : null);
  if (!search) {
    return {
      folders: folders.filter((folder) => (folder.parentId ?? null) === query.folderId),
      assets: assets.filter((asset) => knownFolder(asset.folderId) === query.folderId && passesFilter(asset, query.filter)),
    };
  }
  // A search at the root reaches every folder; inside a folder, that folder and everything below it.
  const scope = query.folderId === null ? null : new Set([query.folderId, ...assetFolderDescendants([...folders], query.folderId).map((folder) => folder.id)]);
  const inScope = (id: string | null) => scope === null || (id !== null && scope.has(id));
  return {
    folders: folders.filter((folder) => folder.id !== query.folderId && inScope(folder.parentId ?? null) && folder.name.toLowerCase().includes(search)),
    assets: assets.filter(
      (asset) => passesFilter(asset, query.filter) && asset.name.toLowerCase().includes(search) && inScope(knownFolder(asset.folderId)),
    ),
  };
}

/** "<n> item(s)": a folder's direct assets that pass the filter plus its direct subfolders. */
export function folderItemCount(folder: AssetFolder, assets: readonly AssetData[], folders: readonly AssetFolder[], filter: AssetTypeFilter): string {
  const direct = assets.filter((asset) => asset.folderId === folder.id && passesFilter(asset, filter)).length;
  const subfolders = folders.filter((candidate) => candidate.parentId === folder.id).length;
  return countText(direct + subfolders, 'item');
}

export interface SourceState {
  label: 'Missing' | 'Changed' | 'External';
  text: string;
}

/** For an asset with a source file: its state and path, as the item shows them. */
export function sourceState(asset: AssetData): SourceState | null {
  if (!asset.sourcePath) return null;
  const label = asset.missing ? 'Missing' : asset.sourceChanged ? 'Changed' : 'External';
  return { label, text: `${label} · ${asset.sourcePath}` };
}

export function assetItemTitle(asset: AssetData): string {
  if (asset.sourcePath && asset.missing) return `Missing source: ${asset.sourcePath}`;
  if (asset.sourcePath) return asset.sourcePath;
  return 'Drag this asset into the Scene View';
}

export interface SelectionState {
  selected: string[];
  anchor: string | null;
}

export interface ClickModifiers {
  toggle: boolean; // Command or Control
  range: boolean; // Shift
}

/** A click on an asset in the listed order: alone, toggled, or a range from the anchor. */
export function clickSelection(state: SelectionState, listed: readonly string[], id: string, modifiers: ClickModifiers): SelectionState {
  if (modifiers.range && state.anchor !== null && listed.includes(state.anchor)) {
    const from = listed.indexOf(state.anchor);
    const to = listed.indexOf(id);
    const range = listed.slice(Math.min(from, to), Math.max(from, to) + 1);
    const selected = modifiers.toggle ? [...new Set([...state.selected, ...range])] : range;
    return { selected, anchor: state.anchor };
  }
  if (modifiers.toggle) {
    const selected = state.selected.includes(id) ? state.selected.filter((candidate) => candidate !== id) : [...state.selected, id];
    return { selected, anchor: id };
  }
  return { selected: [id], anchor: id };
}

export interface Box {
  x: number;
  y: number;
  width: number;
  height: number;
}

export function boxFromPoints(a: { x: number; y: number }, b: { x: number; y: number }): Box {
  return { x: Math.min(a.x, b.x), y: Math.min(a.y, b.y), width: Math.abs(a.x - b.x), height: Math.abs(a.y - b.y) };
}

export function boxesIntersect(a: Box, b: Box): boolean {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

/** The assets a selection rectangle picks, added to the earlier selection when a modifier was held. */
export function marqueeSelection(base: readonly string[], boxes: ReadonlyArray<{ id: string; box: Box }>, marquee: Box, additive: boolean): string[] {
  const hit = boxes.filter((entry) => boxesIntersect(entry.box, marquee)).map((entry) => entry.id);
  return additive ? [...new Set([...base, ...hit])] : hit;
}

// Within this distance of the collection's top or bottom edge a selection drag scrolls it.
const EDGE_BAND = 38;
const MAX_EDGE_SCROLL = 18;

/** Pixels to scroll this frame for a pointer at `y` in a collection spanning top..bottom (negative scrolls up). */
export function edgeScrollStep(y: number, top: number, bottom: number): number {
  if (y < top + EDGE_BAND) return -Math.min(MAX_EDGE_SCROLL, Math.ceil((top + EDGE_BAND - y) / 2));
  if (y > bottom - EDGE_BAND) return Math.min(MAX_EDGE_SCROLL, Math.ceil((y - (bottom - EDGE_BAND)) / 2));
  return 0;
}

/** The ids an asset drag carries: the whole selection when it starts on a selected asset, else that asset. */
export function draggedAssetIds(selected: readonly string[], id: string): string[] {
  return selected.includes(id) ? [...selected] : [id];
}

export interface PayloadTarget {
  setData(type: string, value: string): void;
}

export function writeAssetPayload(target: PayloadTarget, ids: readonly string[], underPointer: string): void {
  const list = JSON.stringify(ids);
  target.setData(ASSETS_MEDIA_TYPE, list);
  target.setData(ASSET_MEDIA_TYPE, underPointer);
  target.setData('text/plain', `${PLAIN_PREFIX}${list}`);
}

/**
 * Where the context menu opens: at the pointer, no nearer than 200 pixels to the window's right
 * edge, 8 to its top and 120 to its bottom, and with room for at least 104 pixels of entries.
 */
export function assetMenuPosition(pointer: { x: number; y: number }, window: { width: number; height: number }): { x: number; y: number; maxHeight: number } {
  const x = Math.max(0, Math.min(pointer.x, window.width - 200));
  const y = Math.max(8, Math.min(pointer.y, window.height - 120));
  return { x, y, maxHeight: Math.max(104, window.height - y - 8) };
}

/** A folder's display path from the top level down, for the breadcrumb. */
export { assetFolderBreadcrumbs } from '../../engine/assets/assetFolders';
