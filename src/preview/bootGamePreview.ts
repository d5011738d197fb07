// Boots the game preview page in the "game-preview" window.
export const PREVIEW_LOADING_TEXT = 'Loading Game Preview…';

export async function bootGamePreview(root: HTMLElement): Promise<void> {
  root.id = 'game-root';
  root.innerHTML = '';
  const viewport = document.createElement('div');
  viewport.id = 'game-viewport';
  const canvas = document.createElement('canvas');
  canvas.id = 'game-canvas';
  canvas.tabIndex = 0;
  canvas.setAttribute('aria-label', 'Game canvas');
  viewport.appendChild(canvas);
  const status = document.createElement('div');
  status.id = 'game-status';
  status.setAttribute('role', 'status');
  status.dataset.level = 'info';
  status.textContent = PREVIEW_LOADING_TEXT;
  root.append(viewport, status);
}
