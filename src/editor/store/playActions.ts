// In-editor Play Mode's state. The runtime plays its own copy of the document,
// so none of these touch `project`.
import type { PlayActions } from './editorStoreTypes';
import type { StoreContext } from './storeContext';

export function createPlayActions(ctx: StoreContext): PlayActions {
  return {
    startPlay() {
      const { playMode } = ctx.get();
      if (playMode === 'paused') {
        ctx.set({ playMode: 'playing' });
        ctx.log('info', 'Play Mode resumed');
      } else if (playMode === 'editing') {
        ctx.set({ playMode: 'playing', selectedIds: [], activeColliderId: null, animatorDebug: {} });
        ctx.log('info', 'Play Mode started from an isolated scene snapshot');
      }
    },

    pausePlay() {
      if (ctx.get().playMode !== 'playing') return;
      ctx.set({ playMode: 'paused' });
      ctx.log('info', 'Play Mode paused');
    },

    stopPlay() {
      if (ctx.get().playMode === 'editing') return;
      ctx.set({ playMode: 'editing', animatorDebug: {} });
    },
  };
}
