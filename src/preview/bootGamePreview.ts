// The game preview page in the "game-preview" window: it plays the document the
// editor last sent, reloads when the editor opens the preview again, and follows
// the editor's pause and touch-control switches.
import { invoke, listen } from '../desktop/shellTransport';
import { errorMessage } from '../shared/utils/errors';
import { buildGameElements, findGameElements, hideStatus, replaceCanvas, showStatus } from '../standalone/gameElements';
import { installGamePageStyle } from '../standalone/gamePageStyle';
import { SceneRenderer } from '../renderer/SceneRenderer';
import { startGameSession, type GameSession } from '../standalone/gameSession';
import { onPageUnload } from '../standalone/pageUnload';
import { previewLogicalSize } from './previewLogicalSize';

export const PREVIEW_LOADING_TEXT = 'Loading Game Preview…';
const LOG_PREFIX = '[Velto Preview] ';

interface PreviewControlPayload {
  paused?: unknown;
}

interface PreviewTouchControlsPayload {
  visible?: unknown;
}

export async function bootGamePreview(root: HTMLElement): Promise<void> {
  installGamePageStyle(root.ownerDocument);
  buildGameElements(root, PREVIEW_LOADING_TEXT);
  const elements = findGameElements(root);
  if (!elements) throw new Error('The Game Preview shell could not be created');
  const { status, viewport } = elements;
  let canvas = elements.canvas;
  let canvasUsed = false;

  const suppressContextMenu = (event: Event) => event.preventDefault();
  root.ownerDocument.addEventListener('contextmenu', suppressContextMenu);

  let session: GameSession | null = null;
  const tearDown = () => {
    session?.stop();
    session = null;
  };

  const reloadOnce = async () => {
    showStatus(status, PREVIEW_LOADING_TEXT, 'info');
    tearDown();
    if (canvasUsed) canvas = replaceCanvas(canvas);
    canvasUsed = true;
    const project = await invoke('get_game_preview_project');
    const name = typeof project.name === 'string' ? project.name : 'Game';
    root.ownerDocument.title = `${name} — Game Preview`;
    root.style.setProperty('--game-background', String(project.settings?.backgroundColor ?? ''));
    session = await startGameSession({
      project,
      renderer: new SceneRenderer(),
      canvas,
      viewport,
      logicalSize: previewLogicalSize(project),
      logPrefix: LOG_PREFIX,
      onRenderError: (message) => showStatus(status, message, 'error'),
    });
    hideStatus(status);
    canvas.focus();
    const running = session;
    invoke('get_game_preview_touch_controls')
      .then((visible) => running.runtime.setTouchControlsPreview(visible === true))
      .catch(() => undefined);
  };

  // Reloads run one after another: a reload event during a reload waits for it.
  let chain: Promise<void> = Promise.resolve();
  const reload = (): Promise<void> => {
    chain = chain.then(reloadOnce).catch((reason: unknown) => {
      const message = errorMessage(reason, 'Game Preview could not start');
      showStatus(status, message, 'error');
      console.error(`${LOG_PREFIX}${message}`);
    });
    return chain;
  };

  const unlisteners = await Promise.all([
    listen<null>('velto:preview-reload', () => void reload()),
    listen<PreviewControlPayload>('velto:preview-control', (payload) => {
      if (!session) return;
      if (payload?.paused === true) session.runtime.pause();
      else if (payload?.paused === false) {
        session.runtime.resume();
        canvas.focus();
      }
    }),
    listen<PreviewTouchControlsPayload>('velto:preview-touch-controls', (payload) => {
      session?.runtime.setTouchControlsPreview(payload?.visible === true);
    }),
  ]);

  onPageUnload(root.ownerDocument.defaultView, () => {
    for (const unlisten of unlisteners) unlisten();
    root.ownerDocument.removeEventListener('contextmenu', suppressContextMenu);
    tearDown();
  });

  await reload();
}
