// Which reference entry the help window shows and whether it (and the command palette) is open.
// Small and free of the reference data, so any part of the editor can open the help.
import { create } from 'zustand';

export type DocumentationTarget = string | { id?: string; query?: string } | undefined;

export interface ApiHelpState {
  helpOpen: boolean;
  selectedId: string | null;
  query: string;
  commandPaletteOpen: boolean;
  openDocumentation(target?: DocumentationTarget): void;
  closeDocumentation(): void;
  selectEntry(id: string): void;
  setQuery(text: string): void;
  openCommandPalette(): void;
  closeCommandPalette(): void;
}

export const useApiHelpStore = create<ApiHelpState>()((set) => ({
  helpOpen: false,
  selectedId: null,
  query: '',
  commandPaletteOpen: false,
  openDocumentation(target) {
    const record = typeof target === 'string' ? { id: target } : target ?? {};
    set((state) => ({
      helpOpen: true,
      commandPaletteOpen: false,
      query: record.query ?? '',
      selectedId: record.id ?? (record.query ? null : state.selectedId),
    }));
  },
  closeDocumentation: () => set({ helpOpen: false }),
  selectEntry: (selectedId) => set({ selectedId }),
  setQuery: (query) => set({ query, selectedId: null }),
  openCommandPalette: () => set({ commandPaletteOpen: true }),
  closeCommandPalette: () => set({ commandPaletteOpen: false }),
}));
