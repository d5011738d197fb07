// Starts a game without the editor: a portable game inside the shell, or a web
// build's page that carries the game's files beside it.
import type { BuildOptions, ProjectData } from '../shared/types';
import { errorMessage } from '../shared/utils/errors';
import { rendererResolutionForTarget } from '../renderer/resolution';
import { buildGameElements, findGameElements, hideStatus, showStatus } from './gameElements';
import { installGamePageStyle } from './gamePageStyle';
import { SceneRenderer } from '../renderer/SceneRenderer';
import { startGameSession, type GameSession } from './gameSession';
import { onPageUnload } from './pageUnload';
import { readBuildOptions, standaloneLogicalSize } from './standaloneLogicalSize';

const LOG_PREFIX = '[Velto] ';
export const STANDALONE_LOADING_TEXT = 'Loading game…';
const STARTUP_FAILED_TEXT = 'Game startup failed';

export async function bootStandaloneGame(root: HTMLElement, project: ProjectData, options: BuildOptions): Promise<void> {
  const buildOptions = readBuildOptions(options);
  const doc = root.ownerDocument;
  installGamePageStyle(doc);
  buildGameElements(root, STANDALONE_LOADING_TEXT);
  const elements = findGameElements(root);
  if (!elements) throw new Error('The standalone runtime shell is incomplete');
  const { canvas, status, viewport } = elements;
  doc.title = typeof project.name === 'string' ? project.name : '';
  root.style.setProperty('--game-background', String(project.settings?.backgroundColor ?? ''));
  let session: GameSession;
  try {
    session = await startGameSession({
      project,
      renderer: new SceneRenderer(),
      canvas,
      viewport,
      logicalSize: standaloneLogicalSize(buildOptions),
      resolution: rendererResolutionForTarget(doc.defaultView?.devicePixelRatio ?? 1, buildOptions.target),
      logPrefix: LOG_PREFIX,
      onRenderError: (message) => showStatus(status, message, 'error'),
    });
  } catch (reason) {
    // A portable game has no other place to say why it did not start than its status line.
    showStatus(status, errorMessage(reason, STARTUP_FAILED_TEXT), 'error');
    throw reason;
  }
  onPageUnload(doc.defaultView, () => session.stop());
  hideStatus(status);
  canvas.focus();
}

async function fetchJson<T>(url: string): Promise<T> {
  const response = await fetch(url);
  if (!response.ok) throw new Error(`${url} could not be loaded (${response.status})`);
  return (await response.json()) as T;
}

/** A web build's page: the game's document and build configuration lie beside it. */
export async function startStandalonePage(root: HTMLElement): Promise<void> {
  try {
    const [project, options] = await Promise.all([
      fetchJson<ProjectData>('./project.json'),
      fetchJson<BuildOptions>('./build-config.json'),
    ]);
    await bootStandaloneGame(root, project, options);
  } catch (reason) {
    const message = errorMessage(reason, STARTUP_FAILED_TEXT);
    const status = root.querySelector<HTMLElement>('#game-status');
    if (status) showStatus(status, message, 'error');
    console.error(`${LOG_PREFIX}${message}`);
  }
}

// In the desktop application this module is loaded on demand by the page entry and the
// editor's page has no "game-root" element, so the page start only runs on a web build.
if (typeof document !== 'undefined') {
  const gameRoot = document.getElementById('game-root');
  if (gameRoot) void startStandalonePage(gameRoot);
}
