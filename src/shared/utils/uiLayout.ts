// Screen-space layout of UI entities: everything under a UICanvas that carries an Anchor is
// placed in screen pixels (origin top-left) relative to its nearest anchored ancestor, or the
// canvas, which covers the viewport. Shared by the renderer's UI layer, the runtime's focus
// navigation and the editor's selection of UI elements.
import type { AnchorComponent, AnchorPoint, EntityData, SceneData, UIPanelComponent, Vector2 } from '../types';

export interface UIRect {
  x: number;
  y: number;
  width: number;
  height: number;
}

function enabledOf<T extends EntityData['components'][number]['type']>(
  entity: EntityData,
  type: T,
): Extract<EntityData['components'][number], { type: T }> | undefined {
  for (const component of entity.components) {
    if (component.type === type && component.enabled) return component as Extract<EntityData['components'][number], { type: T }>;
  }
  return undefined;
}

/** The fraction of the parent's width and height an anchor point sits at. */
export function anchorFractions(point: AnchorPoint): { fx: number; fy: number } {
  const fx = point.includes('left') ? 0 : point.includes('right') ? 1 : 0.5;
  const fy = point.includes('top') ? 0 : point.includes('bottom') ? 1 : 0.5;
  return { fx, fy };
}

/** The rectangle of an anchored element inside its parent's rectangle. */
export function anchoredRect(anchor: AnchorComponent, parent: UIRect): UIRect {
  if (anchor.point === 'stretch') {
    return {
      x: parent.x + anchor.offset.x,
      y: parent.y + anchor.offset.y,
      width: Math.max(0, parent.width - 2 * anchor.offset.x),
      height: Math.max(0, parent.height - 2 * anchor.offset.y),
    };
  }
  const { fx, fy } = anchorFractions(anchor.point);
  const anchorX = parent.x + parent.width * fx + anchor.offset.x;
  const anchorY = parent.y + parent.height * fy + anchor.offset.y;
  return { x: anchorX - anchor.size.x * fx, y: anchorY - anchor.size.y * fy, width: anchor.size.x, height: anchor.size.y };
}

/** Rows or columns of a panel's anchored children, in scene order. */
function placePanelChildren(panel: UIPanelComponent, rect: UIRect, children: readonly EntityData[], placed: Map<string, UIRect>): void {
  const left = rect.x + panel.padding.left;
  const top = rect.y + panel.padding.top;
  const innerWidth = Math.max(0, rect.width - panel.padding.left - panel.padding.right);
  const innerHeight = Math.max(0, rect.height - panel.padding.top - panel.padding.bottom);
  let cursor = panel.layout === 'horizontal' ? left : top;
  for (const child of children) {
    const anchor = enabledOf(child, 'Anchor');
    if (!anchor) continue;
    const stretch = anchor.point === 'stretch';
    if (panel.layout === 'horizontal') {
      const width = stretch ? innerWidth : anchor.size.x;
      placed.set(child.id, { x: cursor, y: top, width, height: innerHeight });
      cursor += width + panel.spacing;
    } else {
      const height = stretch ? innerHeight : anchor.size.y;
      placed.set(child.id, { x: left, y: cursor, width: innerWidth, height });
      cursor += height + panel.spacing;
    }
  }
}

/** Screen rectangles of every UI-placed entity of the scene, by entity id. */
export function resolveUIRects(scene: SceneData, viewport: Vector2): Map<string, UIRect> {
  const entities = scene.entities;
  const rects = new Map<string, UIRect>();
  // Scenes without a canvas have no UI at all; most game scenes take this exit every frame, so it
  // comes before any index is built (the renderer and focus navigation ask every frame).
  if (!entities.some((entity) => enabledOf(entity, 'UICanvas'))) return rects;
  const byId = new Map<string, EntityData>();
  const childrenOf = new Map<string, EntityData[]>();
  for (const entity of entities) {
    byId.set(entity.id, entity);
    if (entity.parentId) {
      const list = childrenOf.get(entity.parentId);
      if (list) list.push(entity);
      else childrenOf.set(entity.parentId, [entity]);
    }
  }

  const resolved = new Map<string, UIRect | null>();
  const panelPlaced = new Map<string, UIRect>();
  const inProgress = new Set<string>();

  const give = (entity: EntityData, rect: UIRect): UIRect => {
    resolved.set(entity.id, rect);
    rects.set(entity.id, rect);
    const panel = enabledOf(entity, 'UIPanel');
    if (panel && panel.layout !== 'none') placePanelChildren(panel, rect, childrenOf.get(entity.id) ?? [], panelPlaced);
    return rect;
  };

  const resolve = (entity: EntityData): UIRect | null => {
    const known = resolved.get(entity.id);
    if (known !== undefined) return known;
    // A parent chain that loops back on itself gives no rectangle.
    if (inProgress.has(entity.id)) return null;
    if (enabledOf(entity, 'UICanvas')) return give(entity, { x: 0, y: 0, width: viewport.x, height: viewport.y });
    const anchor = enabledOf(entity, 'Anchor');
    const parent = entity.parentId ? byId.get(entity.parentId) : undefined;
    if (!anchor || !parent) {
      resolved.set(entity.id, null);
      return null;
    }
    inProgress.add(entity.id);
    const parentRect = resolve(parent);
    inProgress.delete(entity.id);
    if (!parentRect) {
      resolved.set(entity.id, null);
      return null;
    }
    return give(entity, panelPlaced.get(entity.id) ?? anchoredRect(anchor, parentRect));
  };

  for (const entity of entities) resolve(entity);
  return rects;
}
