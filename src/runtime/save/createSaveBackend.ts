// Chooses where a game keeps its saves: the desktop host's save file when the page runs inside
// the desktop shell, local storage otherwise.
import { invoke, isInsideShell, type RawInvokeFn } from '../../desktop/shellTransport';
import { AppDataFileSaveBackend, type SaveFileHost } from './AppDataFileSaveBackend';
import { LocalStorageSaveBackend } from './LocalStorageSaveBackend';
import type { SaveStorageBackend } from './saveTypes';

export const READ_GAME_SAVE_COMMAND = 'read_game_save';
export const WRITE_GAME_SAVE_COMMAND = 'write_game_save';

// The save commands are called by name until they have their entries in the command manifest.
const invokeByName = invoke as unknown as RawInvokeFn;

export const shellSaveFileHost: SaveFileHost = {
  read: async () => (await invokeByName(READ_GAME_SAVE_COMMAND)) as string | null,
  write: async (text) => {
    await invokeByName(WRITE_GAME_SAVE_COMMAND, { text });
  },
};

/** The namespace keeps projects apart in local storage; the desktop file is shared by all. */
export function createSaveBackend(namespace: string): SaveStorageBackend {
  return isInsideShell() ? new AppDataFileSaveBackend(shellSaveFileHost) : new LocalStorageSaveBackend(namespace);
}
