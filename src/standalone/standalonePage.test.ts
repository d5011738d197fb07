// @vitest-environment jsdom
import { afterEach, describe, expect, it, vi } from 'vitest';
import { createEmptyProject } from '../engine/project/templates';
import type { BuildOptions } from '../shared/types';
import { bootStandaloneGame, startStandalonePage } from './bootStandaloneGame';

type Answer = { status: number; body?: unknown } | Error;

// The web build page's own markup, as the runtime template ships it.
function webBuildRoot(): HTMLElement {
  document.body.innerHTML = `<div id="game-root">
    <div id="game-viewport"><canvas id="game-canvas" tabindex="0" aria-label="Game canvas"></canvas></div>
    <div id="game-status" role="status" data-level="info">Loading game…</div>
  </div>`;
  return document.getElementById('game-root')!;
}

function serve(answers: Record<string, Answer>): void {
  vi.stubGlobal('fetch', async (url: string) => {
    const answer = answers[url];
    if (!answer) throw new Error(`unexpected fetch of ${url}`);
    if (answer instanceof Error) throw answer;
    return new Response(JSON.stringify(answer.body ?? null), { status: answer.status });
  });
}

function statusLine() {
  const status = document.getElementById('game-status')!;
  return { text: status.textContent, level: status.dataset.level, hidden: status.hidden };
}

afterEach(() => {
  vi.unstubAllGlobals();
  vi.restoreAllMocks();
  document.body.innerHTML = '';
});

describe('the web build page start', () => {
  const project = createEmptyProject();
  // A packaged game's build configuration carries no output folder.
  const options = { target: 'web', width: 320, height: 180, fullscreen: false, resizable: true } as BuildOptions;

  it.each([
    { name: 'a missing project file', answers: { './project.json': { status: 404 }, './build-config.json': { status: 200, body: options } }, text: './project.json could not be loaded (404)' },
    { name: 'a failing build configuration', answers: { './project.json': { status: 200, body: project }, './build-config.json': { status: 500 } }, text: './build-config.json could not be loaded (500)' },
    { name: 'a network failure with a message', answers: { './project.json': new Error('Failed to fetch'), './build-config.json': { status: 200, body: options } }, text: 'Failed to fetch' },
    { name: 'a failure without a message', answers: { './project.json': new Error(''), './build-config.json': { status: 200, body: options } }, text: 'Game startup failed' },
  ])('$name shows "$text" at level error and logs it', async ({ answers, text }) => {
    const logged = vi.spyOn(console, 'error').mockImplementation(() => undefined);
    serve(answers);
    await startStandalonePage(webBuildRoot());
    expect(statusLine()).toEqual({ text, level: 'error', hidden: false });
    expect(logged).toHaveBeenCalledWith(`[Velto] ${text}`);
  });

  it('a renderer that cannot start leaves its message in the status line and the page titled', async () => {
    const logged = vi.spyOn(console, 'error').mockImplementation(() => undefined);
    serve({ './project.json': { status: 200, body: { ...project, name: 'Cave Run' } }, './build-config.json': { status: 200, body: options } });
    const root = webBuildRoot();
    await startStandalonePage(root);
    // This test document has no WebGL, so the renderer fails to start.
    const status = statusLine();
    expect(status.level).toBe('error');
    expect(status.hidden).toBe(false);
    expect(status.text).not.toBe('Loading game…');
    expect(logged).toHaveBeenCalledWith(`[Velto] ${status.text}`);
    expect(document.title).toBe('Cave Run');
    expect(root.style.getPropertyValue('--game-background')).toBe(project.settings.backgroundColor);
  });

  it('a portable game whose renderer cannot start says why in its own status line', async () => {
    // The desktop entry hands the game to bootStandaloneGame directly, on the page's plain root element.
    const root = document.createElement('div');
    document.body.append(root);
    await expect(bootStandaloneGame(root, project, options)).rejects.toBeDefined();
    const status = statusLine();
    expect(root.id).toBe('game-root');
    expect(status.level).toBe('error');
    expect(status.hidden).toBe(false);
    expect(status.text).not.toBe('Loading game…');
  });
});
