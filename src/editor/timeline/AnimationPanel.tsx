// The "Animation" tab of the bottom dock: the animator editor while a controller is open, else the
// clip view (sidebar and the property timeline or the sprite workspace). The current clip is kept
// previewed, and leaving the tab clears the preview so the scene view shows the document again.
import { lazy, Suspense, useEffect } from 'react';
import { useEditorStore, type EditorStore } from '../store';
import { ClipSidebar } from './ClipSidebar';
import { PropertyTimeline } from './PropertyTimeline';
import { SpriteWorkspace } from './SpriteWorkspace';
import { listedClips } from './timelineModel';
import { usePreviewPlayback } from './usePreviewPlayback';
import '../inspector/inspector.css';
import './timeline.css';

const AnimatorEditor = lazy(() => import('../animator/AnimatorEditor'));

function ClipView({ store }: { store: EditorStore }) {
  const clips = store((state) => state.project.animations);
  const selectedIds = store((state) => state.selectedIds);
  const scene = store((state) => state.activeScene());
  const previewClipId = store((state) => state.animationPreview?.clipId ?? null);
  const entity = selectedIds.length === 1 ? scene.entities.find((candidate) => candidate.id === selectedIds[0]) : undefined;
  const listed = listedClips(clips, entity);
  const clip = clips.find((candidate) => candidate.id === previewClipId) ?? listed[0];
  usePreviewPlayback(store);

  useEffect(() => {
    if (clip && clip.id !== previewClipId) store.getState().setAnimationPreview({ clipId: clip.id, time: 0, playing: false });
  }, [clip, previewClipId, store]);

  return (
    <div className="velto-anim">
      <ClipSidebar store={store} clip={clip} ownerName={entity?.name ?? null} selectedId={selectedIds[0]} />
      {clip?.type === 'sprite' ? <SpriteWorkspace store={store} clip={clip} /> : <PropertyTimeline store={store} clips={listed} clip={clip} entity={entity} />}
    </div>
  );
}

export default function AnimationPanel({ store = useEditorStore }: { store?: EditorStore }) {
  const controllerId = store((state) => state.activeAnimatorControllerId);
  const controllerExists = store((state) => state.project.animatorControllers.some((controller) => controller.id === controllerId));
  useEffect(() => () => store.getState().setAnimationPreview(null), [store]);
  if (controllerId && controllerExists) {
    return (
      <Suspense fallback={<p className="velto-anim-empty">Loading animator…</p>}>
        <AnimatorEditor store={store} controllerId={controllerId} />
      </Suspense>
    );
  }
  return <ClipView store={store} />;
}
