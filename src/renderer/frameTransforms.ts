// World transforms for one drawn frame. A top-level entity's world transform is
// its own Transform, read in place. When an entity with a parent is asked for,
// every entity is resolved once for the frame, in scene order, with the same
// composition and cycle rule as the shared resolver (`resolveWorldTransforms`),
// but into records kept from frame to frame, so a running game with thousands of
// children allocates nothing per frame. Drawing only reads these.
import type { EntityData, SceneData, TransformComponent } from '../shared/types';
import { findSceneEntity, getTransform, type WorldTransform } from '../shared/utils/transforms';

export interface WorldTransformLookup {
  get(entityId: string): WorldTransform | undefined;
}

interface ResolvedSlot {
  /** The frame this slot was resolved in; older slots are stale. */
  frame: number;
  /** The entity's world transform this frame; null when it has no Transform. */
  world: WorldTransform | null;
  /** Where a composed (child) transform is written. */
  composed: WorldTransform;
  /** Set while the entity's parent chain is being walked: meeting it again means a loop. */
  resolving: boolean;
}

function composeInto(out: WorldTransform, parent: WorldTransform, local: TransformComponent): WorldTransform {
  let offsetX = local.position.x * parent.scale.x;
  let offsetY = local.position.y * parent.scale.y;
  if (parent.rotation !== 0) {
    // Written as the shared resolver writes it, so both give the same bits.
    const radians = (parent.rotation * Math.PI) / 180;
    const cos = Math.cos(radians);
    const sin = Math.sin(radians);
    const x = offsetX;
    offsetX = x * cos - offsetY * sin;
    offsetY = x * sin + offsetY * cos;
  }
  const positionX = parent.position.x + offsetX;
  const positionY = parent.position.y + offsetY;
  const rotation = parent.rotation + local.rotation;
  const scaleX = parent.scale.x * local.scale.x;
  const scaleY = parent.scale.y * local.scale.y;
  out.position.x = positionX;
  out.position.y = positionY;
  out.rotation = rotation;
  out.scale.x = scaleX;
  out.scale.y = scaleY;
  out.enabled = local.enabled;
  return out;
}

export class FrameTransforms implements WorldTransformLookup {
  private scene: SceneData | null = null;
  private frame = 0;
  private resolvedFrame = -1;
  private readonly slots = new Map<string, ResolvedSlot>();

  /** Starts a frame of `scene`: everything resolved for the previous frame is stale from here. */
  begin(scene: SceneData): this {
    this.scene = scene;
    this.frame += 1;
    // Ids of entities long gone would otherwise pile up across scenes.
    if (this.slots.size > 2 * scene.entities.length + 64) this.slots.clear();
    return this;
  }

  of(entity: EntityData): WorldTransform | undefined {
    if (!entity.parentId) return getTransform(entity);
    this.resolveAll();
    return this.slots.get(entity.id)?.world ?? undefined;
  }

  get(entityId: string): WorldTransform | undefined {
    if (this.resolvedFrame === this.frame) return this.slots.get(entityId)?.world ?? undefined;
    const entity = this.scene?.entities.find((candidate) => candidate.id === entityId);
    return entity ? this.of(entity) : undefined;
  }

  private resolveAll(): void {
    const scene = this.scene;
    if (!scene || this.resolvedFrame === this.frame) return;
    this.resolvedFrame = this.frame;
    const entities = scene.entities;
    for (let i = 0; i < entities.length; i += 1) this.resolve(entities[i], scene);
  }

  private resolve(entity: EntityData, scene: SceneData): WorldTransform | undefined {
    let slot = this.slots.get(entity.id);
    if (slot !== undefined && slot.frame === this.frame) return slot.world ?? undefined;
    if (slot === undefined) {
      slot = { frame: -1, world: null, composed: { position: { x: 0, y: 0 }, rotation: 0, scale: { x: 1, y: 1 }, enabled: true }, resolving: false };
      this.slots.set(entity.id, slot);
    }
    const local = getTransform(entity);
    if (!local) {
      slot.frame = this.frame;
      slot.world = null;
      return undefined;
    }
    // A parent chain that loops back falls back to the entity's own transform, as the shared resolver does.
    if (slot.resolving) return local;
    const parent = entity.parentId ? findSceneEntity(scene, entity.parentId) : undefined;
    let world: WorldTransform = local;
    if (parent) {
      slot.resolving = true;
      const parentWorld = this.resolve(parent, scene);
      slot.resolving = false;
      if (parentWorld) world = composeInto(slot.composed, parentWorld, local);
    }
    slot.frame = this.frame;
    slot.world = world;
    return world;
  }
}
