// Prefabs of the project: made from the selection, placed into the active scene, removed.
import type { SceneData } from '../../shared/types';
import { errorMessage } from '../../shared/utils/errors';
import { createPrefab, instantiatePrefab } from '../../engine/prefabs/prefabs';
import type { PrefabActions } from './editorStoreTypes';
import { activeSceneIndex, replaceScene, type StoreContext } from './storeContext';

export function createPrefabActions(ctx: StoreContext): PrefabActions {
  return {
    createPrefabFromSelection() {
      const { project, selectedIds } = ctx.get();
      const first = selectedIds[0];
      if (first === undefined) {
        ctx.log('warning', 'Select an object before creating a prefab', 'Prefab');
        return null;
      }
      try {
        const scene = project.scenes[activeSceneIndex(project)];
        const entity = scene.entities.find((candidate) => candidate.id === first);
        const prefab = createPrefab(scene, first, entity?.name);
        ctx.commit({ ...project, prefabs: [...project.prefabs, prefab] });
        ctx.log('info', `Prefab ${prefab.name} created`, 'Prefab');
        return prefab;
      } catch (reason) {
        ctx.log('error', errorMessage(reason, 'Prefab creation failed'), 'Prefab');
        return null;
      }
    },

    instantiatePrefab(prefabId, position) {
      const { project } = ctx.get();
      const prefab = project.prefabs.find((candidate) => candidate.id === prefabId);
      if (!prefab) return null;
      const index = activeSceneIndex(project);
      const source = project.scenes[index];
      const working: SceneData = { ...source, entities: [...source.entities], rootEntityIds: [...source.rootEntityIds] };
      const rootId = instantiatePrefab(working, prefab, position);
      ctx.commit(replaceScene(project, index, working), null, { selectedIds: [rootId], activeColliderId: null });
      ctx.log('info', `${prefab.name} instantiated`, 'Prefab');
      return rootId;
    },

    deletePrefab(prefabId) {
      const { project } = ctx.get();
      const prefabs = project.prefabs.filter((prefab) => prefab.id !== prefabId);
      if (prefabs.length !== project.prefabs.length) ctx.commit({ ...project, prefabs });
    },
  };
}
