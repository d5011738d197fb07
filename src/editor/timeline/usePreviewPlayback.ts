// Plays the previewed clip once per display frame while the preview is playing, keeping the
// ping-pong direction here; playing stops when another clip is previewed or the preview goes.
import { useEffect, useRef } from 'react';
import type { EditorStore } from '../store';
import { stepPreview } from './timelineModel';

export function usePreviewPlayback(store: EditorStore): void {
  const playing = store((state) => state.animationPreview?.playing ?? false);
  const clipId = store((state) => state.animationPreview?.clipId ?? null);
  const direction = useRef<1 | -1>(1);

  useEffect(() => {
    direction.current = 1;
  }, [clipId]);

  useEffect(() => {
    if (!playing || !clipId) return undefined;
    let frame = 0;
    let last = performance.now();
    const tick = (now: number) => {
      const state = store.getState();
      const preview = state.animationPreview;
      const clip = state.project.animations.find((candidate) => candidate.id === preview?.clipId);
      if (!preview || !preview.playing || !clip) return;
      const next = stepPreview(clip, { time: preview.time, playing: true, direction: direction.current }, (now - last) / 1000);
      last = now;
      direction.current = next.direction;
      state.setAnimationPreview({ clipId: preview.clipId, time: next.time, playing: next.playing });
      if (next.playing) frame = requestAnimationFrame(tick);
    };
    frame = requestAnimationFrame(tick);
    return () => cancelAnimationFrame(frame);
  }, [playing, clipId, store]);
}
