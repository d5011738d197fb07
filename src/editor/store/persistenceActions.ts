// Where the document is written: the local workspace and, on the desktop, the
// project file through the bridge. Saving never overwrites an edit made while a
// desktop save was in flight.
import type { ProjectData } from '../../shared/types';
import { errorMessage } from '../../shared/utils/errors';
import { ProjectStorage } from '../../engine/project/ProjectStorage';
import { cloneValue } from '../../shared/utils';
import type { PersistenceActions } from './editorStoreTypes';
import { sameValue } from './sameValue';
import { type StoreContext } from './storeContext';

export function createPersistenceActions(ctx: StoreContext, clearHistory: () => void): PersistenceActions {
  const adoptWhole = (project: ProjectData) => {
    clearHistory();
    ctx.adopt(project, { selectedIds: [], activeColliderId: null, canUndo: false, canRedo: false, isDirty: false });
  };

  /** Writes the local workspace; reports and returns false when storage refuses (a full quota). */
  const saveLocally = (): boolean => {
    try {
      ctx.deps.storage.save(ctx.get().project);
      ctx.set({ isDirty: false });
      ctx.log('info', 'Project saved locally');
      return true;
    } catch (reason) {
      ctx.log('error', errorMessage(reason, 'Project save failed'));
      return false;
    }
  };

  const actions: PersistenceActions = {
    saveProject() {
      saveLocally();
    },

    async saveDesktopProject(saveAs = false) {
      const bridge = ctx.deps.bridge();
      // A failed local save is not a saved project: callers get false.
      if (!bridge) return saveLocally();
      const started = ctx.get().project;
      try {
        const saved = await bridge.saveProjectFile({ project: started, saveAs });
        if (saved === null) return false;
        if (ctx.get().project === started) {
          const parsed = ProjectStorage.parse(JSON.stringify(saved.project));
          // An unchanged asset list would only add an undo step that changes nothing.
          if (!sameValue(parsed.assets, started.assets)) ctx.get().refreshExternalAssets(parsed.assets);
          ctx.set({ isDirty: false });
        }
        try {
          ctx.deps.storage.save(ctx.get().project);
        } catch (reason) {
          ctx.log('warning', `The local workspace copy could not be written: ${errorMessage(reason, 'Project save failed')}`, 'Desktop');
        }
        ctx.log('info', `Project saved to ${saved.path}; assets externalized beside the project file`, 'Desktop');
        return true;
      } catch (reason) {
        ctx.log('error', errorMessage(reason, 'Project file could not be saved'), 'Desktop');
        return false;
      }
    },

    loadSavedProject() {
      const project = ctx.deps.storage.load();
      if (!project) {
        ctx.log('warning', 'No local project save was found');
        return false;
      }
      adoptWhole(project);
      ctx.log('info', `Project ${project.name} loaded`);
      return true;
    },

    replaceProject(project) {
      adoptWhole(cloneValue(project));
      ctx.log('info', `Project ${project.name} opened`);
    },
  };
  return actions;
}
