import type { ComponentType, EngineComponent, EntityData, SceneData } from '../../shared/types';

// Whether the structure of a running scene may have changed since a system last looked: which
// entity records the scene lists, in which order, and which component records each of them
// lists. Systems that would otherwise walk every entity several times per frame (script
// synchronisation, animators, captured physics transforms, UI focus) keep what they found for a
// revision and walk again only when it moves. Fields of the records themselves (`enabled`, a
// script's asset id) are not structure: systems read those live on what they kept.
//
// Changes made through the runtime's entity views are reported (`changed`). Anything else, such
// as an edit of the live scene between two frames, is found by `refresh`, a comparison of record
// identities with the last look, which the runtime runs at the start of every frame. Once the
// whole scene record has been handed to a script, it may be edited at any moment, so every look
// compares.
export class SceneStructure {
  readonly #scene: SceneData;
  #revision = 0;
  #exposed = false;
  #list: EntityData[] = [];
  #seen: Array<EntityData | EngineComponent[] | EngineComponent> = [];
  readonly #withType = new Map<ComponentType, { revision: number; entities: EntityData[] }>();

  constructor(scene: SceneData) {
    this.#scene = scene;
    this.#remember();
  }

  /** Moves whenever the structure may have changed. */
  get revision(): number {
    if (this.#exposed) this.refresh();
    return this.#revision;
  }

  /** Reported by whatever changed the structure (or may have). */
  changed(): void {
    this.#revision += 1;
  }

  /** The scene record itself was handed out, so it may be edited without a report. */
  expose(): void {
    this.#exposed = true;
  }

  get exposed(): boolean {
    return this.#exposed;
  }

  /** Compares the scene with the last look and moves the revision when anything differs. */
  refresh(): void {
    if (this.#same()) return;
    this.#remember();
    this.#revision += 1;
  }

  /** The entities that list at least one component of the type, in scene order. */
  entitiesWith(type: ComponentType): readonly EntityData[] {
    const revision = this.revision;
    const known = this.#withType.get(type);
    if (known && known.revision === revision) return known.entities;
    const entities = this.#scene.entities.filter((entity) => entity.components.some((component) => component.type === type));
    this.#withType.set(type, { revision, entities });
    return entities;
  }

  // The last look as one list, read front to back: each entity record, its component list, then
  // that list's records. A record never equals a list, so a longer or shorter component list
  // shows as a mismatch at the next place. This runs over the whole scene every frame: the first
  // three components, which most entities have at most, are compared without an inner loop.
  #same(): boolean {
    const list = this.#scene.entities;
    const seen = this.#seen;
    if (list !== this.#list) return false;
    const count = list.length;
    let at = 0;
    for (let e = 0; e < count; e += 1) {
      const entity = list[e];
      const components = entity.components;
      if (entity !== seen[at] || components !== seen[at + 1]) return false;
      at += 2;
      const length = components.length;
      if (length > 0 && components[0] !== seen[at]) return false;
      if (length > 1 && components[1] !== seen[at + 1]) return false;
      if (length > 2 && components[2] !== seen[at + 2]) return false;
      for (let c = 3; c < length; c += 1) {
        if (components[c] !== seen[at + c]) return false;
      }
      at += length;
    }
    return at === seen.length;
  }

  #remember(): void {
    const list = this.#scene.entities;
    const seen: Array<EntityData | EngineComponent[] | EngineComponent> = [];
    for (const entity of list) {
      seen.push(entity, entity.components);
      for (const component of entity.components) seen.push(component);
    }
    this.#list = list;
    this.#seen = seen;
  }
}
