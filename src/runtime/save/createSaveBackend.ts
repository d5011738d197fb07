// Chooses where a game keeps its saves: the desktop host's save file when the page runs inside
// the desktop shell, local storage otherwise.
import { invoke, isInsideShell } from '../../desktop/shellTransport';
import { AppDataFileSaveBackend, type SaveFileHost } from './AppDataFileSaveBackend';
import { LocalStorageSaveBackend } from './LocalStorageSaveBackend';
import type { SaveStorageBackend } from './saveTypes';

export const shellSaveFileHost: SaveFileHost = {
  read: () => invoke('read_game_save'),
  write: async (text) => {
    await invoke('write_game_save', { text });
  },
};

/** The namespace keeps projects apart in local storage; the desktop file is shared by all. */
export function createSaveBackend(namespace: string): SaveStorageBackend {
  return isInsideShell() ? new AppDataFileSaveBackend(shellSaveFileHost) : new LocalStorageSaveBackend(namespace);
}
