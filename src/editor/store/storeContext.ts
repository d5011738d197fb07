// What every group of store actions works with: the state, the one way to
// replace the document (so the history records it), the console, the store's
// private clipboard and the places the document is written to.
import type { PrefabData, ProjectData, SceneData } from '../../shared/types';
import type { AssetLoader } from '../../engine/assets/AssetLoader';
import type { ProjectStorage } from '../../engine/project/ProjectStorage';
import { Scene } from '../../engine/core/Scene';
import type { VeltoDesktopBridge } from '../../desktop/types';
import type { AssetData } from '../../shared/types';
import type { ConsoleLevel, EditorFields, EditorState } from './editorStoreTypes';

export interface EditorStoreDeps {
  storage: ProjectStorage;
  /** The desktop bridge when the page runs inside the host; read at call time, it appears after start. */
  bridge: () => VeltoDesktopBridge | undefined;
  now: () => number;
  assetLoader: AssetLoader;
  /** Compiles script records on import; other records pass unchanged. */
  compileAsset: (asset: AssetData) => Promise<AssetData>;
}

export interface Clipboard {
  prefabs: PrefabData[];
  pasteCounter: number;
}

export interface StoreContext {
  get(): EditorState;
  set(fields: Partial<EditorFields>): void;
  /** Replaces the document; the history records the previous one under `key`. */
  commit(project: ProjectData, key?: string | null, fields?: Partial<EditorFields>): void;
  /** Replaces the document without an undo step (undo, redo, adopting a whole document). */
  adopt(project: ProjectData, fields?: Partial<EditorFields>): void;
  log(level: ConsoleLevel, message: string, source?: string): void;
  deps: EditorStoreDeps;
  clipboard: Clipboard;
}

export const ACTIVE_SCENE_MISSING = 'Active scene was not found';

export function activeSceneIndex(project: ProjectData): number {
  const index = project.scenes.findIndex((scene) => scene.id === project.activeSceneId);
  if (index < 0) throw new Error(ACTIVE_SCENE_MISSING);
  return index;
}

export function replaceScene(project: ProjectData, index: number, scene: SceneData): ProjectData {
  const scenes = [...project.scenes];
  scenes[index] = scene;
  return { ...project, scenes };
}

/**
 * Runs a `Scene` operation on the active scene and commits the document with the
 * serialised scene in its place; the other scenes are the same records. An
 * operation that throws leaves the document as it was.
 */
export function editActiveScene<T>(
  ctx: StoreContext,
  operate: (scene: Scene) => T,
  key: string | null = null,
  fields: (result: T) => Partial<EditorFields> = () => ({}),
): T {
  const { project } = ctx.get();
  const index = activeSceneIndex(project);
  const scene = sceneFor(project.scenes[index]);
  let serialized: SceneData;
  let result: T;
  try {
    result = operate(scene);
    serialized = scene.serialize();
  } catch (error) {
    // A half-done operation leaves the Scene ahead of the document: it is not reused.
    lastScene = null;
    throw error;
  }
  lastScene = { record: serialized, scene };
  ctx.commit(replaceScene(project, index, serialized), key, fields(result));
  return result;
}

/**
 * The `Scene` of the record the last edit produced, reused while the document
 * still holds that very record: it already matches it, so a run of edits (a
 * drag, typing) does not validate and index thousands of entities each time.
 * Any other record (after undo, a scene switch, another action) gets a new one.
 */
let lastScene: { record: SceneData; scene: Scene } | null = null;

function sceneFor(record: SceneData): Scene {
  if (lastScene && lastScene.record === record) return lastScene.scene;
  return new Scene(record);
}

/** Replaces one record of a document list by id; the list and document are new, the other records shared. */
export function replaceById<T extends { id: string }>(items: readonly T[], id: string, change: (item: T) => T): T[] | null {
  const index = items.findIndex((item) => item.id === id);
  if (index < 0) return null;
  const copy = [...items];
  copy[index] = change(items[index]);
  return copy;
}


/** "1 object copied", "3 objects copied". */
export function countLabel(count: number, singular: string, plural = `${singular}s`): string {
  return `${count} ${count === 1 ? singular : plural}`;
}
