import type { SceneData } from '../../shared/types';

// What scripts see as `sceneManager` and `SceneManager`: scene switches are queued and happen at
// the start of the next frame.
export class RuntimeSceneManager {
  readonly #queue: (nameOrId: string) => void;
  readonly #current: () => SceneData;

  constructor(queue: (nameOrId: string) => void, current: () => SceneData) {
    this.#queue = queue;
    this.#current = current;
  }

  loadScene(nameOrId: string): void {
    this.#queue(nameOrId);
  }

  // Queues the running scene's id, so the scene restarts from its authored data.
  reloadScene(): void {
    this.#queue(this.#current().id);
  }

  getActiveScene(): SceneData {
    return this.#current();
  }
}
