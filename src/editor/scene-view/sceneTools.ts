// The scene view's pointer tools as a small state machine. Idle waits for a
// press; a press either starts panning, or opens one history transaction and
// starts a drag (tile stroke, gizmo handle, entity move, UI anchor move); a
// release commits the transaction, a cancel (Escape, a lost pointer) puts the
// document back as it was at the press. One drag is always one undo step.
import type {
  AnchorComponent,
  Collider2DComponent,
  EntityData,
  Light2DComponent,
  ProjectData,
  SceneData,
  TransformComponent,
  Vector2,
} from '../../shared/types';
import type { RenderObject } from '../../renderer/renderObject';
import { cloneValue } from '../../shared/utils/clone';
import { getTransform, resolveWorldTransform, worldDragToLocalPosition } from '../../shared/utils/transforms';
import { enabledComponent } from '../../renderer/sceneQueries';
import { dragColliderHandle, worldDeltaToLocal } from './colliderHandles';
import { pickGizmo, type GizmoHandle, type SceneTool } from './gizmoHandles';
import { buildGizmoTarget, editedCollider, isLightOnly, scalingSize } from './gizmoTarget';
import { beginTileStroke, paintStrokeCell, type TileStroke } from './tileStroke';
import {
  angleFrom,
  lightFromScaleDrag,
  lightSourceFromPointer,
  restrictToAxis,
  rotationFromDrag,
  scaleFromDrag,
  unwrapAngle,
  type ScaleHandle,
} from './transformDrag';

/** The store state and actions the tools read and call. */
export interface SceneToolStore {
  project: ProjectData;
  selectedIds: string[];
  transformTool: SceneTool;
  tilemapTool: 'paint' | 'erase' | 'rectangle';
  selectedTile: number;
  tilemapEditing: boolean;
  activeColliderId: string | null;
  playMode: 'editing' | 'playing' | 'paused';
  selectEntity(id: string | null, additive?: boolean): void;
  moveEntity(id: string, position: Vector2): void;
  updateComponent(entityId: string, component: TransformComponent | Collider2DComponent | Light2DComponent | AnchorComponent): void;
  fillTileRect(entityId: string, startWorld: Vector2, endWorld: Vector2): void;
  beginHistoryTransaction(): void;
  endHistoryTransaction(): void;
  /** Ends the open transaction and restores the document it started from, recording nothing. */
  cancelHistoryTransaction(): void;
  /** Replaces the document inside the open transaction (the tile stroke's cell edits). */
  replaceProjectInTransaction(project: ProjectData): void;
}

/** What the tools need from the view: the store, the camera and the drawn objects. */
export interface SceneToolView {
  store(): SceneToolStore;
  screenToWorld(screen: Vector2): Vector2;
  zoom(): number;
  renderObjects(): ReadonlyMap<string, RenderObject>;
  pick(screen: Vector2, world: Vector2): string | null;
  panBy(screenDelta: Vector2): void;
}

export interface ToolPointer {
  screen: Vector2;
  button: number;
  alt: boolean;
  /** Command or Control. */
  additive: boolean;
}

type GizmoDrag = {
  mode: 'gizmo';
  entityId: string;
  startWorld: Vector2;
  handle: GizmoHandle;
  transform: TransformComponent;
  centre: Vector2;
  rotation: number;
  startAngle: number;
  lastAngle: number;
  size: { width: number; height: number };
  collider: Collider2DComponent | null;
  light: Light2DComponent | null;
  lightOnly: boolean;
};

export type ToolState =
  | { mode: 'idle' }
  | { mode: 'pan'; last: Vector2 }
  | { mode: 'tilemap'; entityId: string; startWorld: Vector2; rectangle: boolean; stroke: TileStroke | null }
  | GizmoDrag
  | { mode: 'entity'; startWorld: Vector2; starts: Array<{ id: string; world: Vector2 }>; clickSelect: string | null; moved: boolean }
  | { mode: 'ui-anchor'; startScreen: Vector2; starts: Array<{ id: string; offset: Vector2 }>; clickSelect: string | null; moved: boolean };

function activeScene(project: ProjectData): SceneData | undefined {
  return project.scenes.find((scene) => scene.id === project.activeSceneId);
}

function entityIn(scene: SceneData | undefined, id: string): EntityData | undefined {
  return scene?.entities.find((entity) => entity.id === id);
}

function isDescendantOf(scene: SceneData, entity: EntityData, ancestors: ReadonlySet<string>): boolean {
  let parentId = entity.parentId;
  const seen = new Set<string>();
  while (parentId && !seen.has(parentId)) {
    if (ancestors.has(parentId)) return true;
    seen.add(parentId);
    parentId = entityIn(scene, parentId)?.parentId ?? null;
  }
  return false;
}

export class SceneToolMachine {
  private current: ToolState = { mode: 'idle' };

  constructor(private readonly view: SceneToolView) {}

  get state(): ToolState {
    return this.current;
  }

  pointerDown(pointer: ToolPointer): void {
    const store = this.view.store();
    if (store.playMode !== 'editing' || this.current.mode !== 'idle') return;
    const world = this.view.screenToWorld(pointer.screen);
    const scene = activeScene(store.project);
    if (!scene) return;
    const single = store.selectedIds.length === 1 ? entityIn(scene, store.selectedIds[0]) : undefined;
    const handle = single ? this.gizmoAt(store, scene, single, world) : null;

    if (pointer.button === 0 && !pointer.alt && !handle && store.tilemapEditing && single && enabledComponent(single, 'Tilemap')) {
      store.beginHistoryTransaction();
      const rectangle = store.tilemapTool === 'rectangle';
      const stroke = rectangle ? null : beginTileStroke(store.project, single.id);
      this.current = { mode: 'tilemap', entityId: single.id, startWorld: world, rectangle, stroke };
      if (stroke) this.paint(stroke, world);
      return;
    }
    if (pointer.button === 1 || pointer.button === 2 || pointer.alt) {
      this.current = { mode: 'pan', last: pointer.screen };
      return;
    }
    if (pointer.button !== 0) return;
    if (single && handle) {
      this.startGizmo(store, scene, single, handle, world);
      return;
    }
    const wasSelected = new Set(store.selectedIds);
    const hit = this.view.pick(pointer.screen, world);
    // A press on an entity of a larger selection keeps the selection, so the whole of it can be
    // dragged; a release without a drag then selects that entity alone.
    const keepsSelection = hit !== null && !pointer.additive && wasSelected.has(hit) && wasSelected.size > 1;
    if (!keepsSelection) store.selectEntity(hit, pointer.additive);
    const clickSelect = keepsSelection ? hit : null;
    if (!hit || (store.transformTool !== 'move' && store.transformTool !== 'select')) return;
    const after = this.view.store();
    const hitEntity = entityIn(scene, hit);
    if (!hitEntity) return;
    const selected = new Set(after.selectedIds);
    const dragged = wasSelected.has(hit)
      ? after.selectedIds.map((id) => entityIn(scene, id)).filter((entity): entity is EntityData => !!entity && !isDescendantOf(scene, entity, selected))
      : [hitEntity];
    if (enabledComponent(hitEntity, 'Anchor')) {
      after.beginHistoryTransaction();
      const starts = dragged.flatMap((entity) => {
        const anchor = enabledComponent(entity, 'Anchor');
        return anchor ? [{ id: entity.id, offset: { ...anchor.offset } }] : [];
      });
      this.current = { mode: 'ui-anchor', startScreen: pointer.screen, starts, clickSelect, moved: false };
      return;
    }
    if (!getTransform(hitEntity)) return;
    after.beginHistoryTransaction();
    const starts = dragged.flatMap((entity) => {
      const placed = resolveWorldTransform(entity, scene);
      return placed ? [{ id: entity.id, world: { ...placed.position } }] : [];
    });
    this.current = { mode: 'entity', startWorld: world, starts, clickSelect, moved: false };
  }

  pointerMove(screen: Vector2): void {
    const state = this.current;
    if (state.mode === 'idle') return;
    const store = this.view.store();
    if (state.mode === 'pan') {
      this.view.panBy({ x: screen.x - state.last.x, y: screen.y - state.last.y });
      this.current = { mode: 'pan', last: screen };
      return;
    }
    if (store.playMode !== 'editing') return;
    const world = this.view.screenToWorld(screen);
    switch (state.mode) {
      case 'tilemap':
        if (state.stroke) this.paint(state.stroke, world);
        return;
      case 'gizmo':
        this.dragGizmo(store, state, world);
        return;
      case 'entity': {
        state.moved = true;
        const scene = activeScene(store.project);
        if (!scene) return;
        const delta = { x: world.x - state.startWorld.x, y: world.y - state.startWorld.y };
        for (const start of state.starts) {
          const entity = entityIn(activeScene(this.view.store().project), start.id);
          if (entity) store.moveEntity(start.id, worldDragToLocalPosition(entity, activeScene(this.view.store().project) ?? scene, start.world, delta));
        }
        return;
      }
      case 'ui-anchor': {
        state.moved = true;
        const delta = { x: screen.x - state.startScreen.x, y: screen.y - state.startScreen.y };
        for (const start of state.starts) {
          const entity = entityIn(activeScene(this.view.store().project), start.id);
          const anchor = entity ? enabledComponent(entity, 'Anchor') : undefined;
          if (anchor) store.updateComponent(start.id, { ...anchor, offset: { x: start.offset.x + delta.x, y: start.offset.y + delta.y } });
        }
        return;
      }
      default: {
        const unknown: never = state;
        return unknown;
      }
    }
  }

  pointerUp(screen: Vector2): void {
    const state = this.current;
    this.current = { mode: 'idle' };
    if (state.mode === 'idle' || state.mode === 'pan') return;
    const store = this.view.store();
    if (state.mode === 'tilemap' && state.rectangle) store.fillTileRect(state.entityId, state.startWorld, this.view.screenToWorld(screen));
    store.endHistoryTransaction();
    if ((state.mode === 'entity' || state.mode === 'ui-anchor') && state.clickSelect && !state.moved) store.selectEntity(state.clickSelect);
  }

  /** Abandons the drag: the document returns to what it was at the press and nothing is recorded. */
  cancel(): void {
    const state = this.current;
    this.current = { mode: 'idle' };
    if (state.mode === 'idle' || state.mode === 'pan') return;
    this.view.store().cancelHistoryTransaction();
  }

  private gizmoAt(store: SceneToolStore, scene: SceneData, entity: EntityData, world: Vector2): GizmoHandle | null {
    if (!getTransform(entity)) return null;
    const built = buildGizmoTarget(scene, entity, this.view.renderObjects().values(), store.activeColliderId);
    return pickGizmo({ tool: store.transformTool, selectionCount: store.selectedIds.length, zoom: this.view.zoom(), target: built?.target ?? null, point: world });
  }

  private startGizmo(store: SceneToolStore, scene: SceneData, entity: EntityData, handle: GizmoHandle, world: Vector2): void {
    const transform = getTransform(entity);
    const placed = resolveWorldTransform(entity, scene);
    if (!transform || !placed) return;
    store.beginHistoryTransaction();
    const collider = editedCollider(entity, store.activeColliderId);
    const light = enabledComponent(entity, 'Light2D') ?? null;
    const startAngle = angleFrom(placed.position, world);
    this.current = {
      mode: 'gizmo',
      entityId: entity.id,
      startWorld: world,
      handle,
      transform: cloneValue(transform),
      centre: { ...placed.position },
      rotation: placed.rotation,
      startAngle,
      lastAngle: startAngle,
      size: scalingSize(entity),
      collider: collider ? cloneValue(collider) : null,
      light: light ? cloneValue(light) : null,
      lightOnly: isLightOnly(entity),
    };
  }

  private dragGizmo(store: SceneToolStore, state: GizmoDrag, world: Vector2): void {
    const scene = activeScene(store.project);
    const entity = entityIn(scene, state.entityId);
    if (!scene || !entity) return;
    const delta = { x: world.x - state.startWorld.x, y: world.y - state.startWorld.y };
    const handle = state.handle;
    if (handle.startsWith('collider-')) {
      if (state.collider) store.updateComponent(entity.id, dragColliderHandle(state.collider, handle, worldDeltaToLocal(delta, state.transform)));
      return;
    }
    if (handle === 'light-source') {
      if (state.light) store.updateComponent(entity.id, { ...state.light, source: lightSourceFromPointer(state.light, state.centre, state.rotation, world) });
      return;
    }
    if (handle === 'move-x' || handle === 'move-y') {
      store.moveEntity(entity.id, worldDragToLocalPosition(entity, scene, state.centre, restrictToAxis(delta, handle)));
      return;
    }
    const transform = getTransform(entity);
    if (!transform) return;
    if (handle === 'rotate') {
      state.lastAngle = unwrapAngle(state.lastAngle, angleFrom(state.centre, world));
      store.updateComponent(entity.id, { ...transform, rotation: rotationFromDrag(state.transform.rotation, state.startAngle, state.lastAngle) });
      return;
    }
    const scaleHandle = handle as ScaleHandle;
    if (state.lightOnly && state.light) {
      store.updateComponent(entity.id, lightFromScaleDrag(state.light, scaleHandle, delta));
      return;
    }
    store.updateComponent(entity.id, { ...transform, scale: scaleFromDrag(state.transform.scale, scaleHandle, delta, state.size) });
  }

  private paint(stroke: TileStroke, world: Vector2): void {
    const store = this.view.store();
    const next = paintStrokeCell(stroke, store.project, world, store.tilemapTool === 'erase' ? 'erase' : 'paint', store.selectedTile);
    if (next !== store.project) store.replaceProjectInTransaction(next);
  }
}
