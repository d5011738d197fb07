import type { EntityData, SceneData } from '../../shared/types';
import { findSceneEntity } from '../../shared/utils/transforms';

// Entity lookups for scripts (the global `Scene`). Results are entity views made by the given
// factory, so they carry the asking script's ownership.

export interface LayerMaskLike {
  includes(layer: string): boolean;
}

export interface SceneQueryOptions {
  layerMask?: LayerMaskLike;
}

export type ScriptClassLike = abstract new (...args: never[]) => object;
export type ComponentQuery = string | ScriptClassLike;

export class SceneQuery<TEntity> {
  readonly #scene: SceneData;
  readonly #view: (id: string) => TEntity;
  readonly #scriptInstances: (entityId: string) => readonly object[];

  constructor(scene: SceneData, view: (id: string) => TEntity, scriptInstances: (entityId: string) => readonly object[]) {
    this.#scene = scene;
    this.#view = view;
    this.#scriptInstances = scriptInstances;
  }

  findByName(name: string): TEntity | null {
    const entity = this.#scene.entities.find((candidate) => candidate.name === name);
    return entity ? this.#view(entity.id) : null;
  }

  findById(id: string): TEntity | null {
    return findSceneEntity(this.#scene, id) ? this.#view(id) : null;
  }

  findByTag(tag: string, options?: SceneQueryOptions): TEntity | null {
    const entity = this.#scene.entities.find((candidate) => this.#hasTag(candidate, tag, options));
    return entity ? this.#view(entity.id) : null;
  }

  findAllByTag(tag: string, options?: SceneQueryOptions): TEntity[] {
    return this.#scene.entities
      .filter((candidate) => this.#hasTag(candidate, tag, options))
      .map((entity) => this.#view(entity.id));
  }

  findWithComponent(query: ComponentQuery, options?: SceneQueryOptions): TEntity | null {
    const entity = this.#scene.entities.find((candidate) => this.#matches(candidate, query, options));
    return entity ? this.#view(entity.id) : null;
  }

  findAllWithComponent(query: ComponentQuery, options?: SceneQueryOptions): TEntity[] {
    return this.#scene.entities
      .filter((candidate) => this.#matches(candidate, query, options))
      .map((entity) => this.#view(entity.id));
  }

  #onLayer(entity: EntityData, options: SceneQueryOptions | undefined): boolean {
    return !options?.layerMask || options.layerMask.includes(entity.layer || 'Default');
  }

  #hasTag(entity: EntityData, tag: string, options: SceneQueryOptions | undefined): boolean {
    return (entity.tags ?? []).includes(tag) && this.#onLayer(entity, options);
  }

  #matches(entity: EntityData, query: ComponentQuery, options: SceneQueryOptions | undefined): boolean {
    if (!this.#onLayer(entity, options)) return false;
    if (typeof query === 'string') return entity.components.some((component) => component.type === query);
    // Script classes: each instance's module is evaluated afresh, so two scripts' classes of the
    // same source are different objects; the class name matches them.
    return this.#scriptInstances(entity.id).some(
      (instance) => instance instanceof query || instance.constructor.name === query.name,
    );
  }
}
