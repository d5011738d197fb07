// The editor store as the scene tools see it. The tile stroke's cell edits and
// a cancelled drag's restore replace the document inside the drag's open
// transaction; the store's recorder keeps nothing for them, so the stroke or
// drag stays one undo step (or none, when cancelled).
import type { EditorStore } from '../store';
import type { ProjectData } from '../../shared/types';
import { sameValue } from '../store/sameValue';
import type { SceneToolStore } from './sceneTools';

/** A reader of the current store state; the document at the last press is shared by every snapshot it makes. */
export function sceneToolStore(store: EditorStore): () => SceneToolStore {
  let pressed: { project: ProjectData; selectedIds: string[] } | null = null;
  const actions = {
    selectEntity: (id: string | null, additive?: boolean) => store.getState().selectEntity(id, additive),
    moveEntity: (id: string, position: { x: number; y: number }) => store.getState().moveEntity(id, position),
    updateComponent: (entityId: string, component: Parameters<SceneToolStore['updateComponent']>[1]) => store.getState().updateComponent(entityId, component),
    fillTileRect: (entityId: string, start: { x: number; y: number }, end: { x: number; y: number }) => store.getState().fillTileRect(entityId, start, end),
    beginHistoryTransaction: () => {
      const current = store.getState();
      pressed = { project: current.project, selectedIds: current.selectedIds };
      current.beginHistoryTransaction();
    },
    endHistoryTransaction: () => {
      // A drag that ends where it started made new but equal records; the document from the press
      // takes their place, so the transaction finds nothing changed and records no step.
      if (pressed && store.getState().project !== pressed.project && sameValue(store.getState().project, pressed.project)) {
        store.setState({ project: pressed.project });
      }
      pressed = null;
      store.getState().endHistoryTransaction();
    },
    cancelHistoryTransaction: () => {
      // The document goes back while the transaction is still open, so the restore is not recorded either.
      if (pressed && store.getState().project !== pressed.project) store.setState({ project: pressed.project, selectedIds: pressed.selectedIds });
      pressed = null;
      store.getState().cancelHistoryTransaction();
    },
    replaceProjectInTransaction: (project: ProjectData) => store.setState({ project }),
  };
  return () => {
    const state = store.getState();
    return {
      project: state.project,
      selectedIds: state.selectedIds,
      transformTool: state.transformTool,
      tilemapTool: state.tilemapTool,
      selectedTile: state.selectedTile,
      tilemapEditing: state.tilemapEditing,
      activeColliderId: state.activeColliderId,
      playMode: state.playMode,
      ...actions,
    };
  };
}
