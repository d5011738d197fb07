// Chooses where a game keeps its saves: the desktop host's save file when the page runs inside
// the desktop shell, local storage otherwise.
import { invoke, isInsideShell } from '../../desktop/shellTransport';
import { AppDataFileSaveBackend, type SaveFileHost } from './AppDataFileSaveBackend';
import { LocalStorageSaveBackend } from './LocalStorageSaveBackend';
import type { SaveStorageBackend } from './saveTypes';

export const READ_GAME_SAVE_COMMAND = 'read_game_save' as const;
export const WRITE_GAME_SAVE_COMMAND = 'write_game_save' as const;

export const shellSaveFileHost: SaveFileHost = {
  read: () => invoke(READ_GAME_SAVE_COMMAND),
  write: async (text) => {
    await invoke(WRITE_GAME_SAVE_COMMAND, { text });
  },
};

/** The namespace keeps projects apart in local storage; the desktop file is shared by all. */
export function createSaveBackend(namespace: string): SaveStorageBackend {
  return isInsideShell() ? new AppDataFileSaveBackend(shellSaveFileHost) : new LocalStorageSaveBackend(namespace);
}
