// The engine parts of one collider component. Parts are built in the entity's unrotated frame
// (world position plus scaled offsets); the finished body is then turned about the entity's
// position, so a body's angle always equals its entity's world rotation.
import Matter from 'matter-js';
import * as decomp from 'poly-decomp';
import type {
  CapsuleDirection,
  Collider2DComponent,
  CompositeColliderShape2D,
  TilemapComponent,
  Vector2,
} from '../shared/types';
import { rotateVector } from '../shared/utils/transforms';
import { triangulatePolygon } from './earClipping';
import { mergeTilemapCollisionRectangles } from './tilemapCollider';

export interface PartOptions {
  isSensor: boolean;
  friction: number;
  restitution: number;
  density: number;
  label: string;
}

/** Where the collider sits: its centre (unrotated frame) and the absolute world scale. */
export interface ColliderFrame {
  center: Vector2;
  scale: Vector2;
}

const MIN_SEGMENT = 0.001;

/** Sizes below one pixel are raised to one. */
function atLeastOne(value: number): number {
  return Number.isFinite(value) ? Math.max(1, value) : 1;
}

function finite(value: unknown, fallback = 0): number {
  return typeof value === 'number' && Number.isFinite(value) ? value : fallback;
}

// The engine's own rectangle factory parses an SVG path per body; with the corners given
// directly a rebuild of a large scene spends its time on the bodies, not on text.
function rectangle(center: Vector2, width: number, height: number, options: PartOptions, angle = 0): Matter.Body {
  const vertices = [
    { x: 0, y: 0 },
    { x: width, y: 0 },
    { x: width, y: height },
    { x: 0, y: height },
  ];
  return Matter.Body.create({ ...options, angle, position: { x: center.x, y: center.y }, vertices });
}

function circle(center: Vector2, radius: number, options: PartOptions): Matter.Body {
  return Matter.Bodies.circle(center.x, center.y, radius, { ...options });
}

/** Capsule parts: a straight middle and two end circles, or one circle when there is no middle. */
export function capsuleParts(
  center: Vector2,
  width: number,
  height: number,
  direction: CapsuleDirection,
  angleDegrees: number,
  options: PartOptions,
): Matter.Body[] {
  const thickness = Math.min(width, height);
  const radius = thickness / 2;
  const straight = Math.max(0, (direction === 'vertical' ? height : width) - thickness);
  if (straight <= MIN_SEGMENT) return [circle(center, radius, options)];
  const radians = (angleDegrees * Math.PI) / 180;
  const middle =
    direction === 'vertical'
      ? rectangle(center, thickness, straight, options, radians)
      : rectangle(center, straight, thickness, options, radians);
  const along = rotateVector(direction === 'vertical' ? 0 : straight / 2, direction === 'vertical' ? straight / 2 : 0, angleDegrees);
  return [
    middle,
    circle({ x: center.x + along.x, y: center.y + along.y }, radius, options),
    circle({ x: center.x - along.x, y: center.y - along.y }, radius, options),
  ];
}

function average(points: readonly Vector2[]): Vector2 {
  let x = 0;
  let y = 0;
  for (const point of points) {
    x += point.x;
    y += point.y;
  }
  return { x: x / points.length, y: y / points.length };
}

function convexBody(points: readonly Vector2[], options: PartOptions): Matter.Body | undefined {
  const vertices = points.map((point) => ({ x: point.x, y: point.y }));
  if (Math.abs(Matter.Vertices.area(vertices, true)) < 1e-9) return undefined;
  // The engine centres a body on its area centroid; for a triangle that is the vertex average.
  const position = points.length === 3 ? average(points) : Matter.Vertices.centre(vertices);
  return Matter.Body.create({ ...options, position, vertices });
}

// An outline that ear clipping could not cut at all (it crosses itself or is degenerate) is split
// into convex pieces instead of being handed to the engine as one concave piece, which its
// separating-axis test would treat as its convex hull.
function decomposedPieces(points: readonly Vector2[]): Vector2[][] {
  const polygon: [number, number][] = points.map((point) => [point.x, point.y]);
  decomp.makeCCW(polygon);
  const pieces = decomp.quickDecomp(polygon);
  if (pieces.length === 0) return [[...points]];
  return pieces.map((piece) => piece.map(([x, y]) => ({ x, y })));
}

/** Convex bodies for a polygon given in world points (unrotated frame). */
export function polygonParts(points: readonly Vector2[], options: PartOptions): Matter.Body[] {
  const triangles = triangulatePolygon(points);
  const pieces = triangles.length === 1 && triangles[0].length > 3 ? decomposedPieces(triangles[0]) : triangles;
  const bodies: Matter.Body[] = [];
  for (const piece of pieces) {
    const body = piece.length >= 3 ? convexBody(piece, options) : undefined;
    if (body) bodies.push(body);
  }
  return bodies;
}

function scaledPoint(point: Vector2, frame: ColliderFrame): Vector2 {
  return { x: frame.center.x + finite(point.x) * frame.scale.x, y: frame.center.y + finite(point.y) * frame.scale.y };
}

function compositeShapeParts(shape: CompositeColliderShape2D, frame: ColliderFrame, options: PartOptions): Matter.Body[] {
  const rotation = finite(shape.rotation);
  const radians = (rotation * Math.PI) / 180;
  const center = scaledPoint(shape.offset ?? { x: 0, y: 0 }, frame);
  const { x: sx, y: sy } = frame.scale;
  switch (shape.type) {
    case 'box':
      return [rectangle(center, atLeastOne(finite(shape.size?.x) * sx), atLeastOne(finite(shape.size?.y) * sy), options, radians)];
    case 'circle':
      return [circle(center, atLeastOne(finite(shape.radius) * Math.max(sx, sy)), options)];
    case 'capsule':
      return capsuleParts(
        center,
        atLeastOne(finite(shape.size?.x) * sx),
        atLeastOne(finite(shape.size?.y) * sy),
        shape.direction,
        rotation,
        options,
      );
    case 'polygon': {
      const offset = shape.offset ?? { x: 0, y: 0 };
      const points = (shape.points ?? []).map((point) => {
        const turned = rotateVector(finite(point.x), finite(point.y), rotation);
        return scaledPoint({ x: turned.x + finite(offset.x), y: turned.y + finite(offset.y) }, frame);
      });
      return polygonParts(points, options);
    }
    default: {
      const unknownShape: never = shape;
      return unknownShape;
    }
  }
}

function edgeParts(points: readonly Vector2[], edgeRadius: number, frame: ColliderFrame, options: PartOptions): Matter.Body[] {
  const world = points.map((point) => scaledPoint(point, frame));
  const thickness = atLeastOne(2 * finite(edgeRadius));
  const parts: Matter.Body[] = [];
  for (let i = 0; i + 1 < world.length; i += 1) {
    const a = world[i];
    const b = world[i + 1];
    const length = Math.hypot(b.x - a.x, b.y - a.y);
    if (length < MIN_SEGMENT) continue;
    const middle = { x: (a.x + b.x) / 2, y: (a.y + b.y) / 2 };
    parts.push(rectangle(middle, length, thickness, options, Math.atan2(b.y - a.y, b.x - a.x)));
  }
  return parts;
}

function tilemapParts(tilemap: TilemapComponent | undefined, collider: Collider2DComponent & { type: 'TilemapCollider2D' }, frame: ColliderFrame, options: PartOptions): Matter.Body[] {
  if (!tilemap || !tilemap.enabled) return [];
  const tileWidth = finite(tilemap.tileSize?.x);
  const tileHeight = finite(tilemap.tileSize?.y);
  return mergeTilemapCollisionRectangles(tilemap, collider).map((block) =>
    rectangle(
      scaledPoint({ x: (block.column + block.columns / 2) * tileWidth, y: (block.row + block.rows / 2) * tileHeight }, frame),
      atLeastOne(block.columns * tileWidth * frame.scale.x),
      atLeastOne(block.rows * tileHeight * frame.scale.y),
      options,
    ),
  );
}

/** The parts of one collider; a collider whose geometry yields nothing gives an empty list. */
export function colliderParts(
  collider: Collider2DComponent,
  frame: ColliderFrame,
  options: PartOptions,
  tilemap: TilemapComponent | undefined,
): Matter.Body[] {
  const { x: sx, y: sy } = frame.scale;
  switch (collider.type) {
    case 'BoxCollider2D':
      return [rectangle(frame.center, atLeastOne(finite(collider.size?.x) * sx), atLeastOne(finite(collider.size?.y) * sy), options)];
    case 'CircleCollider2D':
      return [circle(frame.center, atLeastOne(finite(collider.radius) * Math.max(sx, sy)), options)];
    case 'CapsuleCollider2D':
      return capsuleParts(
        frame.center,
        atLeastOne(finite(collider.size?.x) * sx),
        atLeastOne(finite(collider.size?.y) * sy),
        collider.direction,
        0,
        options,
      );
    case 'PolygonCollider2D':
      return polygonParts((collider.points ?? []).map((point) => scaledPoint(point, frame)), options);
    case 'EdgeCollider2D':
      return edgeParts(collider.points ?? [], collider.edgeRadius, frame, options);
    case 'CompositeCollider2D':
      return (collider.shapes ?? []).filter((shape) => shape.enabled).flatMap((shape) => compositeShapeParts(shape, frame, options));
    case 'TilemapCollider2D':
      return tilemapParts(tilemap, collider, frame, options);
    default: {
      const unknownCollider: never = collider;
      return unknownCollider;
    }
  }
}
