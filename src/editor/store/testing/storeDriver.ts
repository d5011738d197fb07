// A store for tests: memory storage, a clock the test moves, an optional fake
// desktop bridge, and a small project with a few entities.
import type { ProjectData, SceneData } from '../../../shared/types';
import { ProjectStorage, createMemoryStorage, type KeyValueStorage } from '../../../engine/project/ProjectStorage';
import { createEmptyProject } from '../../../engine/project/templates';
import { Scene } from '../../../engine/core/Scene';
import { createSpriteRenderer, createTransform } from '../../../engine/components';
import type { VeltoDesktopBridge } from '../../../desktop/types';
import { createEditorStore, type EditorStore } from '../createEditorStore';

export interface StoreDriver {
  store: EditorStore;
  clock: { now: number; advance(ms: number): void };
  storage: ProjectStorage;
  keyValues: KeyValueStorage;
  setBridge(bridge: Partial<VeltoDesktopBridge> | undefined): void;
}

export function driveStore(options: { stored?: ProjectData | string; project?: ProjectData } = {}): StoreDriver {
  const keyValues = createMemoryStorage();
  const storage = new ProjectStorage(keyValues);
  if (typeof options.stored === 'string') keyValues.setItem('velto.phase-one.project', options.stored);
  else if (options.stored) storage.save(options.stored);
  const clock = {
    now: 1_000_000,
    advance(ms: number) {
      clock.now += ms;
    },
  };
  let bridge: VeltoDesktopBridge | undefined;
  const store = createEditorStore({
    storage,
    now: () => clock.now,
    bridge: () => bridge,
    compileAsset: async (asset) => asset,
  });
  if (options.project) store.getState().replaceProject(options.project);
  return {
    store,
    clock,
    storage,
    keyValues,
    setBridge: (next) => {
      bridge = next as VeltoDesktopBridge | undefined;
    },
  };
}

/** A project whose first scene holds "Parent" with child "Child", and "Other" at the top level. */
export function sampleProject(): ProjectData {
  const project = createEmptyProject();
  const scene = new Scene(project.scenes[0]);
  const parent = scene.createEntity('Parent', null, [createTransform({ x: 10, y: 20 }), createSpriteRenderer()]);
  scene.createEntity('Child', parent.id, [createTransform({ x: 5, y: 5 })]);
  scene.createEntity('Other');
  project.scenes = [scene.serialize()];
  // Documents enter the editor normalised, as every route into it does.
  return ProjectStorage.parse(JSON.stringify(project));
}

export function entityNamed(scene: SceneData, name: string) {
  const entity = scene.entities.find((candidate) => candidate.name === name);
  if (!entity) throw new Error(`no entity ${name}`);
  return entity;
}
