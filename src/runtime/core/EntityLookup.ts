import type { EntityData, SceneData } from '../../shared/types';
import { findSceneEntityIndex } from '../../shared/utils/transforms';

// One entity of a running scene, looked up again on every use. The entity found last time is
// tried first: while the scene's list still holds that record at the same place, it is what a
// fresh lookup would find, and three comparisons replace a keyed lookup. Script views look
// their entity up several times for each transform access, every frame.
export class EntityLookup {
  readonly scene: SceneData;
  readonly id: string;
  #list: EntityData[] | undefined;
  #index = -1;
  #entity: EntityData | undefined;

  constructor(scene: SceneData, id: string) {
    this.scene = scene;
    this.id = id;
  }

  find(): EntityData | undefined {
    const entity = this.#entity;
    const entities = this.scene.entities;
    if (entity !== undefined && entities === this.#list && entities[this.#index] === entity && entity.id === this.id) {
      return entity;
    }
    return this.#search();
  }

  // Apart from `find`, which stays small enough to be inlined into every view member.
  #search(): EntityData | undefined {
    const entities = this.scene.entities;
    const index = findSceneEntityIndex(this.scene, this.id);
    this.#list = entities;
    this.#index = index;
    this.#entity = index < 0 ? undefined : entities[index];
    return this.#entity;
  }
}
