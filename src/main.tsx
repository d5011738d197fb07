// Entry of every page: decides whether this page is a packaged game, the game
// preview or the editor, and boots that role. The game code is loaded only by
// the roles that play a game.
import { choosePageRole } from './desktop/pageRole';
import { invoke, isInsideShell } from './desktop/shellTransport';
import type { PortableGameRecord } from './desktop/types';
import { errorMessage } from './shared/utils/errors';

async function bootEditor(root: HTMLElement): Promise<void> {
  // Loaded only in the editor role: the preview and packaged games never build the editor's store.
  const editor = await import('./editor/bootEditor');
  await editor.bootEditor(root);
}

async function bootPreview(root: HTMLElement): Promise<void> {
  const { bootGamePreview } = await import('./preview/bootGamePreview');
  await bootGamePreview(root);
}

async function bootStandalone(root: HTMLElement, game: PortableGameRecord): Promise<void> {
  const { bootStandaloneGame } = await import('./standalone/bootStandaloneGame');
  await bootStandaloneGame(root, game.project, game.buildOptions);
}

async function boot(): Promise<void> {
  const root = document.getElementById('root');
  if (!root) throw new Error('Editor root element was not found');
  const role = await choosePageRole({ search: window.location.search, insideShell: isInsideShell(), invoke });
  switch (role.kind) {
    case 'standalone':
      await bootStandalone(root, role.game).catch((reason: unknown) => console.error(`[Velto] ${errorMessage(reason, 'Game startup failed')}`));
      return;
    case 'preview':
      await bootPreview(root).catch((reason: unknown) => console.error(`[Velto Preview] ${errorMessage(reason, 'Game Preview could not start')}`));
      return;
    case 'editor':
      await bootEditor(root);
      return;
    default: {
      const unreachable: never = role;
      throw new Error(`Unknown page role ${JSON.stringify(unreachable)}`);
    }
  }
}

void boot();
