import type { CollisionEvent2D } from './collisionEvents';
import { Script, type ScriptClass } from './Script';

// The controller scripts a Script component can name instead of a script asset. Velocities are in
// pixels per 1/60 s; a component's stored properties override the field defaults.

export const PLATFORMER_CONTROLLER_ID = 'builtin:platformer-controller';
export const TOP_DOWN_CONTROLLER_ID = 'builtin:top-down-controller';

const GROUND_LAYER = 'Ground';

// One key per ground collider touched; its end needs no look at the other side, which may be
// gone by then (a destroyed platform).
function contactKey(event: CollisionEvent2D): string {
  return `${event.otherEntity.id}\u0000${event.otherCollider.id}`;
}

// Runs left and right on the input axis and jumps while touching something on the "Ground" layer.
// The ground contacts are counted per collider touched, so an end reported twice cannot drive
// the count below zero and an end whose other side is gone still counts.
export class PlatformerController extends Script {
  moveSpeed = 5;
  jumpVelocity = 11;
  readonly #groundContacts = new Set<string>();

  override update(): void {
    const horizontal = this.input.getAxis('MoveLeft', 'MoveRight') * this.moveSpeed;
    this.entity.setVelocity(horizontal, this.entity.getVelocity().y);
    if (this.input.isJustPressed('Jump') && this.#groundContacts.size > 0) {
      this.entity.setVelocity(horizontal, -this.jumpVelocity);
      this.#groundContacts.clear();
    }
  }

  override onCollisionEnter(event: CollisionEvent2D): void {
    if (event.otherEntity.layer === GROUND_LAYER) this.#groundContacts.add(contactKey(event));
  }

  override onCollisionExit(event: CollisionEvent2D): void {
    this.#groundContacts.delete(contactKey(event));
  }
}

// Moves in eight directions at one speed: the input direction is normalised.
export class TopDownController extends Script {
  moveSpeed = 5;

  override update(): void {
    const horizontal = this.input.getAxis('MoveLeft', 'MoveRight');
    const vertical = this.input.getAxis('MoveUp', 'MoveDown');
    const length = Math.hypot(horizontal, vertical) || 1;
    this.entity.setVelocity((horizontal / length) * this.moveSpeed, (vertical / length) * this.moveSpeed);
  }
}

export const BUILTIN_SCRIPTS: Readonly<Record<string, ScriptClass>> = Object.freeze({
  [PLATFORMER_CONTROLLER_ID]: PlatformerController,
  [TOP_DOWN_CONTROLLER_ID]: TopDownController,
});
