// Scenes and entities. The hierarchy is kept by ids: `parentId`, `children` and the scene's `rootEntityIds`.
import type { EngineComponent } from './components';

export interface SceneSettings {
  ambientColor: string;
  /** 0 switches the ambient darkening off; 1 is the darkest before lights add their glow. */
  ambientIntensity: number;
}

export interface EntityPrefabLink {
  prefabId: string;
  sourceEntityId: string;
}

export interface EntityData {
  id: string;
  name: string;
  enabled: boolean;
  parentId: string | null;
  children: string[];
  tags?: string[];
  layer?: string;
  components: EngineComponent[];
  prefab?: EntityPrefabLink;
}

export interface SceneData {
  schemaVersion: 1;
  id: string;
  name: string;
  /** Every entity of the scene in creation order; the hierarchy order is `rootEntityIds` and `children`. */
  entities: EntityData[];
  rootEntityIds: string[];
  settings?: SceneSettings;
}
