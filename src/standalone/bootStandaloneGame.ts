// Boots a game without the editor: a portable game in the shell or a web build's page.
// The record types are narrowed here until the shared project records land.
export type StandaloneProject = { name?: unknown; settings?: { backgroundColor?: unknown } };
export type StandaloneBuildOptions = { width?: unknown; height?: unknown; target?: unknown };

export async function bootStandaloneGame(
  root: HTMLElement,
  project: StandaloneProject,
  _options: StandaloneBuildOptions,
): Promise<void> {
  root.id = 'game-root';
  if (!root.querySelector('#game-viewport')) {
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
    status.textContent = 'Loading game…';
    root.append(viewport, status);
  }
  if (typeof project.name === 'string') document.title = project.name;
}
