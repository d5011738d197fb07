// The asset browser's own view state (folder, filter, search, view, selection and what is open
// over it), in a small store so the dialogs of other panels (the script dialog) can place what
// they create in the folder the user is looking at.
import { create } from 'zustand';
import type { AssetTypeFilter } from './assetBrowserModel';

export type AssetOverlay = { kind: 'sprite-editor'; assetId: string } | { kind: 'material'; assetId: string } | { kind: 'folder'; mode: 'create' | 'rename'; folderId: string | null } | null;

export interface AssetBrowserState {
  currentFolderId: string | null;
  filter: AssetTypeFilter;
  search: string;
  view: 'grid' | 'list';
  selected: string[];
  anchor: string | null;
  overlay: AssetOverlay;
  openFolder(id: string | null): void;
  setFilter(filter: AssetTypeFilter): void;
  setSearch(search: string): void;
  setView(view: 'grid' | 'list'): void;
  setSelection(selected: string[], anchor?: string | null): void;
  open(overlay: AssetOverlay): void;
}

export const useAssetBrowserStore = create<AssetBrowserState>((set) => ({
  currentFolderId: null,
  filter: 'all',
  search: '',
  view: 'grid',
  selected: [],
  anchor: null,
  overlay: null,
  openFolder: (currentFolderId) => set({ currentFolderId }),
  // Choosing a filter returns to the root and clears the selection.
  setFilter: (filter) => set({ filter, currentFolderId: null, selected: [], anchor: null }),
  setSearch: (search) => set({ search }),
  setView: (view) => set({ view }),
  setSelection: (selected, anchor) => set((state) => ({ selected, anchor: anchor === undefined ? state.anchor : anchor })),
  open: (overlay) => set({ overlay }),
}));

/** Asks the script workspace to open a script (it listens for this window event). */
export function requestOpenScript(assetId: string): void {
  window.dispatchEvent(new CustomEvent('velto:open-script', { detail: { assetId } }));
}
