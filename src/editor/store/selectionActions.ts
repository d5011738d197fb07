// Selection and view toggles: never part of the document, never recorded.
import type { SelectionActions } from './editorStoreTypes';
import { activeSceneIndex, type StoreContext } from './storeContext';

export function createSelectionActions(ctx: StoreContext): SelectionActions {
  return {
    activeScene() {
      const { project } = ctx.get();
      return project.scenes[activeSceneIndex(project)];
    },

    selectEntity(id, additive = false) {
      const { selectedIds, activeColliderId } = ctx.get();
      if (id === null) {
        ctx.set({ selectedIds: [], activeColliderId: null });
      } else if (additive) {
        const next = selectedIds.includes(id) ? selectedIds.filter((selected) => selected !== id) : [...selectedIds, id];
        ctx.set({ selectedIds: next });
      } else {
        ctx.set({ selectedIds: [id], activeColliderId: selectedIds[0] === id ? activeColliderId : null });
      }
    },

    selectEntities(ids, additive = false) {
      const unique = [...new Set(ids)];
      const { selectedIds } = ctx.get();
      if (!additive) {
        ctx.set({ selectedIds: unique, activeColliderId: null });
        return;
      }
      const allSelected = unique.length > 0 && unique.every((id) => selectedIds.includes(id));
      const next = allSelected
        ? selectedIds.filter((id) => !unique.includes(id))
        : [...selectedIds, ...unique.filter((id) => !selectedIds.includes(id))];
      ctx.set({ selectedIds: next, activeColliderId: null });
    },

    setSearchQuery: (searchQuery) => ctx.set({ searchQuery }),
    setGridVisible: (gridVisible) => ctx.set({ gridVisible }),
    setSnapEnabled: (snapEnabled) => ctx.set({ snapEnabled }),
    setTransformTool: (transformTool) => ctx.set({ transformTool }),
    setActiveCollider: (activeColliderId) => ctx.set({ activeColliderId }),
    setTilemapTool: (tilemapTool) => ctx.set({ tilemapTool }),
    setSelectedTile: (selectedTile) => ctx.set({ selectedTile }),
    setTilemapEditing: (tilemapEditing) => ctx.set({ tilemapEditing }),
    setAnimationPreview: (animationPreview) => ctx.set({ animationPreview }),
    setActiveAnimatorController: (activeAnimatorControllerId) => ctx.set({ activeAnimatorControllerId }),
    setAnimatorDebug: (animatorDebug) => ctx.set({ animatorDebug }),
    setPreviewTouchControls: (previewTouchControls) => ctx.set({ previewTouchControls }),
    setEditingTouchControlsLayout: (editingTouchControlsLayout) => ctx.set({ editingTouchControlsLayout }),
    setDesktopPlayMode: (desktopPlayMode) => ctx.set({ desktopPlayMode }),
  };
}
