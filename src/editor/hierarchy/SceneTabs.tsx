// The scene tabs above the scene view: switch, reorder by dragging, and the
// active scene's options menu.
import { MoreHorizontal, Plus } from 'lucide-react';
import { useEffect, useRef, useState } from 'react';
import { useEditorStore, type EditorStore } from '../store';

const MENU_WIDTH = 216;

/** The options menu's left edge: aligned to the button's right edge, kept 8 px inside the window. */
export function sceneMenuLeft(buttonRight: number, windowWidth: number): number {
  return Math.max(8, Math.min(buttonRight - MENU_WIDTH, windowWidth - MENU_WIDTH - 8));
}

export function SceneTabs({ store = useEditorStore }: { store?: EditorStore }) {
  const scenes = store((state) => state.project.scenes);
  const activeId = store((state) => state.project.activeSceneId);
  const [menu, setMenu] = useState<{ left: number; top: number } | null>(null);
  const [dragFrom, setDragFrom] = useState<number | null>(null);
  const menuRef = useRef<HTMLDivElement | null>(null);
  const actions = store.getState;

  useEffect(() => {
    if (!menu) return;
    const close = (event: Event) => {
      if (event.type === 'pointerdown' && menuRef.current?.contains(event.target as Node)) return;
      setMenu(null);
    };
    const onKey = (event: KeyboardEvent) => event.key === 'Escape' && setMenu(null);
    window.addEventListener('pointerdown', close);
    window.addEventListener('resize', close);
    window.addEventListener('scroll', close, true);
    window.addEventListener('keydown', onKey);
    return () => {
      window.removeEventListener('pointerdown', close);
      window.removeEventListener('resize', close);
      window.removeEventListener('scroll', close, true);
      window.removeEventListener('keydown', onKey);
    };
  }, [menu]);

  const run = (action: () => void) => {
    action();
    setMenu(null);
  };
  const active = scenes.find((scene) => scene.id === activeId);
  return (
    <nav className="velto-scenebar" aria-label="Scene tabs">
      <span className="velto-scenebar-label">SCENES</span>
      <div className="velto-scenebar-tab-list" role="tablist" aria-label="Scenes">
        {scenes.map((scene, index) => {
          const isActive = scene.id === activeId;
          return (
            <div
              key={scene.id}
              className={`velto-scenebar-tab${isActive ? ' is-active' : ''}`}
              draggable
              onDragStart={(event) => {
                setDragFrom(index);
                event.dataTransfer.effectAllowed = 'move';
                event.dataTransfer.setData('text/plain', `velto-scene:${index}`);
              }}
              onDragOver={(event) => dragFrom !== null && event.preventDefault()}
              onDrop={(event) => {
                event.preventDefault();
                if (dragFrom !== null) actions().reorderScenes(dragFrom, index);
                setDragFrom(null);
              }}
              onDragEnd={() => setDragFrom(null)}
            >
              <button type="button" role="tab" aria-selected={isActive} onClick={() => actions().setActiveScene(scene.id)}>
                {scene.name}
              </button>
              {isActive && (
                <button
                  type="button"
                  className="velto-scenebar-tab-options"
                  aria-label={`Open options for ${scene.name}`}
                  title="Scene options"
                  aria-haspopup="menu"
                  aria-expanded={menu !== null}
                  onClick={(event) => {
                    const rect = event.currentTarget.getBoundingClientRect();
                    setMenu(menu ? null : { left: sceneMenuLeft(rect.right, window.innerWidth), top: rect.bottom + 4 });
                  }}
                >
                  <MoreHorizontal size={13} />
                </button>
              )}
            </div>
          );
        })}
      </div>
      <button type="button" className="velto-scenebar-tab-add" aria-label="Create scene" title="Create scene" onClick={() => actions().createScene()}>
        <Plus size={13} />
      </button>
      {menu && active && (
        <div ref={menuRef} className="velto-menu velto-floating-menu" role="menu" aria-label="Scene options" style={{ left: menu.left, top: menu.top, width: MENU_WIDTH }}>
          <div className="velto-menu-title">Scenes</div>
          {scenes.map((scene) => (
            <button key={scene.id} type="button" className="velto-menu-item" role="menuitemradio" aria-checked={scene.id === activeId} onClick={() => run(() => actions().setActiveScene(scene.id))}>
              {scene.name}
            </button>
          ))}
          <div className="velto-menu-separator" />
          <button type="button" className="velto-menu-item" role="menuitem" onClick={() => run(() => actions().createScene())}>
            New Scene
          </button>
          <button type="button" className="velto-menu-item" role="menuitem" onClick={() => run(() => actions().duplicateActiveScene())}>
            Duplicate Scene
          </button>
          <button
            type="button"
            className="velto-menu-item"
            role="menuitem"
            disabled={scenes.length <= 1}
            title={scenes.length <= 1 ? 'A project must contain at least one scene' : undefined}
            onClick={() => run(() => actions().deleteActiveScene())}
          >
            Delete Scene
          </button>
        </div>
      )}
    </nav>
  );
}

export default function SceneTabsDock() {
  return <SceneTabs />;
}
