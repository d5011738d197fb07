// World transforms for one drawn frame. A top-level entity's world transform is
// its own Transform, read in place; the shared resolver runs (once per frame)
// only when an entity with a parent is asked for. Drawing only reads these.
import type { EntityData, SceneData } from '../shared/types';
import { getTransform, resolveWorldTransforms, type WorldTransform } from '../shared/utils/transforms';

export interface WorldTransformLookup {
  get(entityId: string): WorldTransform | undefined;
}

export class FrameTransforms implements WorldTransformLookup {
  private resolved: Map<string, WorldTransform> | null = null;

  constructor(private readonly scene: SceneData) {}

  of(entity: EntityData): WorldTransform | undefined {
    if (!entity.parentId) return getTransform(entity);
    return this.all().get(entity.id);
  }

  get(entityId: string): WorldTransform | undefined {
    if (this.resolved) return this.resolved.get(entityId);
    const entity = this.scene.entities.find((candidate) => candidate.id === entityId);
    return entity ? this.of(entity) : undefined;
  }

  private all(): Map<string, WorldTransform> {
    this.resolved ??= resolveWorldTransforms(this.scene);
    return this.resolved;
  }
}
