// What the scene view draws over the scene, as plain shapes in world units with
// widths in screen pixels: the grid, frames of the cameras, the selection, the
// active tool's gizmo and the guides of the selected entities' components.
import type {
  Camera2DComponent,
  Collider2DComponent,
  EntityData,
  Light2DComponent,
  ParticleEmitterComponent,
  SceneData,
  TilemapComponent,
  Vector2,
} from '../../shared/types';
import type { RenderObject } from '../../renderer/renderObject';
import { isCollider2DComponent } from '../../engine/components';
import { enabledComponent } from '../../renderer/sceneQueries';
import { resolveWorldTransform, resolveWorldTransforms, rotateVector, type WorldTransform } from '../../shared/utils/transforms';
import { colliderPointToWorld } from './colliderHandles';
import { GIZMO, lightSourcePoint, moveArrowEnds, rotateRingRadius, scaleHandlePoints, type SceneTool } from './gizmoHandles';
import { buildGizmoTarget, editedCollider } from './gizmoTarget';
import { entityWorldBounds, type Bounds } from './renderObjectGeometry';

export type OverlayShape =
  | { kind: 'line'; from: Vector2; to: Vector2; color: string; width: number; alpha: number }
  | { kind: 'polygon'; points: Vector2[]; closed: boolean; color: string; width: number; alpha: number; dashed?: boolean; fill?: { color: string; alpha: number } }
  | { kind: 'circle'; centre: Vector2; radius: number; color: string; width: number; alpha: number }
  /** A square or dot of a fixed size on screen (handles, arrowheads' tips, markers). */
  | { kind: 'marker'; at: Vector2; size: number; shape: 'square' | 'dot'; color: string };

export const OVERLAY_COLORS = {
  gridAxis: '#769181',
  gridLine: '#334039',
  selection: '#b7f18f',
  moveX: '#e4776f',
  moveY: '#8ecb75',
  rotate: '#e5ad66',
  camera: '#86afc2',
  solidCollider: '#e5ad66',
  triggerCollider: '#86afc2',
  particle: '#d08fe0',
  light: '#ffe08a',
  tileCells: '#769181',
  tileCollision: '#e5ad66',
} as const;

export const GRID_STEP = 32;

export interface OverlayInput {
  scene: SceneData;
  objects: ReadonlyMap<string, RenderObject>;
  zoom: number;
  /** The world rectangle on screen, for the grid. */
  visible: Bounds;
  selectedIds: readonly string[];
  tool: SceneTool;
  gridVisible: boolean;
  activeColliderId: string | null;
}

/** Grid lines every 32 world pixels over the visible rectangle; the axes and every 4th line stand out. */
export function gridShapes(visible: Bounds): OverlayShape[] {
  const shapes: OverlayShape[] = [];
  const line = (index: number, from: Vector2, to: Vector2) => {
    const axis = index === 0;
    shapes.push({
      kind: 'line',
      from,
      to,
      color: axis ? OVERLAY_COLORS.gridAxis : OVERLAY_COLORS.gridLine,
      width: axis ? 1.2 : 0.7,
      alpha: axis || index % 4 === 0 ? 0.42 : 0.22,
    });
  };
  // A very wide view would draw thousands of lines no one can tell apart; the zoom floor keeps it near 200.
  for (let i = Math.ceil(visible.left / GRID_STEP); i * GRID_STEP <= visible.right; i += 1) line(i, { x: i * GRID_STEP, y: visible.top }, { x: i * GRID_STEP, y: visible.bottom });
  for (let j = Math.ceil(visible.top / GRID_STEP); j * GRID_STEP <= visible.bottom; j += 1) line(j, { x: visible.left, y: j * GRID_STEP }, { x: visible.right, y: j * GRID_STEP });
  return shapes;
}

function rectangle(bounds: Bounds): Vector2[] {
  return [
    { x: bounds.left, y: bounds.top },
    { x: bounds.right, y: bounds.top },
    { x: bounds.right, y: bounds.bottom },
    { x: bounds.left, y: bounds.bottom },
  ];
}

function cameraShapes(scene: SceneData): OverlayShape[] {
  const shapes: OverlayShape[] = [];
  const transforms = resolveWorldTransforms(scene);
  for (const entity of scene.entities) {
    if (!entity.enabled) continue;
    const camera: Camera2DComponent | undefined = enabledComponent(entity, 'Camera2D');
    const world = transforms.get(entity.id);
    if (!camera || !world) continue;
    const zoom = Math.max(0.01, camera.zoom);
    const halfWidth = camera.viewport.x / zoom / 2;
    const halfHeight = camera.viewport.y / zoom / 2;
    const c = world.position;
    shapes.push({ kind: 'polygon', points: rectangle({ left: c.x - halfWidth, top: c.y - halfHeight, right: c.x + halfWidth, bottom: c.y + halfHeight }), closed: true, color: OVERLAY_COLORS.camera, width: 1, alpha: 0.65 });
  }
  return shapes;
}

function selectionShapes(input: OverlayInput): OverlayShape[] {
  const shapes: OverlayShape[] = [];
  const grow = 4 / input.zoom;
  for (const id of input.selectedIds) {
    const bounds = entityWorldBounds(input.objects.values(), id);
    if (!bounds) continue;
    const frame = { left: bounds.left - grow, top: bounds.top - grow, right: bounds.right + grow, bottom: bounds.bottom + grow };
    const corners = rectangle(frame);
    shapes.push({ kind: 'polygon', points: corners, closed: true, color: OVERLAY_COLORS.selection, width: 1.5, alpha: 1 });
    for (const corner of corners) shapes.push({ kind: 'marker', at: corner, size: 7, shape: 'square', color: OVERLAY_COLORS.selection });
  }
  return shapes;
}

function arrow(from: Vector2, to: Vector2, zoom: number, color: string): OverlayShape[] {
  const length = Math.hypot(to.x - from.x, to.y - from.y) || 1;
  const ux = (to.x - from.x) / length;
  const uy = (to.y - from.y) / length;
  const head = GIZMO.arrowHead / zoom;
  const back = { x: to.x - ux * head, y: to.y - uy * head };
  const side = { x: -uy * (head / 2), y: ux * (head / 2) };
  return [
    { kind: 'line', from, to: back, color, width: 2, alpha: 1 },
    { kind: 'polygon', points: [to, { x: back.x + side.x, y: back.y + side.y }, { x: back.x - side.x, y: back.y - side.y }], closed: true, color, width: 1, alpha: 1, fill: { color, alpha: 1 } },
  ];
}

function circlePoints(centre: Vector2, radius: number, count = 32): Vector2[] {
  const points: Vector2[] = [];
  for (let index = 0; index < count; index += 1) {
    const angle = (index / count) * Math.PI * 2;
    points.push({ x: centre.x + Math.cos(angle) * radius, y: centre.y + Math.sin(angle) * radius });
  }
  return points;
}

/** A capsule's outline in its own frame: two half circles joined along its long side. */
function capsulePoints(size: Vector2, direction: 'vertical' | 'horizontal'): Vector2[] {
  const vertical = direction === 'vertical';
  const radius = (vertical ? size.x : size.y) / 2;
  const half = Math.max(0, (vertical ? size.y : size.x) / 2 - radius);
  const points: Vector2[] = [];
  for (let index = 0; index <= 16; index += 1) {
    const angle = Math.PI + (index / 16) * Math.PI;
    points.push(vertical ? { x: Math.cos(angle) * radius, y: -half + Math.sin(angle) * radius } : { x: half + Math.sin(angle) * -radius, y: Math.cos(angle) * -radius });
  }
  for (let index = 0; index <= 16; index += 1) {
    const angle = (index / 16) * Math.PI;
    points.push(vertical ? { x: Math.cos(angle) * radius, y: half + Math.sin(angle) * radius } : { x: -half - Math.sin(angle) * radius, y: Math.cos(angle) * radius });
  }
  return points;
}

/** Local outlines of a collider (before offset), one per closed or open shape. */
export function colliderOutlines(collider: Collider2DComponent): Array<{ points: Vector2[]; closed: boolean }> {
  switch (collider.type) {
    case 'BoxCollider2D':
      return [{ points: rectangle({ left: -collider.size.x / 2, top: -collider.size.y / 2, right: collider.size.x / 2, bottom: collider.size.y / 2 }), closed: true }];
    case 'CircleCollider2D':
      return [{ points: circlePoints({ x: 0, y: 0 }, collider.radius), closed: true }];
    case 'CapsuleCollider2D':
      return [{ points: capsulePoints(collider.size, collider.direction), closed: true }];
    case 'PolygonCollider2D':
      return [{ points: collider.points.map((p) => ({ ...p })), closed: true }];
    case 'EdgeCollider2D':
      return [{ points: collider.points.map((p) => ({ ...p })), closed: false }];
    case 'CompositeCollider2D':
      return collider.shapes
        .filter((shape) => shape.enabled)
        .map((shape) => {
          const local =
            shape.type === 'box'
              ? rectangle({ left: -shape.size.x / 2, top: -shape.size.y / 2, right: shape.size.x / 2, bottom: shape.size.y / 2 })
              : shape.type === 'circle'
                ? circlePoints({ x: 0, y: 0 }, shape.radius)
                : shape.type === 'capsule'
                  ? capsulePoints(shape.size, shape.direction)
                  : shape.points.map((p) => ({ ...p }));
          return { points: local.map((p) => {
            const turned = rotateVector(p.x, p.y, shape.rotation);
            return { x: turned.x + shape.offset.x, y: turned.y + shape.offset.y };
          }), closed: true };
        });
    case 'TilemapCollider2D':
      return [];
    default: {
      const unknown: never = collider;
      return unknown;
    }
  }
}

function colliderShapes(entity: EntityData, world: WorldTransform): OverlayShape[] {
  const shapes: OverlayShape[] = [];
  for (const component of entity.components) {
    if (!isCollider2DComponent(component) || !component.enabled) continue;
    const color = component.isTrigger ? OVERLAY_COLORS.triggerCollider : OVERLAY_COLORS.solidCollider;
    for (const outline of colliderOutlines(component)) {
      const points = outline.points.map((point) => colliderPointToWorld(component, world, point));
      shapes.push({ kind: 'polygon', points, closed: outline.closed, color, width: 1.4, alpha: 0.95, dashed: component.isTrigger });
    }
    if (component.oneWay && !component.isTrigger) {
      const length = Math.hypot(component.oneWayDirection.x, component.oneWayDirection.y) || 1;
      const tip = { x: (component.oneWayDirection.x / length) * 24, y: (component.oneWayDirection.y / length) * 24 };
      const from = colliderPointToWorld(component, world, { x: 0, y: 0 });
      const to = colliderPointToWorld(component, world, tip);
      shapes.push({ kind: 'line', from, to, color: OVERLAY_COLORS.selection, width: 2, alpha: 1 }, { kind: 'marker', at: to, size: 3, shape: 'dot', color: OVERLAY_COLORS.selection });
    }
  }
  return shapes;
}

function lightShapes(light: Light2DComponent, world: WorldTransform): OverlayShape[] {
  const c = world.position;
  const outline = (scale: number): Vector2[] =>
    light.shape === 'box'
      ? rectangle({ left: (-light.size.x / 2) * scale, top: (-light.size.y / 2) * scale, right: (light.size.x / 2) * scale, bottom: (light.size.y / 2) * scale }).map((p) => {
          const turned = rotateVector(p.x, p.y, world.rotation);
          return { x: c.x + turned.x, y: c.y + turned.y };
        })
      : circlePoints(c, light.radius * scale);
  const shapes: OverlayShape[] = [{ kind: 'polygon', points: outline(1), closed: true, color: OVERLAY_COLORS.light, width: 1.2, alpha: 0.75 }];
  if (light.falloff > 0) shapes.push({ kind: 'polygon', points: outline(1 - light.falloff), closed: true, color: OVERLAY_COLORS.light, width: 0.72, alpha: 0.35 });
  if (light.source.x !== 0 || light.source.y !== 0) {
    const halfX = light.shape === 'box' ? light.size.x / 2 : light.radius;
    const halfY = light.shape === 'box' ? light.size.y / 2 : light.radius;
    const offset = rotateVector(light.source.x * halfX, light.source.y * halfY, world.rotation);
    const at = { x: c.x + offset.x, y: c.y + offset.y };
    shapes.push({ kind: 'line', from: c, to: at, color: OVERLAY_COLORS.light, width: 1.2, alpha: 0.75 }, { kind: 'marker', at, size: 4, shape: 'dot', color: OVERLAY_COLORS.light });
  }
  return shapes;
}

function particleShapes(emitter: ParticleEmitterComponent, world: WorldTransform): OverlayShape[] {
  const c = world.position;
  const shapes: OverlayShape[] = [];
  if (emitter.shape === 'circle') shapes.push({ kind: 'polygon', points: circlePoints(c, emitter.shapeRadius), closed: true, color: OVERLAY_COLORS.particle, width: 1.2, alpha: 0.7 });
  else if (emitter.shape === 'box')
    shapes.push({ kind: 'polygon', points: rectangle({ left: c.x - emitter.shapeSize.x / 2, top: c.y - emitter.shapeSize.y / 2, right: c.x + emitter.shapeSize.x / 2, bottom: c.y + emitter.shapeSize.y / 2 }), closed: true, color: OVERLAY_COLORS.particle, width: 1.2, alpha: 0.7 });
  else shapes.push({ kind: 'marker', at: c, size: 4, shape: 'dot', color: OVERLAY_COLORS.particle });
  const radians = (emitter.direction * Math.PI) / 180;
  shapes.push({ kind: 'line', from: c, to: { x: c.x + Math.cos(radians) * 40, y: c.y + Math.sin(radians) * 40 }, color: OVERLAY_COLORS.particle, width: 1.2, alpha: 1 });
  return shapes;
}

function tilemapShapes(tilemap: TilemapComponent, world: WorldTransform): OverlayShape[] {
  const shapes: OverlayShape[] = [];
  const toWorld = (x: number, y: number) => {
    const turned = rotateVector(x * world.scale.x, y * world.scale.y, world.rotation);
    return { x: world.position.x + turned.x, y: world.position.y + turned.y };
  };
  const width = tilemap.columns * tilemap.tileSize.x;
  const height = tilemap.rows * tilemap.tileSize.y;
  // Cell lines only while cells are big enough to tell apart; a 500 × 500 map would draw a thousand lines.
  if (tilemap.columns + tilemap.rows <= 400) {
    for (let column = 0; column <= tilemap.columns; column += 1) shapes.push({ kind: 'line', from: toWorld(column * tilemap.tileSize.x, 0), to: toWorld(column * tilemap.tileSize.x, height), color: OVERLAY_COLORS.tileCells, width: 0.7, alpha: 0.38 });
    for (let row = 0; row <= tilemap.rows; row += 1) shapes.push({ kind: 'line', from: toWorld(0, row * tilemap.tileSize.y), to: toWorld(width, row * tilemap.tileSize.y), color: OVERLAY_COLORS.tileCells, width: 0.7, alpha: 0.38 });
  }
  const collision = tilemap.layers.find((layer) => layer.enabled && layer.collision);
  if (collision) {
    for (let index = 0; index < collision.tiles.length; index += 1) {
      if ((collision.tiles[index] ?? -1) < 0) continue;
      const column = index % tilemap.columns;
      const row = Math.floor(index / tilemap.columns);
      const left = column * tilemap.tileSize.x + 2;
      const top = row * tilemap.tileSize.y + 2;
      const right = (column + 1) * tilemap.tileSize.x - 2;
      const bottom = (row + 1) * tilemap.tileSize.y - 2;
      shapes.push({ kind: 'polygon', points: [toWorld(left, top), toWorld(right, top), toWorld(right, bottom), toWorld(left, bottom)], closed: true, color: OVERLAY_COLORS.tileCollision, width: 0, alpha: 0, fill: { color: OVERLAY_COLORS.tileCollision, alpha: 0.2 } });
    }
  }
  return shapes;
}

function gizmoShapes(input: OverlayInput, entity: EntityData): OverlayShape[] {
  const built = buildGizmoTarget(input.scene, entity, input.objects.values(), input.activeColliderId);
  if (!built || input.tool === 'select') return [];
  const { target } = built;
  const zoom = input.zoom;
  switch (input.tool) {
    case 'move': {
      const ends = moveArrowEnds(target, zoom);
      const shapes = [...arrow(target.centre, ends.x, zoom, OVERLAY_COLORS.moveX), ...arrow(target.centre, ends.y, zoom, OVERLAY_COLORS.moveY)];
      const source = lightSourcePoint(target);
      if (source) shapes.push({ kind: 'marker', at: source, size: 9, shape: 'dot', color: OVERLAY_COLORS.light });
      return shapes;
    }
    case 'rotate': {
      const radius = rotateRingRadius(target, zoom);
      return [
        { kind: 'circle', centre: target.centre, radius, color: OVERLAY_COLORS.rotate, width: 2, alpha: 0.95 },
        { kind: 'marker', at: { x: target.centre.x + radius, y: target.centre.y }, size: 5, shape: 'dot', color: OVERLAY_COLORS.rotate },
      ];
    }
    case 'scale': {
      const handles = scaleHandlePoints(target);
      return [
        { kind: 'marker', at: handles['scale-x'], size: GIZMO.scaleHandle, shape: 'square', color: OVERLAY_COLORS.moveX },
        { kind: 'marker', at: handles['scale-y'], size: GIZMO.scaleHandle, shape: 'square', color: OVERLAY_COLORS.moveY },
        { kind: 'marker', at: handles['scale-xy'], size: GIZMO.scaleHandle, shape: 'square', color: OVERLAY_COLORS.selection },
      ];
    }
    case 'collider': {
      const collider = editedCollider(entity, input.activeColliderId);
      const color = collider?.isTrigger ? OVERLAY_COLORS.triggerCollider : OVERLAY_COLORS.solidCollider;
      return target.colliderHandles.map(({ world }) => ({ kind: 'marker', at: world, size: 7, shape: 'square', color }));
    }
    default: {
      const unknown: never = input.tool;
      return unknown;
    }
  }
}

/** Everything the overlay draws, in drawing order (grid apart: it goes behind the scene). */
export function overlayShapes(input: OverlayInput): OverlayShape[] {
  const shapes: OverlayShape[] = [...cameraShapes(input.scene)];
  const selected = input.selectedIds
    .map((id) => input.scene.entities.find((entity) => entity.id === id))
    .filter((entity): entity is EntityData => entity !== undefined);
  for (const entity of selected) {
    const world = resolveWorldTransform(entity, input.scene);
    if (!world) continue;
    const tilemap = enabledComponent(entity, 'Tilemap');
    if (tilemap) shapes.push(...tilemapShapes(tilemap, world));
    shapes.push(...colliderShapes(entity, world));
    const light = enabledComponent(entity, 'Light2D');
    if (light) shapes.push(...lightShapes(light, world));
    const emitter = enabledComponent(entity, 'ParticleEmitter');
    if (emitter) shapes.push(...particleShapes(emitter, world));
  }
  shapes.push(...selectionShapes(input));
  if (selected.length === 1) shapes.push(...gizmoShapes(input, selected[0]));
  return shapes;
}
