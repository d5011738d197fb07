// The entity tree of the active scene: search, selection (a Cmd/Ctrl-click takes
// the whole subtree), renaming in place, drag-and-drop parenting and a context menu.
import { Box, ChevronDown, ChevronRight, Copy, Eye, EyeOff, Image, Layers, Search, Trash2, Type } from 'lucide-react';
import { useEffect, useMemo, useRef, useState, type DragEvent, type MouseEvent } from 'react';
import type { EntityData } from '../../shared/types';
import { useEditorStore, type EditorStore } from '../store';
import { contextMenuPosition, hierarchyRows, rowIndent, subtreeIds } from './hierarchyTree';
import './hierarchy.css';

export const ENTITY_MEDIA_TYPE = 'application/x-velto-entity';

interface MenuState {
  x: number;
  y: number;
  entityId: string | null;
}

function entityIcon(entity: EntityData) {
  const types = new Set(entity.components.map((component) => component.type));
  if (types.has('TextRenderer')) return <Type size={13} />;
  if (types.has('SpriteRenderer')) return <Image size={13} />;
  if (types.has('Tilemap')) return <Layers size={13} />;
  return <Box size={13} />;
}

export function HierarchyPanel({ store = useEditorStore }: { store?: EditorStore }) {
  const project = store((state) => state.project);
  const selectedIds = store((state) => state.selectedIds);
  const searchQuery = store((state) => state.searchQuery);
  const scene = project.scenes.find((candidate) => candidate.id === project.activeSceneId);
  const [collapsed, setCollapsed] = useState<Set<string>>(() => new Set());
  const [renaming, setRenaming] = useState<string | null>(null);
  const [menu, setMenu] = useState<MenuState | null>(null);
  const [dropTarget, setDropTarget] = useState<string | null>(null);
  const rows = useMemo(() => (scene ? hierarchyRows(scene, searchQuery, collapsed) : []), [scene, searchQuery, collapsed]);
  const actions = store.getState;

  useEffect(() => {
    if (!menu) return;
    const close = () => setMenu(null);
    const onKey = (event: KeyboardEvent) => event.key === 'Escape' && close();
    window.addEventListener('click', close);
    window.addEventListener('keydown', onKey);
    return () => {
      window.removeEventListener('click', close);
      window.removeEventListener('keydown', onKey);
    };
  }, [menu]);

  if (!scene) return null;

  const select = (event: MouseEvent, entity: EntityData) => {
    if (event.metaKey || event.ctrlKey) actions().selectEntities(subtreeIds(scene, entity.id), true);
    else actions().selectEntity(entity.id);
  };
  const openMenu = (event: MouseEvent, entityId: string | null) => {
    event.preventDefault();
    event.stopPropagation();
    if (entityId && !actions().selectedIds.includes(entityId)) actions().selectEntity(entityId);
    const position = contextMenuPosition({ x: event.clientX, y: event.clientY }, { width: window.innerWidth, height: window.innerHeight }, entityId ? 300 : 150);
    setMenu({ ...position, entityId });
  };
  const onDrop = (event: DragEvent, parentId: string | null) => {
    const dragged = event.dataTransfer.getData(ENTITY_MEDIA_TYPE);
    setDropTarget(null);
    if (!dragged) return;
    event.preventDefault();
    event.stopPropagation();
    actions().reparentEntity(dragged, parentId);
  };
  const expand = (id: string) =>
    setCollapsed((current) => {
      const next = new Set(current);
      next.delete(id);
      return next;
    });
  const toggle = (id: string) =>
    setCollapsed((current) => {
      const next = new Set(current);
      if (next.has(id)) next.delete(id);
      else next.add(id);
      return next;
    });

  return (
    <section className="velto-panel velto-hierarchy" aria-label="Hierarchy">
      <header className="velto-panel-header">
        <h2>Hierarchy</h2>
        <div className="velto-panel-actions">
          <button type="button" aria-label="Duplicate selection" title="Duplicate selection" onClick={() => actions().duplicateSelection()}>
            <Copy size={13} />
          </button>
          <button type="button" aria-label="Delete selection" title="Delete selection" onClick={() => actions().deleteSelection()}>
            <Trash2 size={13} />
          </button>
          <button type="button" aria-label="Create text entity" title="Create text entity" onClick={() => actions().createTextEntity('Text', { x: 0, y: 80 })}>
            <Type size={13} />
          </button>
          <button type="button" aria-label="Create sprite entity" title="Create sprite entity" onClick={() => actions().createSpriteEntity(null, { x: 0, y: 80 })}>
            <Image size={13} />
          </button>
        </div>
      </header>
      <label className="velto-search">
        <Search size={12} />
        <input type="search" placeholder="Search objects" aria-label="Search objects" value={searchQuery} onChange={(event) => actions().setSearchQuery(event.target.value)} />
      </label>
      <div
        className={`velto-tree${dropTarget === '' ? ' is-drop-target' : ''}`}
        role="tree"
        aria-label="Scene objects"
        onContextMenu={(event) => openMenu(event, null)}
        onDragOver={(event) => {
          if (!event.dataTransfer.types.includes(ENTITY_MEDIA_TYPE)) return;
          event.preventDefault();
          setDropTarget('');
        }}
        onDragLeave={() => setDropTarget(null)}
        onDrop={(event) => onDrop(event, null)}
      >
        <div className="velto-tree-root" onContextMenu={(event) => openMenu(event, null)}>
          <Layers size={13} />
          <span className="velto-tree-name">{scene.name}</span>
          <span className="velto-tree-count">{scene.entities.length}</span>
        </div>
        {rows.length === 0 && searchQuery.trim() !== '' && <p className="velto-empty">No matching objects</p>}
        {rows.map(({ entity, depth, hasChildren, expanded }) => {
          const selected = selectedIds.includes(entity.id);
          return (
            <div
              key={entity.id}
              role="treeitem"
              aria-selected={selected}
              aria-expanded={hasChildren ? expanded : undefined}
              aria-level={depth + 1}
              tabIndex={selected ? 0 : -1}
              className={`velto-tree-row${selected ? ' is-selected' : ''}${entity.enabled ? '' : ' is-disabled'}${dropTarget === entity.id ? ' is-drop-target' : ''}`}
              style={{ paddingLeft: rowIndent(depth) }}
              title="Click to select. Cmd/Ctrl-click to select this entity and all of its children."
              draggable={renaming !== entity.id}
              onDragStart={(event) => {
                event.dataTransfer.setData(ENTITY_MEDIA_TYPE, entity.id);
                event.dataTransfer.effectAllowed = 'move';
              }}
              onDragOver={(event) => {
                if (!event.dataTransfer.types.includes(ENTITY_MEDIA_TYPE)) return;
                event.preventDefault();
                event.stopPropagation();
                setDropTarget(entity.id);
              }}
              onDrop={(event) => onDrop(event, entity.id)}
              onClick={(event) => select(event, entity)}
              onDoubleClick={() => setRenaming(entity.id)}
              onContextMenu={(event) => openMenu(event, entity.id)}
              data-entity-id={entity.id}
              onKeyDown={(event) => {
                if (event.key === 'F2') setRenaming(entity.id);
                else if (event.key === 'ArrowDown' || event.key === 'ArrowUp') {
                  const at = rows.findIndex((row) => row.entity.id === entity.id) + (event.key === 'ArrowDown' ? 1 : -1);
                  const next = rows[at]?.entity.id;
                  if (!next) return;
                  event.preventDefault();
                  actions().selectEntity(next);
                  requestAnimationFrame(() => document.querySelector<HTMLElement>(`[data-entity-id="${next}"]`)?.focus());
                } else if ((event.key === 'ArrowLeft' && expanded) || (event.key === 'ArrowRight' && !expanded)) {
                  if (hasChildren) toggle(entity.id);
                } else return;
                event.stopPropagation();
              }}
            >
              <button
                type="button"
                className="velto-tree-toggle"
                aria-label={expanded ? `Collapse ${entity.name}` : `Expand ${entity.name}`}
                tabIndex={-1}
                style={{ visibility: hasChildren ? 'visible' : 'hidden' }}
                onClick={(event) => {
                  event.stopPropagation();
                  toggle(entity.id);
                }}
              >
                {expanded ? <ChevronDown size={12} /> : <ChevronRight size={12} />}
              </button>
              <span className="velto-tree-icon">{entityIcon(entity)}</span>
              {renaming === entity.id ? (
                <RenameField
                  name={entity.name}
                  onDone={(name) => {
                    setRenaming(null);
                    const trimmed = name?.trim();
                    if (trimmed && trimmed !== entity.name) actions().updateEntity(entity.id, { name: trimmed });
                  }}
                />
              ) : (
                <span className="velto-tree-name">{entity.name}</span>
              )}
              <button
                type="button"
                className="velto-tree-visibility"
                aria-label={entity.enabled ? 'Disable entity' : 'Enable entity'}
                title={entity.enabled ? 'Disable entity' : 'Enable entity'}
                onClick={(event) => {
                  event.stopPropagation();
                  actions().updateEntity(entity.id, { enabled: !entity.enabled });
                }}
              >
                {entity.enabled ? <Eye size={12} /> : <EyeOff size={12} />}
              </button>
            </div>
          );
        })}
      </div>
      {menu && (
        <HierarchyMenu
          menu={menu}
          store={store}
          onRename={(id) => setRenaming(id)}
          onExpand={expand}
        />
      )}
    </section>
  );
}

function RenameField({ name, onDone }: { name: string; onDone(name: string | null): void }) {
  const ref = useRef<HTMLInputElement | null>(null);
  const done = useRef(false);
  useEffect(() => {
    ref.current?.focus();
    ref.current?.select();
  }, []);
  const finish = (value: string | null) => {
    if (done.current) return;
    done.current = true;
    onDone(value);
  };
  return (
    <input
      ref={ref}
      className="velto-tree-rename"
      aria-label="Entity name"
      defaultValue={name}
      onClick={(event) => event.stopPropagation()}
      onBlur={(event) => finish(event.target.value)}
      onKeyDown={(event) => {
        event.stopPropagation();
        if (event.key === 'Enter') finish(event.currentTarget.value);
        if (event.key === 'Escape') finish(null);
      }}
    />
  );
}

function HierarchyMenu({ menu, store, onRename, onExpand }: { menu: MenuState; store: EditorStore; onRename(id: string): void; onExpand(id: string): void }) {
  const state = store.getState();
  const scene = state.activeScene();
  const entity = menu.entityId ? scene.entities.find((candidate) => candidate.id === menu.entityId) : undefined;
  const ensureSelected = () => {
    if (entity && !store.getState().selectedIds.includes(entity.id)) store.getState().selectEntity(entity.id);
  };
  const item = (label: string, run: () => void) => (
    <button type="button" role="menuitem" className="velto-menu-item" onClick={run}>
      {label.trim()}
    </button>
  );
  return (
    <div className="velto-menu velto-floating-menu" role="menu" aria-label={entity ? `${entity.name} actions` : `${scene.name} actions`} style={{ left: menu.x, top: menu.y }} onClick={(event) => event.stopPropagation()}>
      <div className="velto-menu-title">{entity ? entity.name : scene.name}</div>
      {item(entity ? ' Create Empty Child' : ' Create Empty Object', () => {
        const id = store.getState().createEmptyEntity(entity?.id ?? null);
        if (entity) onExpand(entity.id);
        onRename(id);
        closeMenus();
      })}
      {item(entity ? ' Create Text Child' : ' Create Text Object', () => {
        store.getState().createTextEntity('Text', { x: 0, y: 0 }, entity?.id ?? null);
        closeMenus();
      })}
      {item(entity ? ' Paste as Child' : ' Paste ', () => {
        store.getState().pasteClipboard(entity?.id ?? null);
        closeMenus();
      })}
      {entity && (
        <>
          <div className="velto-menu-separator" />
          {item(' Rename', () => {
            onRename(entity.id);
            closeMenus();
          })}
          {item(' Duplicate', () => {
            ensureSelected();
            store.getState().duplicateSelection();
            closeMenus();
          })}
          {item(' Copy', () => {
            ensureSelected();
            store.getState().copySelection();
            closeMenus();
          })}
          {item(entity.enabled ? ' Disable' : ' Enable', () => {
            store.getState().updateEntity(entity.id, { enabled: !entity.enabled });
            closeMenus();
          })}
          {entity.parentId &&
            item(' Move to Scene Root', () => {
              store.getState().reparentEntity(entity.id, null);
              closeMenus();
            })}
          {item(' Delete', () => {
            ensureSelected();
            store.getState().deleteSelection();
            closeMenus();
          })}
        </>
      )}
    </div>
  );
}

/** Menus close on any click; a menu item's own click would be swallowed by its stopPropagation, so it asks here. */
function closeMenus(): void {
  window.dispatchEvent(new MouseEvent('click'));
}

export default function HierarchyDock() {
  return <HierarchyPanel />;
}
