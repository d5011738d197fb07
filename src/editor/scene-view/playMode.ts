// Play Mode inside the scene view: a game runtime on a copy of the project,
// drawn by the view's renderer in runtime mode. Nothing the game does reaches
// the document, so stopping shows the edited scene exactly as it was.
import { collectSceneVisualAssetIds } from '../../engine/assets/sceneVisualAssets';
import { GameRuntime } from '../../runtime/GameRuntime';
import type { SceneRenderer } from '../../renderer/SceneRenderer';
import type { ProjectData, SceneData, ScriptSourceLocation } from '../../shared/types';
import { cloneValue } from '../../shared/utils/clone';
import { errorMessage } from '../../shared/utils/errors';
import type { AnimatorSnapshot, ConsoleLevel } from '../store';

export interface PlayModeHooks {
  log(level: ConsoleLevel, message: string, source?: string, location?: ScriptSourceLocation): void;
  setAnimatorDebug(snapshots: Record<string, AnimatorSnapshot>): void;
  /** The first game frame is on screen. */
  onFirstFrame?(): void;
}

const ANIMATOR_DEBUG_INTERVAL_MS = 100;

/** Where a runtime log line comes from: "<file>:<line>" for a script location, else "Runtime". */
export function runtimeLogSource(location: ScriptSourceLocation | undefined): string {
  return location ? `${location.file}:${location.line}` : 'Runtime';
}

export class PlayModeSession {
  private runtime: GameRuntime | null = null;
  private stopped = false;
  private rendering = false;
  private loading = true;
  private lastDebugAt = 0;
  /** Set while a paused game plays exactly one frame. */
  private stepping = false;

  constructor(
    private readonly renderer: SceneRenderer,
    private readonly canvas: HTMLCanvasElement,
    private readonly hooks: PlayModeHooks,
  ) {}

  get running(): boolean {
    return this.runtime !== null && !this.stopped;
  }

  async start(project: ProjectData, paused: boolean, touchControls: boolean): Promise<void> {
    // The runtime copies the project itself; the copy here also keeps asset lists stable while it plays.
    const played = cloneValue(project);
    const renderer = this.renderer;
    renderer.enterRuntime();
    const game = new GameRuntime(played, played.activeSceneId, {
      onFrame: (scene, delta) => {
        if (this.stepping) {
          this.stepping = false;
          this.runtime?.pause();
        }
        if (this.loading || this.rendering || this.stopped) return;
        if (!renderer.updateRuntimeScene(scene, delta)) this.renderInBackground(played, scene);
      },
      onSceneLoaded: (scene) => {
        if (!this.loading) this.renderInBackground(played, scene);
      },
      onUIFocusChanged: (entityId, pressed) => renderer.setUIFocus(entityId, pressed),
      onAnimatorDebug: (snapshots) => {
        const now = performance.now();
        if (now - this.lastDebugAt < ANIMATOR_DEBUG_INTERVAL_MS) return;
        this.lastDebugAt = now;
        this.hooks.setAnimatorDebug(snapshots);
      },
      onLog: (level, message, location) => this.hooks.log(level, message, runtimeLogSource(location), location),
    });
    this.runtime = game;
    renderer.onUIEvent = (entityId, type) => game.dispatchUIEvent(entityId, type);
    try {
      await this.fullRender(played, game.getScene());
      if (this.stopped) return;
      this.canvas.focus();
      await game.start(this.canvas);
      if (this.stopped) return;
      if (paused) game.pause();
      if (touchControls) game.setTouchControlsPreview(true);
      this.loading = false;
      this.hooks.onFirstFrame?.();
    } catch (reason) {
      this.stop();
      throw reason;
    }
  }

  pause(): void {
    this.runtime?.pause();
  }

  resume(): void {
    this.stepping = false;
    this.runtime?.resume();
  }

  /** A paused game plays one display frame and pauses again. */
  step(): void {
    const runtime = this.runtime;
    if (!runtime || !runtime.paused || this.stepping) return;
    this.stepping = true;
    runtime.resume();
  }

  setTouchControls(visible: boolean): void {
    this.runtime?.setTouchControlsPreview(visible);
  }

  /** Stops the game and hands the renderer back to the editor. */
  stop(): void {
    if (this.stopped) return;
    this.stopped = true;
    this.runtime?.stop();
    this.runtime = null;
    this.renderer.onUIEvent = null;
    this.renderer.exitRuntime();
  }

  private async fullRender(project: ProjectData, scene: SceneData): Promise<void> {
    if (this.rendering || this.stopped) return;
    this.rendering = true;
    try {
      await this.renderer.render(scene, project.assets, { preloadAssetIds: collectSceneVisualAssetIds(project, scene) });
    } finally {
      this.rendering = false;
    }
  }

  /** Frames that cannot be patched trigger one full render at a time; frames during it are skipped. */
  private renderInBackground(project: ProjectData, scene: SceneData): void {
    this.fullRender(project, scene).catch((reason: unknown) => {
      if (!this.stopped) this.hooks.log('error', errorMessage(reason, 'Runtime scene render failed'));
    });
  }
}
