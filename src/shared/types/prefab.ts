// A prefab: a snapshot of an entity tree that can be instantiated any number of times.
import type { EntityData } from './scene';

export interface PrefabData {
  schemaVersion: 1;
  id: string;
  name: string;
  rootEntityId: string;
  /** The root and all its descendants in their scene order, with the scene's ids; the root's `parentId` is null. */
  entities: EntityData[];
}
