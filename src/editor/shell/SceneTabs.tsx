// The scene tabs above the scene view: one per scene in project order; a click
// opens it, dragging a tab onto another reorders the scenes.
import { useRef } from 'react';
import { useEditorStore } from '../store';

export default function SceneTabs() {
  const scenes = useEditorStore((state) => state.project.scenes);
  const activeSceneId = useEditorStore((state) => state.project.activeSceneId);
  const setActiveScene = useEditorStore((state) => state.setActiveScene);
  const reorderScenes = useEditorStore((state) => state.reorderScenes);
  const dragFrom = useRef<number | null>(null);

  return (
    <div className="velto-scene-tabs" role="tablist" aria-label="Scenes">
      <span className="velto-scene-tabs-label">SCENES</span>
      {scenes.map((scene, index) => {
        const active = scene.id === activeSceneId;
        return (
          <button
            key={scene.id}
            type="button"
            role="tab"
            aria-selected={active}
            className="velto-scene-tab"
            draggable
            onClick={() => {
              if (!active) setActiveScene(scene.id);
            }}
            onDragStart={(event) => {
              dragFrom.current = index;
              event.dataTransfer.effectAllowed = 'move';
            }}
            onDragOver={(event) => {
              if (dragFrom.current !== null) event.preventDefault();
            }}
            onDrop={(event) => {
              event.preventDefault();
              if (dragFrom.current !== null) reorderScenes(dragFrom.current, index);
              dragFrom.current = null;
            }}
            onDragEnd={() => {
              dragFrom.current = null;
            }}
          >
            {scene.name || 'Untitled scene'}
          </button>
        );
      })}
    </div>
  );
}
