// Structural editing of one scene, validated on construction.
//
// Documents are never changed in place (the editor replaces the whole document on every edit), so a
// Scene copies lazily: it starts from the given entity records and deep-copies an entity the first
// time an operation changes it. The given data is never modified, and `serialize()` returns a new
// scene record in which only the changed entities are new; every other entity record is the one that
// was handed in. That keeps one edit of a large scene, and the history of earlier documents, cheap.
// Callers that want to modify a serialized scene in place copy it first (`cloneValue`).
import type { ComponentType, EngineComponent, EntityData, SceneData } from '../../shared/types';
import { cloneValue, createId } from '../../shared/utils';
import { createTransform, isCollider2DType } from '../components';
import { validateSceneData } from './sceneValidation';

/** Fields of an entity that callers may assign through `updateEntity`. */
export type EntityUpdate = Partial<Pick<EntityData, 'name' | 'enabled' | 'tags' | 'layer' | 'prefab'>>;

const UPDATABLE_FIELDS = ['name', 'enabled', 'tags', 'layer', 'prefab'] as const;

/** Components that an entity may hold several of, told apart by their own `id`. */
function hasInstanceId(type: ComponentType): boolean {
  return type === 'Script' || isCollider2DType(type);
}

function sameComponentSlot(existing: EngineComponent, incoming: EngineComponent): boolean {
  if (existing.type !== incoming.type) return false;
  if (!hasInstanceId(incoming.type)) return true;
  return (existing as { id?: unknown }).id === (incoming as { id?: unknown }).id;
}

export class Scene {
  private readonly data: SceneData;
  private readonly byId = new Map<string, EntityData>();
  /** Entities copied by this Scene since the last `serialize()`: only these may be changed in place. */
  private readonly owned = new Set<EntityData>();

  constructor(data: SceneData) {
    validateSceneData(data);
    this.data = {
      ...data,
      entities: Array.isArray(data.entities) ? [...data.entities] : [],
      rootEntityIds: Array.isArray(data.rootEntityIds) ? [...data.rootEntityIds] : [],
    };
    for (const entity of this.data.entities) this.byId.set(entity.id, entity);
  }

  static create(name = 'Untitled Scene'): Scene {
    return new Scene({
      schemaVersion: 1,
      id: createId('scene'),
      name,
      entities: [],
      rootEntityIds: [],
      settings: { ambientColor: '#000000', ambientIntensity: 0 },
    });
  }

  get id(): string {
    return this.data.id;
  }

  get name(): string {
    return this.data.name;
  }

  /** A copy of one entity. */
  getEntity(id: string): EntityData {
    return cloneValue(this.require(id));
  }

  hasEntity(id: string): boolean {
    return this.byId.has(id);
  }

  /**
   * Appends a new enabled entity with a Transform at (0, 0) followed by copies of `components`.
   * A Transform among `components` takes the place of the new one, so the entity keeps exactly one.
   */
  createEntity(name: string, parentId: string | null = null, components: readonly EngineComponent[] = []): EntityData {
    const parent = parentId === null ? null : this.writable(this.require(parentId));
    const given = cloneValue(components as EngineComponent[]);
    const transform = given.find((component) => component.type === 'Transform') ?? createTransform();
    const entity: EntityData = {
      id: createId('entity'),
      name,
      enabled: true,
      parentId,
      children: [],
      tags: [],
      layer: 'Default',
      components: [transform, ...given.filter((component) => component.type !== 'Transform')],
    };
    this.data.entities.push(entity);
    this.byId.set(entity.id, entity);
    this.owned.add(entity);
    if (parent) parent.children.push(entity.id);
    else this.data.rootEntityIds.push(entity.id);
    return cloneValue(entity);
  }

  /** Assigns the given fields; a change of `enabled` is handed down to every descendant. */
  updateEntity(id: string, update: EntityUpdate): void {
    const entity = this.writable(this.require(id));
    for (const field of UPDATABLE_FIELDS) {
      if (!(field in update)) continue;
      const value = update[field];
      if (value === undefined) delete (entity as Partial<EntityData>)[field];
      else (entity as unknown as Record<string, unknown>)[field] = cloneValue(value);
    }
    if (typeof update.enabled === 'boolean') {
      for (const descendant of this.descendantsOf(entity)) this.writable(descendant).enabled = update.enabled;
    }
  }

  updateComponent(entityId: string, component: EngineComponent): void {
    const entity = this.writable(this.require(entityId));
    const copy = cloneValue(component);
    const index = entity.components.findIndex((existing) => sameComponentSlot(existing, copy));
    if (index >= 0) entity.components[index] = copy;
    else entity.components.push(copy);
  }

  removeComponent(entityId: string, type: ComponentType, componentId?: string): void {
    const found = this.require(entityId);
    if (type === 'Transform') throw new Error('Transform is required and cannot be removed');
    const entity = this.writable(found);
    const byInstance = componentId !== undefined && hasInstanceId(type);
    entity.components = entity.components.filter(
      (component) =>
        component.type !== type || (byInstance && (component as { id?: unknown }).id !== componentId),
    );
  }

  /** Swaps a script with its previous (-1) or next (1) script component; other components keep their places. */
  moveScriptComponent(entityId: string, componentId: string, direction: -1 | 1): void {
    const found = this.require(entityId);
    const scriptIndices: number[] = [];
    found.components.forEach((component, index) => {
      if (component.type === 'Script') scriptIndices.push(index);
    });
    const position = scriptIndices.findIndex((index) => (found.components[index] as { id?: unknown }).id === componentId);
    if (position < 0) return;
    const neighbour = position + direction;
    if (neighbour < 0 || neighbour >= scriptIndices.length) return;
    const entity = this.writable(found);
    const components = [...entity.components];
    const a = scriptIndices[position];
    const b = scriptIndices[neighbour];
    [components[a], components[b]] = [components[b], components[a]];
    entity.components = components;
  }

  /** Moves the entity to the end of the new parent's children (or of the roots); its local Transform is kept. */
  reparent(entityId: string, parentId: string | null): void {
    const found = this.require(entityId);
    const target = parentId === null ? null : this.require(parentId);
    if (target && (target === found || this.isDescendant(target, found))) {
      throw new Error('An entity cannot be parented to itself or its descendants');
    }
    const entity = this.writable(found);
    this.detach(entity);
    entity.parentId = parentId;
    const parent = target ? this.writable(target) : null;
    if (parent) parent.children.push(entity.id);
    else this.data.rootEntityIds.push(entity.id);
  }

  /** Copies the entity and its subtree with new ids and " Copy" names; returns a copy of the new top entity. */
  duplicate(entityId: string): EntityData {
    const source = this.require(entityId);
    const subtree = [source, ...this.descendantsOf(source)];
    const newIds = new Map<string, string>();
    for (const entity of subtree) newIds.set(entity.id, createId('entity'));
    const copies = subtree.map((entity) => {
      const copy = cloneValue(entity);
      copy.id = newIds.get(entity.id) as string;
      copy.name = `${entity.name} Copy`;
      copy.parentId = entity === source ? entity.parentId : (newIds.get(entity.parentId as string) as string);
      copy.children = uniqueIds(entity.children).map((childId) => newIds.get(childId) as string);
      return copy;
    });
    for (const copy of copies) {
      this.data.entities.push(copy);
      this.byId.set(copy.id, copy);
      this.owned.add(copy);
    }
    const top = copies[0];
    const parentRecord = top.parentId === null ? undefined : this.byId.get(top.parentId);
    const parent = parentRecord ? this.writable(parentRecord) : undefined;
    if (parent) parent.children.push(top.id);
    else this.data.rootEntityIds.push(top.id);
    return cloneValue(top);
  }

  /** Removes the entity and all its descendants. */
  delete(entityId: string): void {
    const entity = this.require(entityId);
    const removed = new Set<EntityData>([entity, ...this.descendantsOf(entity)]);
    this.detach(entity);
    this.data.entities = this.data.entities.filter((candidate) => !removed.has(candidate));
    for (const gone of removed) this.byId.delete(gone.id);
  }

  /** The scene as a new record; entities this Scene did not change are the records it was given. */
  serialize(): SceneData {
    // What is handed out must not change under the caller: later edits copy again.
    this.owned.clear();
    return { ...this.data, entities: [...this.data.entities], rootEntityIds: [...this.data.rootEntityIds] };
  }

  private require(id: string): EntityData {
    const entity = this.byId.get(id);
    if (!entity) throw new Error(`Entity ${id} was not found`);
    return entity;
  }

  /** The entity's own copy, made on first change, standing in its place in the scene. */
  private writable(entity: EntityData): EntityData {
    // Looked up again by id: a reference taken before an earlier copy may be stale.
    const current = this.byId.get(entity.id) ?? entity;
    if (this.owned.has(current)) return current;
    const copy = cloneValue(current);
    const index = this.data.entities.indexOf(current);
    if (index >= 0) this.data.entities[index] = copy;
    this.byId.set(copy.id, copy);
    this.owned.add(copy);
    return copy;
  }

  private detach(entity: EntityData): void {
    const found = entity.parentId === null ? undefined : this.byId.get(entity.parentId);
    const parent = found ? this.writable(found) : undefined;
    if (parent) parent.children = parent.children.filter((childId) => childId !== entity.id);
    else this.data.rootEntityIds = this.data.rootEntityIds.filter((rootId) => rootId !== entity.id);
  }

  /** Every descendant, depth first through `children`; each entity once. */
  private descendantsOf(entity: EntityData): EntityData[] {
    const result: EntityData[] = [];
    const seen = new Set<EntityData>([entity]);
    const visit = (node: EntityData) => {
      for (const childId of node.children) {
        const child = this.byId.get(childId);
        if (!child || seen.has(child)) continue;
        seen.add(child);
        result.push(child);
        visit(child);
      }
    };
    visit(entity);
    return result;
  }

  private isDescendant(candidate: EntityData, ancestor: EntityData): boolean {
    let current: EntityData | undefined = candidate;
    while (current && current.parentId !== null) {
      if (current.parentId === ancestor.id) return true;
      current = this.byId.get(current.parentId);
    }
    return false;
  }
}

function uniqueIds(ids: readonly string[]): string[] {
  return [...new Set(ids)];
}
