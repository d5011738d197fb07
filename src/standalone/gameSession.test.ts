import { afterEach, describe, expect, it, vi } from 'vitest';
import { createEmptyProject } from '../engine/project/templates';
import { ManualFrameSource } from '../runtime/frameSource';
import type { ProjectData, SceneData } from '../shared/types';
import { cloneValue } from '../shared/utils';
import { startGameSession, writeGameLog, type GameSessionRenderer } from './gameSession';

interface HeldRender {
  resolve(): void;
  reject(reason: unknown): void;
}

// A renderer without a drawing surface: it records what the session asks of it.
// Full renders finish at once unless `holdRenders` is set; held ones wait for the test.
class RecordingRenderer implements GameSessionRenderer {
  onUIEvent: GameSessionRenderer['onUIEvent'] = null;
  readonly calls: string[] = [];
  readonly renderedScenes: SceneData[] = [];
  readonly renderArguments: unknown[][] = [];
  readonly held: HeldRender[] = [];
  initializeOptions: unknown;
  initializeFailure: unknown = null;
  patchAccepted = true;
  holdRenders = false;

  async initialize(_canvas: HTMLCanvasElement, _host: HTMLElement, options?: unknown): Promise<void> {
    this.calls.push('initialize');
    this.initializeOptions = options;
    if (this.initializeFailure) throw this.initializeFailure;
  }

  enterRuntime(): void {
    this.calls.push('enterRuntime');
  }

  render(scene: SceneData, ...rest: unknown[]): Promise<void> {
    this.calls.push('render');
    this.renderedScenes.push(scene);
    this.renderArguments.push(rest);
    if (!this.holdRenders) return Promise.resolve();
    return new Promise<void>((resolve, reject) => this.held.push({ resolve, reject }));
  }

  updateRuntimeScene(): boolean {
    this.calls.push('patch');
    return this.patchAccepted;
  }

  setUIFocus(entityId: string | null, pressed?: boolean): void {
    this.calls.push(`focus ${entityId} ${pressed}`);
  }

  destroy(): void {
    this.calls.push('destroy');
  }

  count(call: string): number {
    return this.calls.filter((entry) => entry === call).length;
  }
}

function twoSceneProject(): ProjectData {
  const project = createEmptyProject();
  const second = cloneValue(project.scenes[0]);
  second.id = 'scene_second';
  second.name = 'Second';
  project.scenes.push(second);
  return project;
}

const settle = () => new Promise<void>((resolve) => setTimeout(resolve, 0));

async function start(renderer = new RecordingRenderer(), project = twoSceneProject()) {
  const frames = new ManualFrameSource();
  const renderErrors: string[] = [];
  const session = await startGameSession({
    project,
    renderer,
    runtimeOptions: { frameSource: frames },
    canvas: null as unknown as HTMLCanvasElement,
    viewport: null as unknown as HTMLElement,
    logicalSize: { x: 320, y: 180 },
    resolution: 1,
    logPrefix: '[Velto] ',
    onRenderError: (message) => renderErrors.push(message),
  });
  return { session, renderer, frames, renderErrors, project };
}

afterEach(() => {
  vi.restoreAllMocks();
});

describe('starting a game session', () => {
  it('initialises the renderer, enters runtime mode and draws the first scene exactly once while loading', async () => {
    vi.spyOn(console, 'info').mockImplementation(() => undefined);
    const { renderer, session, project } = await start();
    // The runtime reports its first scene and frame while loading: neither patches nor renders again.
    expect(renderer.calls).toEqual(['initialize', 'enterRuntime', 'render', 'enterRuntime']);
    expect(renderer.initializeOptions).toEqual({ logicalSize: { x: 320, y: 180 }, resolution: 1 });
    expect(renderer.renderedScenes[0].id).toBe(project.activeSceneId);
    const [assets, options] = renderer.renderArguments[0] as [unknown, { preloadAssetIds?: unknown }];
    expect(assets).toEqual(project.assets);
    expect(options.preloadAssetIds).toBeInstanceOf(Set);
    expect(renderer.onUIEvent).toBeTypeOf('function');
    session.stop();
  });

  it('fails with the renderer error and leaves nothing running', async () => {
    const renderer = new RecordingRenderer();
    renderer.initializeFailure = new Error('WebGL is not available');
    await expect(start(renderer)).rejects.toThrow('WebGL is not available');
    expect(renderer.count('destroy')).toBe(1);
  });
});

describe('frames of a running session', () => {
  it('patches every frame and rebuilds when the patch is refused, skipping frames while the rebuild runs', async () => {
    vi.spyOn(console, 'info').mockImplementation(() => undefined);
    const { renderer, frames, session } = await start();
    frames.frame();
    expect([renderer.count('patch'), renderer.count('render')]).toEqual([1, 1]);

    renderer.patchAccepted = false;
    renderer.holdRenders = true;
    frames.frame();
    expect([renderer.count('patch'), renderer.count('render')]).toEqual([2, 2]);
    frames.frames(3);
    expect([renderer.count('patch'), renderer.count('render')]).toEqual([2, 2]);

    renderer.held[0].resolve();
    await settle();
    renderer.patchAccepted = true;
    frames.frame();
    expect([renderer.count('patch'), renderer.count('render')]).toEqual([3, 2]);
    session.stop();
  });

  it('draws a scene loaded after the start in full', async () => {
    vi.spyOn(console, 'info').mockImplementation(() => undefined);
    const { renderer, frames, session } = await start();
    session.runtime.loadScene('scene_second');
    frames.frame();
    expect(renderer.renderedScenes.map((scene) => scene.id)).toEqual([renderer.renderedScenes[0].id, 'scene_second']);
    session.stop();
  });

  it.each([
    { name: 'its message', reason: new Error('Texture upload failed'), shown: 'Texture upload failed' },
    { name: 'the host text', reason: 'GPU lost', shown: 'GPU lost' },
    { name: '"Render failed" without a message', reason: new Error(''), shown: 'Render failed' },
  ])('a failed rebuild reports $name and the next refused patch rebuilds again', async ({ reason, shown }) => {
    vi.spyOn(console, 'info').mockImplementation(() => undefined);
    const { renderer, frames, renderErrors, session } = await start();
    renderer.patchAccepted = false;
    renderer.holdRenders = true;
    frames.frame();
    renderer.held[0].reject(reason);
    await settle();
    expect(renderErrors).toEqual([shown]);
    frames.frame();
    expect(renderer.count('render')).toBe(3);
    session.stop();
  });
});

describe('stopping a session', () => {
  it('stops the runtime, destroys the renderer once and draws nothing more', async () => {
    vi.spyOn(console, 'info').mockImplementation(() => undefined);
    const { renderer, frames, session } = await start();
    session.stop();
    session.stop();
    expect(session.runtime.running).toBe(false);
    expect(renderer.count('destroy')).toBe(1);
    const patches = renderer.count('patch');
    frames.frames(3);
    expect(renderer.count('patch')).toBe(patches);
  });

  it('does not report a rebuild that fails because the session stopped', async () => {
    vi.spyOn(console, 'info').mockImplementation(() => undefined);
    const { renderer, frames, renderErrors, session } = await start();
    renderer.patchAccepted = false;
    renderer.holdRenders = true;
    frames.frame();
    session.stop();
    renderer.held[0].reject(new Error('renderer destroyed'));
    await settle();
    expect(renderErrors).toEqual([]);
  });
});

describe('writeGameLog', () => {
  it.each([
    { level: 'error', method: 'error' as const },
    { level: 'warning', method: 'warn' as const },
    { level: 'info', method: 'info' as const },
    { level: 'debug', method: 'info' as const },
  ])('writes a $level line through console.$method with the page prefix', ({ level, method }) => {
    const spies = { error: vi.spyOn(console, 'error'), warn: vi.spyOn(console, 'warn'), info: vi.spyOn(console, 'info') };
    for (const spy of Object.values(spies)) spy.mockImplementation(() => undefined);
    writeGameLog('[Velto Preview] ', level, 'Player spawned');
    expect(spies[method]).toHaveBeenCalledWith('[Velto Preview] Player spawned');
    for (const [name, spy] of Object.entries(spies)) if (name !== method) expect(spy).not.toHaveBeenCalled();
  });
});
