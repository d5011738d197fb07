// @vitest-environment jsdom
// The preview page against a scripted shell channel. This test document has no
// WebGL, so every game start ends in the renderer's failure: what is checked is
// the page's own sequence (status line, title, chained reloads, events, unload).
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { createEmptyProject } from '../engine/project/templates';
import type { ShellHostObject } from '../desktop/shellTransport';

interface Call {
  command: string;
  answer(ok: boolean, value: unknown): void;
}

// A channel whose replies the test gives by hand, in any order.
class ScriptedShell {
  readonly calls: Call[] = [];
  #reply: ((id: string, ok: boolean, json: string) => void) | null = null;
  #event: ((name: string, payloadJson: string) => void) | null = null;

  readonly host: ShellHostObject = {
    invoke: (id, command) => {
      this.calls.push({ command, answer: (ok, value) => this.#reply?.(id, ok, JSON.stringify(value)) });
    },
    reply: { connect: (handler) => void (this.#reply = handler) },
    event: { connect: (handler) => void (this.#event = handler) },
  };

  emit(name: string, payload: unknown): void {
    this.#event?.(name, JSON.stringify(payload));
  }

  commands(): string[] {
    return this.calls.map((call) => call.command);
  }

  /** The oldest call of that command that has no answer yet. */
  next(command: string): Call {
    const call = this.calls.find((candidate) => candidate.command === command && !answered.has(candidate));
    if (!call) throw new Error(`no pending ${command}`);
    answered.add(call);
    return call;
  }
}

const answered = new WeakSet<Call>();
const settle = async () => {
  for (let i = 0; i < 5; i += 1) await new Promise<void>((resolve) => setTimeout(resolve, 0));
};

let shell: ScriptedShell;
let errors: string[];

async function bootPage(): Promise<{ root: HTMLElement; booted: Promise<void> }> {
  vi.resetModules();
  const { bootGamePreview } = await import('./bootGamePreview');
  const root = document.createElement('div');
  document.body.append(root);
  const booted = bootGamePreview(root);
  await settle();
  return { root, booted };
}

function statusLine() {
  const status = document.getElementById('game-status')!;
  return { text: status.textContent, level: status.dataset.level, hidden: status.hidden };
}

// The first import brings in the renderer and the runtime, which takes a while.
beforeAll(async () => {
  await import('./bootGamePreview');
}, 30000);

beforeEach(() => {
  shell = new ScriptedShell();
  window.__veltoShell = { ready: Promise.resolve(shell.host) };
  errors = [];
  vi.spyOn(console, 'error').mockImplementation((line: unknown) => void errors.push(String(line)));
  vi.spyOn(console, 'info').mockImplementation(() => undefined);
});

afterEach(() => {
  window.dispatchEvent(new PageTransitionEvent('pagehide', { persisted: false }));
  delete window.__veltoShell;
  vi.restoreAllMocks();
  document.body.innerHTML = '';
});

describe('the preview page', () => {
  it('shows the loading text and asks for the project once its listeners are in place', async () => {
    const { root } = await bootPage();
    expect(root.id).toBe('game-root');
    expect(statusLine()).toEqual({ text: 'Loading Game Preview…', level: 'info', hidden: false });
    expect(shell.commands()).toEqual(['get_game_preview_project']);
  });

  it.each([
    { name: 'the host text', reason: 'No project is available for Game Preview', shown: 'No project is available for Game Preview' },
    { name: 'the fallback text', reason: '', shown: 'Game Preview could not start' },
  ])('a reload whose project cannot be fetched shows $name at level error and logs it', async ({ reason, shown }) => {
    const { booted } = await bootPage();
    shell.next('get_game_preview_project').answer(false, reason);
    await booted;
    expect(statusLine()).toEqual({ text: shown, level: 'error', hidden: false });
    expect(errors).toEqual([`[Velto Preview] ${shown}`]);
    expect(shell.commands()).not.toContain('get_game_preview_touch_controls');
  });

  it('titles the page after the project and sets its background before the game starts', async () => {
    const { root, booted } = await bootPage();
    const project = { ...createEmptyProject(), name: 'Cave Run' };
    shell.next('get_game_preview_project').answer(true, project);
    await booted;
    expect(document.title).toBe('Cave Run — Game Preview');
    expect(root.style.getPropertyValue('--game-background')).toBe(project.settings.backgroundColor);
    // The renderer cannot start here: its failure is the status line's message.
    expect(statusLine().level).toBe('error');
    expect(errors).toEqual([`[Velto Preview] ${statusLine().text}`]);
  });

  it('runs a reload that arrives during a reload after it, and each reload shows the loading text first', async () => {
    const { booted } = await bootPage();
    shell.emit('velto:preview-reload', null);
    shell.emit('velto:preview-reload', null);
    await settle();
    // The first reload is still waiting for its project: the others have not asked yet.
    expect(shell.commands()).toEqual(['get_game_preview_project']);
    shell.next('get_game_preview_project').answer(false, 'first');
    await booted;
    await settle();
    expect(statusLine()).toEqual({ text: 'Loading Game Preview…', level: 'info', hidden: false });
    expect(shell.commands()).toEqual(['get_game_preview_project', 'get_game_preview_project']);
    shell.next('get_game_preview_project').answer(false, 'second');
    await settle();
    shell.next('get_game_preview_project').answer(false, 'third');
    await settle();
    expect(errors).toEqual(['[Velto Preview] first', '[Velto Preview] second', '[Velto Preview] third']);
    expect(statusLine()).toEqual({ text: 'third', level: 'error', hidden: false });
  });

  it('suppresses the context menu until the page unloads, and stops listening then', async () => {
    const { booted } = await bootPage();
    shell.next('get_game_preview_project').answer(false, 'stopped');
    await booted;
    const menu = () => document.dispatchEvent(new MouseEvent('contextmenu', { bubbles: true, cancelable: true }));
    expect(menu()).toBe(false);
    window.dispatchEvent(new PageTransitionEvent('pagehide', { persisted: false }));
    expect(menu()).toBe(true);
    shell.emit('velto:preview-reload', null);
    await settle();
    expect(shell.commands()).toEqual(['get_game_preview_project']);
  });

  it('keeps listening while the page only sits in the back-forward cache', async () => {
    const { booted } = await bootPage();
    shell.next('get_game_preview_project').answer(false, 'first');
    await booted;
    window.dispatchEvent(new PageTransitionEvent('pagehide', { persisted: true }));
    shell.emit('velto:preview-reload', null);
    await settle();
    expect(shell.commands()).toEqual(['get_game_preview_project', 'get_game_preview_project']);
  });
});
