// Collider factories. Every collider carries its own id so an entity can hold several of one type.
import type {
  BoxCollider2DComponent,
  CapsuleCollider2DComponent,
  CapsuleDirection,
  CircleCollider2DComponent,
  Collider2DComponent,
  Collider2DType,
  CompositeBoxShape2D,
  CompositeCapsuleShape2D,
  CompositeCircleShape2D,
  CompositeCollider2DComponent,
  CompositeColliderShape2D,
  CompositePolygonShape2D,
  EdgeCollider2DComponent,
  EngineComponent,
  PolygonCollider2DComponent,
  TilemapCollider2DComponent,
  Vector2,
} from '../../shared/types';
import { COLLIDER_2D_TYPES } from '../../shared/types';
import { cloneValue, createId } from '../../shared/utils';
import { copyPoints, vec } from './factories';

const COLLIDER_TYPE_SET: ReadonlySet<string> = new Set(COLLIDER_2D_TYPES);

const CHARACTER_D = 68;

export function isCollider2DType(type: unknown): type is Collider2DType {
  // Every collider type ends with "2D": the last character turns most other types away before the
  // set lookup (this runs for every component on every scripted transform write).
  return typeof type === 'string' && type.charCodeAt(type.length - 1) === CHARACTER_D && COLLIDER_TYPE_SET.has(type);
}

export function isCollider2DComponent(component: EngineComponent | { type?: unknown }): component is Collider2DComponent {
  return isCollider2DType(component.type);
}

/** "vertical" when the size is at least as tall as it is wide. */
export function capsuleDirectionForSize(size: Vector2): CapsuleDirection {
  return size.y >= size.x ? 'vertical' : 'horizontal';
}

export function defaultPolygonPoints(): Vector2[] {
  return [vec(-32, -32), vec(32, -32), vec(32, 32), vec(-32, 32)];
}

function colliderBase<T extends Collider2DType>(type: T, name: string) {
  return {
    type,
    enabled: true,
    id: createId('collider'),
    name,
    offset: vec(0, 0),
    isTrigger: false,
    materialId: null,
    oneWay: false,
    oneWayDirection: vec(0, -1),
    oneWayTolerance: 4,
  };
}

export function createBoxCollider2D(size: Vector2 = vec(64, 64)): BoxCollider2DComponent {
  return { ...colliderBase('BoxCollider2D', 'Box Collider'), size: vec(size.x, size.y) };
}

export function createCircleCollider2D(radius = 32): CircleCollider2DComponent {
  return { ...colliderBase('CircleCollider2D', 'Circle Collider'), radius };
}

export function createCapsuleCollider2D(size: Vector2 = vec(48, 96)): CapsuleCollider2DComponent {
  return {
    ...colliderBase('CapsuleCollider2D', 'Capsule Collider'),
    size: vec(size.x, size.y),
    direction: capsuleDirectionForSize(size),
  };
}

export function createPolygonCollider2D(points: readonly Vector2[] = defaultPolygonPoints()): PolygonCollider2DComponent {
  return { ...colliderBase('PolygonCollider2D', 'Polygon Collider'), points: copyPoints(points) };
}

export function createEdgeCollider2D(points: readonly Vector2[] = [vec(-48, 0), vec(48, 0)]): EdgeCollider2DComponent {
  return { ...colliderBase('EdgeCollider2D', 'Edge Collider'), points: copyPoints(points), edgeRadius: 1 };
}

function shapeBase<T extends CompositeColliderShape2D['type']>(type: T, name: string) {
  return { type, id: createId('shape'), name, enabled: true, offset: vec(0, 0), rotation: 0 };
}

export function createCompositeBoxShape(size: Vector2 = vec(64, 64)): CompositeBoxShape2D {
  return { ...shapeBase('box', 'Box'), size: vec(size.x, size.y) };
}

export function createCompositeCircleShape(radius = 32): CompositeCircleShape2D {
  return { ...shapeBase('circle', 'Circle'), radius };
}

export function createCompositeCapsuleShape(size: Vector2 = vec(48, 96)): CompositeCapsuleShape2D {
  return { ...shapeBase('capsule', 'Capsule'), size: vec(size.x, size.y), direction: capsuleDirectionForSize(size) };
}

export function createCompositePolygonShape(points: readonly Vector2[] = defaultPolygonPoints()): CompositePolygonShape2D {
  return { ...shapeBase('polygon', 'Polygon'), points: copyPoints(points) };
}

export function createCompositeCollider2D(
  shapes: readonly CompositeColliderShape2D[] = [createCompositeBoxShape()],
): CompositeCollider2DComponent {
  return { ...colliderBase('CompositeCollider2D', 'Composite Collider'), shapes: cloneValue(shapes as CompositeColliderShape2D[]) };
}

export function createTilemapCollider2D(collisionLayerIds: readonly string[] = []): TilemapCollider2DComponent {
  return {
    ...colliderBase('TilemapCollider2D', 'Tilemap Collider'),
    collisionLayerIds: [...collisionLayerIds],
    mergeAdjacent: true,
  };
}
