// Which of the three roles this page plays: a packaged game (the shell has a
// portable game), the game preview (its query parameter or its window label),
// or the editor.
import type { InvokeFn } from './shellTransport';
import type { PortableGameRecord } from './types';

export const PREVIEW_QUERY_PARAMETER = 'velto-preview';
export const PREVIEW_WINDOW_LABEL = 'game-preview';

export type PageRole = { kind: 'editor' } | { kind: 'preview' } | { kind: 'standalone'; game: PortableGameRecord };

export interface PageContext {
  search: string;
  insideShell: boolean;
  invoke: InvokeFn;
}

function isPortableGame(value: unknown): value is PortableGameRecord {
  return value !== null && typeof value === 'object' && 'project' in value && 'buildOptions' in value;
}

async function isPreviewWindow({ search, insideShell, invoke }: PageContext): Promise<boolean> {
  if (new URLSearchParams(search).get(PREVIEW_QUERY_PARAMETER) === '1') return true;
  if (!insideShell) return false;
  try {
    return (await invoke('shell:window_label')) === PREVIEW_WINDOW_LABEL;
  } catch {
    return false;
  }
}

export async function choosePageRole(context: PageContext): Promise<PageRole> {
  if (await isPreviewWindow(context)) return { kind: 'preview' };
  if (context.insideShell) {
    // Any failure to ask counts as "no game": the editor starts.
    const game = await context.invoke('get_portable_game').catch(() => null);
    if (isPortableGame(game)) return { kind: 'standalone', game };
  }
  return { kind: 'editor' };
}
