import { ProjectStorage } from '../engine/project/ProjectStorage';
import type { ProjectData } from '../shared/types';
import { GameRuntime, type GameRuntimeCallbacks, type GameRuntimeOptions } from './GameRuntime';

// A small embedding facade over GameRuntime: load a project (a document or its JSON text), pick a
// scene, start, stop. The logical size becomes the runtime's fixed viewport.

export interface GameOptions {
  width: number;
  height: number;
  callbacks?: Partial<GameRuntimeCallbacks>;
  runtime?: Omit<GameRuntimeOptions, 'viewport'>;
}

export class Game {
  readonly #options: GameOptions;
  #project: ProjectData | undefined;
  #sceneId: string | undefined;
  #runtime: GameRuntime | undefined;

  constructor(options: GameOptions) {
    this.#options = options;
  }

  get runtime(): GameRuntime | undefined {
    return this.#runtime;
  }

  // Text goes through the same shape test and normalisation as every document the editor opens.
  loadProject(source: ProjectData | string): void {
    this.#project = typeof source === 'string' ? ProjectStorage.parse(source) : source;
    this.#sceneId = this.#project.activeSceneId;
  }

  loadScene(nameOrId: string): void {
    const project = this.#requireProject();
    const scene = project.scenes.find((candidate) => candidate.id === nameOrId || candidate.name === nameOrId);
    if (!scene) throw new Error(`Scene ${nameOrId} was not found`);
    this.#sceneId = scene.id;
    this.#runtime?.loadScene(scene.id);
  }

  // Without an input target the game runs without pointer and keyboard input.
  async start(inputTarget?: unknown): Promise<GameRuntime> {
    if (this.#runtime?.running) return this.#runtime;
    const project = this.#requireProject();
    const callbacks: GameRuntimeCallbacks = { onFrame: () => {}, ...this.#options.callbacks };
    const runtime = new GameRuntime(project, this.#sceneId ?? project.activeSceneId, callbacks, {
      ...this.#options.runtime,
      viewport: { x: this.#options.width, y: this.#options.height },
    });
    this.#runtime = runtime;
    await runtime.start(inputTarget ?? null);
    return runtime;
  }

  stop(): void {
    this.#runtime?.stop();
    this.#runtime = undefined;
  }

  #requireProject(): ProjectData {
    if (!this.#project) throw new Error('No project loaded');
    return this.#project;
  }
}
