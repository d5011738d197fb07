// One entity's body from its Rigidbody2D and collider components.
import Matter from 'matter-js';
import type {
  AssetData,
  Collider2DComponent,
  EntityData,
  PhysicsMaterial2D,
  ProjectSettings,
  Rigidbody2DComponent,
  RigidbodyType,
  SceneData,
  TilemapComponent,
  Vector2,
} from '../shared/types';
import { isCollider2DComponent } from '../engine/components/colliders';
import { resolveWorldTransform, rotateVector } from '../shared/utils/transforms';
import type { CollisionFilter } from './collisionFilter';
import { colliderParts, type PartOptions } from './colliderParts';
import { rotateBodyAbout } from './matterBody';

export interface PartOwner {
  entityId: string;
  colliderId: string;
  collider: Collider2DComponent;
  // Whether the entity takes contact events, once asked.
  receives?: boolean;
}

export interface BodyRecord {
  body: Matter.Body;
  // The engine bodies added to the world: the body itself, or for a static body of several parts
  // each part on its own (nothing moves them, and the engine's broad phase then sees each part's
  // own bounds instead of one box around a whole tilemap).
  bodies: Matter.Body[];
  entityId: string;
  // The body's position minus the entity's world position, in the body's own frame (turned back
  // by the body's angle), so that it can be turned by whatever angle the body has later.
  originOffset: Vector2;
  bodyType: RigidbodyType;
  gravityScale: number;
}

export interface BuiltBody {
  record: BodyRecord;
  // Every engine body that can appear in a contact or query result, with its owner.
  owners: Array<[Matter.Body, PartOwner]>;
}

export interface BodyBuildContext {
  settings: Pick<ProjectSettings, 'layers' | 'collisionMatrix'>;
  materials: ReadonlyMap<string, PhysicsMaterial2D>;
  filterFor(layer: string): CollisionFilter;
}

const DEFAULT_FRICTION = 0.1;
const DEFAULT_DENSITY = 0.001;

export function physicsMaterialsById(assets: readonly AssetData[] | undefined): Map<string, PhysicsMaterial2D> {
  const materials = new Map<string, PhysicsMaterial2D>();
  for (const asset of assets ?? []) {
    if (asset.type === 'physics-material' && asset.physicsMaterial) materials.set(asset.id, asset.physicsMaterial);
  }
  return materials;
}

function finiteOr(value: unknown, fallback: number): number {
  return typeof value === 'number' && Number.isFinite(value) ? value : fallback;
}

interface EntityPhysicsComponents {
  rigidbody: Rigidbody2DComponent | undefined;
  colliders: Collider2DComponent[];
  tilemap: TilemapComponent | undefined;
  rigidbodyDisabled: boolean;
}

function physicsComponents(entity: EntityData): EntityPhysicsComponents {
  let rigidbody: Rigidbody2DComponent | undefined;
  let tilemap: TilemapComponent | undefined;
  let rigidbodyDisabled = false;
  const colliders: Collider2DComponent[] = [];
  for (const component of entity.components) {
    if (component.type === 'Rigidbody2D') {
      if (!component.enabled) rigidbodyDisabled = true;
      else if (!rigidbody) rigidbody = component as Rigidbody2DComponent;
    } else if (component.type === 'Tilemap') {
      if (!tilemap) tilemap = component as TilemapComponent;
    } else if (component.enabled && isCollider2DComponent(component)) {
      colliders.push(component);
    }
  }
  return { rigidbody, colliders, tilemap, rigidbodyDisabled };
}

function bodyTypeOf(rigidbody: Rigidbody2DComponent | undefined): RigidbodyType {
  const type = rigidbody?.bodyType;
  return type === 'dynamic' || type === 'kinematic' ? type : 'static';
}

/** The entity's body, or nothing when it takes no part in physics or its colliders yield no geometry. */
export function buildEntityBody(entity: EntityData, scene: SceneData, context: BodyBuildContext): BuiltBody | undefined {
  if (!entity.enabled) return undefined;
  const { rigidbody, colliders, tilemap, rigidbodyDisabled } = physicsComponents(entity);
  if (rigidbodyDisabled || colliders.length === 0) return undefined;
  const world = resolveWorldTransform(entity, scene);
  if (!world || !world.enabled) return undefined;

  const bodyType = bodyTypeOf(rigidbody);
  const angleDegrees = finiteOr(world.rotation, 0);
  const scale = { x: Math.abs(finiteOr(world.scale.x, 1)), y: Math.abs(finiteOr(world.scale.y, 1)) };
  const position = { x: finiteOr(world.position.x, 0), y: finiteOr(world.position.y, 0) };
  const filter = context.filterFor(entity.layer || 'Default');
  const parts: Matter.Body[] = [];
  const owners: Array<[Matter.Body, PartOwner]> = [];
  const densities: number[] = [];
  let first: { options: PartOptions; owner: PartOwner } | undefined;

  for (const collider of colliders) {
    const material = collider.materialId ? context.materials.get(collider.materialId) : undefined;
    if (material) densities.push(finiteOr(material.density, 1));
    const options: PartOptions = {
      isSensor: collider.isTrigger === true,
      friction: finiteOr(material?.friction, finiteOr(rigidbody?.friction, DEFAULT_FRICTION)),
      restitution: finiteOr(material?.bounciness, finiteOr(rigidbody?.restitution, 0)),
      density: finiteOr(material?.density, DEFAULT_DENSITY),
      label: `${entity.name}:${collider.name}`,
    };
    const offset = collider.offset ?? { x: 0, y: 0 };
    const center = {
      x: position.x + finiteOr(offset.x, 0) * scale.x,
      y: position.y + finiteOr(offset.y, 0) * scale.y,
    };
    const owner: PartOwner = { entityId: entity.id, colliderId: collider.id, collider };
    const made = colliderParts(collider, { center, scale }, options, tilemap);
    for (const part of made) {
      part.collisionFilter = { group: 0, category: filter.category, mask: filter.mask };
      parts.push(part);
      owners.push([part, owner]);
    }
    if (made.length > 0 && !first) first = { options, owner };
  }
  if (parts.length === 0 || !first) return undefined;

  const separate = bodyType === 'static' && parts.length > 1;
  const body =
    parts.length === 1 || separate
      ? parts[0]
      : Matter.Body.create({
          parts,
          label: entity.name,
          friction: first.options.friction,
          restitution: first.options.restitution,
          collisionFilter: { group: 0, category: filter.category, mask: filter.mask },
        });
  if (parts.length > 1 && !separate) owners.push([body, first.owner]);
  const bodies = separate ? parts : [body];
  for (const made of bodies) {
    // Built unrotated; turning about the entity's position gives the body the entity's angle.
    if (angleDegrees !== 0) rotateBodyAbout(made, (angleDegrees * Math.PI) / 180, position);
    if (bodyType === 'static') Matter.Body.setStatic(made, true);
  }

  if (bodyType !== 'static') {
    const density = densities.length > 0 ? densities.reduce((sum, value) => sum + value, 0) / densities.length : 1;
    Matter.Body.setMass(body, Math.max(0.001, finiteOr(rigidbody?.mass, 1) * density));
    if (rigidbody?.fixedRotation !== false) Matter.Body.setInertia(body, Infinity);
  }

  const offsetWorld = { x: body.position.x - position.x, y: body.position.y - position.y };
  const originOffset = rotateVector(offsetWorld.x, offsetWorld.y, -angleDegrees);
  const gravityScale = bodyType === 'dynamic' ? finiteOr(rigidbody?.gravityScale, 1) : 0;
  return { record: { body, bodies, entityId: entity.id, originOffset, bodyType, gravityScale }, owners };
}
