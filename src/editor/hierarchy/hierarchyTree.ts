// The rows the hierarchy shows: the entity tree of the active scene in
// `rootEntityIds` and `children` order, filtered by the search text (a match
// keeps all of its ancestors), folded where a row is collapsed.
import type { EntityData, SceneData } from '../../shared/types';

export interface HierarchyRow {
  entity: EntityData;
  depth: number;
  hasChildren: boolean;
  expanded: boolean;
}

export const ROW_INDENT_BASE = 8;
export const ROW_INDENT_STEP = 16;

export function rowIndent(depth: number): number {
  return ROW_INDENT_BASE + ROW_INDENT_STEP * depth;
}

/** Ids shown for a search: entities whose name contains the query (any case) and all their ancestors; null without a query. */
export function visibleForQuery(scene: SceneData, query: string): Set<string> | null {
  const needle = query.trim().toLowerCase();
  if (!needle) return null;
  const byId = new Map(scene.entities.map((entity) => [entity.id, entity]));
  const visible = new Set<string>();
  for (const entity of scene.entities) {
    if (!entity.name.toLowerCase().includes(needle)) continue;
    let current: EntityData | undefined = entity;
    while (current && !visible.has(current.id)) {
      visible.add(current.id);
      current = current.parentId ? byId.get(current.parentId) : undefined;
    }
  }
  return visible;
}

export function hierarchyRows(scene: SceneData, query: string, collapsed: ReadonlySet<string>): HierarchyRow[] {
  const byId = new Map(scene.entities.map((entity) => [entity.id, entity]));
  const visible = visibleForQuery(scene, query);
  const rows: HierarchyRow[] = [];
  const seen = new Set<string>();
  const walk = (id: string, depth: number) => {
    const entity = byId.get(id);
    if (!entity || seen.has(id) || (visible && !visible.has(id))) return;
    seen.add(id);
    const children = entity.children.filter((child) => byId.has(child) && (!visible || visible.has(child)));
    const expanded = !collapsed.has(id);
    rows.push({ entity, depth, hasChildren: entity.children.some((child) => byId.has(child)), expanded });
    if (expanded) for (const child of children) walk(child, depth + 1);
  };
  for (const id of scene.rootEntityIds) walk(id, 0);
  return rows;
}

/** The entity and its descendants, depth first through `children`, each once. */
export function subtreeIds(scene: SceneData, rootId: string): string[] {
  const byId = new Map(scene.entities.map((entity) => [entity.id, entity]));
  const ids: string[] = [];
  const seen = new Set<string>();
  const walk = (id: string) => {
    const entity = byId.get(id);
    if (!entity || seen.has(id)) return;
    seen.add(id);
    ids.push(id);
    for (const child of entity.children) walk(child);
  };
  walk(rootId);
  return ids;
}

/** A context menu kept inside the window: at most 205 px from the right edge and `menuHeight` from the bottom. */
export function contextMenuPosition(pointer: { x: number; y: number }, windowSize: { width: number; height: number }, menuHeight: number): { x: number; y: number } {
  return {
    x: Math.max(0, Math.min(pointer.x, windowSize.width - 205)),
    y: Math.max(0, Math.min(pointer.y, windowSize.height - menuHeight)),
  };
}
