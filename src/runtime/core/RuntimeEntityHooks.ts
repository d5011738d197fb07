import type { Vector2Like } from '../math/Vector2';
import type { RuntimeAnimator } from '../animation/RuntimeAnimator';
import type { OwnedEvents } from '../events/Events';

// What an entity view needs from the systems around it. The script host gives the full set; the
// dialogue system gives a reduced one that only marks structure changes.
export interface RuntimeEntityHooks {
  onStructureChanged(): void;
  teleport?(entityId: string, position: Vector2Like): boolean;
  setVelocity?(entityId: string, velocity: Vector2Like): void;
  getVelocity?(entityId: string): Vector2Like;
  playAudio?(entityId: string): void;
  playAnimation?(entityId: string, clipNameOrId: string): void;
  stopAnimation?(entityId: string): void;
  // The script-facing animator of the entity (made by the animation system) on behalf of an owner.
  animator?(entityId: string, ownerId: string | undefined): RuntimeAnimator | undefined;
  events?(entityId: string, ownerId: string | undefined): OwnedEvents;
  onEntitiesDestroyed?(entityIds: string[]): void;
  // The revision of the scene's structure (`SceneStructure`), or undefined when it cannot be
  // trusted to move with every change; lets a view remember facts about its entity's components.
  structureRevision?(): number | undefined;
}
