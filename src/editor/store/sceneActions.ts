// Scenes of the project: create, duplicate, delete, switch, reorder, ambient light.
import type { SceneSettings } from '../../shared/types';
import { Scene } from '../../engine/core/Scene';
import { cloneValue } from '../../shared/utils';
import type { SceneActions } from './editorStoreTypes';
import { activeSceneIndex, replaceScene, type StoreContext } from './storeContext';

const DEFAULT_SCENE_SETTINGS: SceneSettings = { ambientColor: '#000000', ambientIntensity: 0 };

function clamp01(value: number): number {
  return Math.min(1, Math.max(0, value));
}

export function createSceneActions(ctx: StoreContext): SceneActions {
  const cleared = { selectedIds: [], activeColliderId: null };
  return {
    createScene() {
      const { project } = ctx.get();
      const scene = Scene.create(`Scene ${project.scenes.length + 1}`).serialize();
      ctx.commit({ ...project, scenes: [...project.scenes, scene], activeSceneId: scene.id }, null, cleared);
    },

    duplicateActiveScene() {
      const { project } = ctx.get();
      const source = project.scenes[activeSceneIndex(project)];
      const copy = { ...cloneValue(source), id: `scene_${crypto.randomUUID()}`, name: `${source.name} Copy` };
      ctx.commit({ ...project, scenes: [...project.scenes, copy], activeSceneId: copy.id }, null, cleared);
    },

    deleteActiveScene() {
      const { project } = ctx.get();
      if (project.scenes.length <= 1) {
        ctx.log('warning', 'A project must contain at least one scene');
        return;
      }
      const index = activeSceneIndex(project);
      const scenes = project.scenes.filter((_, position) => position !== index);
      ctx.commit({ ...project, scenes, activeSceneId: scenes[0].id }, null, cleared);
    },

    setActiveScene(id) {
      const { project } = ctx.get();
      ctx.commit({ ...project, activeSceneId: id }, null, cleared);
    },

    reorderScenes(from, to) {
      const { project } = ctx.get();
      const count = project.scenes.length;
      if (from === to || from < 0 || to < 0 || from >= count || to >= count) return;
      const scenes = [...project.scenes];
      const [moved] = scenes.splice(from, 1);
      scenes.splice(to, 0, moved);
      ctx.commit({ ...project, scenes });
    },

    updateSceneAmbientLight(update) {
      const { project } = ctx.get();
      const index = activeSceneIndex(project);
      const scene = project.scenes[index];
      const settings: SceneSettings = { ...DEFAULT_SCENE_SETTINGS, ...scene.settings, ...update };
      settings.ambientIntensity = clamp01(settings.ambientIntensity);
      ctx.commit(replaceScene(project, index, { ...scene, settings }), 'scene:ambient');
    },
  };
}
