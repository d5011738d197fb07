// One running game on a page: the scene renderer on the page's canvas and the
// game runtime feeding it frames. Shared by the preview window, web builds and
// portable games.
import { collectSceneVisualAssetIds } from '../engine/assets/sceneVisualAssets';
import { GameRuntime, type GameRuntimeOptions } from '../runtime/GameRuntime';
import type { SceneRenderer } from '../renderer/SceneRenderer';
import type { ProjectData, SceneData, Vector2 } from '../shared/types';
import { errorMessage } from '../shared/utils/errors';

/** What a session asks of the scene renderer. */
export type GameSessionRenderer = Pick<
  SceneRenderer,
  'initialize' | 'enterRuntime' | 'render' | 'updateRuntimeScene' | 'setUIFocus' | 'destroy' | 'onUIEvent'
>;

export interface GameSessionOptions {
  project: ProjectData;
  /** A fresh renderer; the session initialises it and destroys it when it stops. */
  renderer: GameSessionRenderer;
  /** Further runtime options (frame source, systems); the viewport is always the logical size. */
  runtimeOptions?: Omit<GameRuntimeOptions, 'viewport'>;
  canvas: HTMLCanvasElement;
  viewport: HTMLElement;
  logicalSize: Vector2;
  resolution?: number;
  /** "[Velto Preview] " or "[Velto] ". */
  logPrefix: string;
  /** A full render failed while the game runs. */
  onRenderError(message: string): void;
}

export interface GameSession {
  readonly runtime: GameRuntime;
  readonly renderer: GameSessionRenderer;
  /** Stops the runtime and destroys the renderer; safe to call twice. */
  stop(): void;
}

export function writeGameLog(prefix: string, level: string, message: string): void {
  const line = `${prefix}${message}`;
  if (level === 'error') console.error(line);
  else if (level === 'warning') console.warn(line);
  else console.info(line);
}

/** Starts the game and draws its first frame; on failure nothing is left running. */
export async function startGameSession(options: GameSessionOptions): Promise<GameSession> {
  const { project, canvas, logicalSize, logPrefix, renderer } = options;
  let runtime: GameRuntime | null = null;
  let stopped = false;
  const stop = () => {
    if (stopped) return;
    stopped = true;
    runtime?.stop();
    renderer.destroy();
  };
  try {
    await renderer.initialize(canvas, options.viewport, { logicalSize, resolution: options.resolution });
    renderer.enterRuntime();
    let loading = true;
    let rendering = false;
    const fullRender = async (scene: SceneData) => {
      // Frames that arrive while a rebuild runs are skipped; the rebuild draws the latest state.
      if (rendering || stopped) return;
      rendering = true;
      try {
        await renderer.render(scene, project.assets, { preloadAssetIds: collectSceneVisualAssetIds(project, scene) });
        renderer.enterRuntime();
      } finally {
        rendering = false;
      }
    };
    const renderInBackground = (scene: SceneData) => {
      fullRender(scene).catch((reason: unknown) => {
        // A render cut short by stopping the game is no failure of the game that follows.
        if (!stopped) options.onRenderError(errorMessage(reason, 'Render failed'));
      });
    };
    const game = new GameRuntime(
      project,
      project.activeSceneId,
      {
        onFrame: (scene, delta) => {
          if (loading || rendering || stopped) return;
          if (!renderer.updateRuntimeScene(scene, delta)) renderInBackground(scene);
        },
        onSceneLoaded: (scene) => {
          if (!loading) renderInBackground(scene);
        },
        onUIFocusChanged: (entityId, pressed) => renderer.setUIFocus(entityId, pressed),
        onLog: (level, message) => writeGameLog(logPrefix, level, message),
      },
      { ...options.runtimeOptions, viewport: logicalSize },
    );
    runtime = game;
    renderer.onUIEvent = (entityId, type) => game.dispatchUIEvent(entityId, type);
    await game.start(canvas);
    await fullRender(game.getScene());
    loading = false;
    return { runtime: game, renderer, stop };
  } catch (reason) {
    stop();
    throw reason;
  }
}
