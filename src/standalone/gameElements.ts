// The elements every game page shows: a viewport holding the game's canvas and
// a status line for loading and failure messages.

export interface GameElements {
  viewport: HTMLElement;
  canvas: HTMLCanvasElement;
  status: HTMLElement;
}

export type StatusLevel = 'info' | 'error';

/** Replaces the root's content with the viewport, canvas and status line unless it already has a viewport. */
export function buildGameElements(root: HTMLElement, loadingText: string): void {
  root.id = 'game-root';
  if (root.querySelector('#game-viewport')) return;
  const doc = root.ownerDocument;
  const viewport = doc.createElement('div');
  viewport.id = 'game-viewport';
  const canvas = doc.createElement('canvas');
  canvas.id = 'game-canvas';
  canvas.tabIndex = 0;
  canvas.setAttribute('aria-label', 'Game canvas');
  viewport.appendChild(canvas);
  const status = doc.createElement('div');
  status.id = 'game-status';
  status.setAttribute('role', 'status');
  status.dataset.level = 'info';
  status.textContent = loadingText;
  root.replaceChildren(viewport, status);
}

export function findGameElements(root: HTMLElement): GameElements | null {
  const viewport = root.querySelector<HTMLElement>('#game-viewport');
  const canvas = root.querySelector<HTMLCanvasElement>('#game-canvas');
  const status = root.querySelector<HTMLElement>('#game-status');
  if (!viewport || !canvas || !status || !(canvas instanceof root.ownerDocument.defaultView!.HTMLCanvasElement)) return null;
  return { viewport, canvas, status };
}

export function showStatus(status: HTMLElement, message: string, level: StatusLevel = 'info'): void {
  status.textContent = message;
  status.dataset.level = level;
  status.hidden = false;
}

export function hideStatus(status: HTMLElement): void {
  status.hidden = true;
}

/**
 * A fresh canvas in place of one whose drawing context a destroyed renderer
 * released: a released WebGL context stays lost on its canvas, so the next game
 * needs a new element.
 */
export function replaceCanvas(canvas: HTMLCanvasElement): HTMLCanvasElement {
  const fresh = canvas.ownerDocument.createElement('canvas');
  fresh.id = canvas.id;
  fresh.tabIndex = canvas.tabIndex;
  const label = canvas.getAttribute('aria-label');
  if (label !== null) fresh.setAttribute('aria-label', label);
  canvas.replaceWith(fresh);
  return fresh;
}
