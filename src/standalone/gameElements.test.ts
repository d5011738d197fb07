// @vitest-environment jsdom
import { describe, expect, it } from 'vitest';
import { buildGameElements, findGameElements, hideStatus, replaceCanvas, showStatus } from './gameElements';

describe('game page elements', () => {
  it('builds the viewport, focusable canvas and status line with the loading text', () => {
    const root = document.createElement('div');
    root.innerHTML = '<p>old content</p>';
    buildGameElements(root, 'Loading game…');
    const elements = findGameElements(root);
    expect(root.id).toBe('game-root');
    expect(root.querySelector('p')).toBeNull();
    expect(elements).not.toBeNull();
    expect(elements!.canvas.tabIndex).toBe(0);
    expect(elements!.canvas.getAttribute('aria-label')).toBe('Game canvas');
    expect(elements!.status.getAttribute('role')).toBe('status');
    expect(elements!.status.textContent).toBe('Loading game…');
  });

  it('keeps an existing viewport (a web build page brings its own elements)', () => {
    const root = document.createElement('div');
    root.innerHTML = '<div id="game-viewport"><canvas id="game-canvas"></canvas></div><div id="game-status">Page text</div>';
    const canvas = root.querySelector('canvas');
    buildGameElements(root, 'Loading game…');
    expect(root.querySelector('canvas')).toBe(canvas);
    expect(findGameElements(root)!.status.textContent).toBe('Page text');
  });

  it('reports an incomplete shell when an element is missing', () => {
    const root = document.createElement('div');
    root.innerHTML = '<div id="game-viewport"></div><div id="game-status"></div>';
    buildGameElements(root, 'Loading game…');
    expect(findGameElements(root)).toBeNull();
  });

  it('shows messages with a level and hides the line', () => {
    const status = document.createElement('div');
    showStatus(status, 'Render failed', 'error');
    expect([status.textContent, status.dataset.level, status.hidden]).toEqual(['Render failed', 'error', false]);
    hideStatus(status);
    expect(status.hidden).toBe(true);
    showStatus(status, 'Loading');
    expect([status.dataset.level, status.hidden]).toEqual(['info', false]);
  });

  it('replaces a canvas with a fresh one that keeps its id, tab index and label', () => {
    const root = document.createElement('div');
    buildGameElements(root, '');
    const old = findGameElements(root)!.canvas;
    const fresh = replaceCanvas(old);
    expect(fresh).not.toBe(old);
    expect(findGameElements(root)!.canvas).toBe(fresh);
    expect([fresh.id, fresh.tabIndex, fresh.getAttribute('aria-label')]).toEqual(['game-canvas', 0, 'Game canvas']);
  });
});
