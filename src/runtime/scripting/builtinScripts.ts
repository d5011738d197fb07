import { Script, type ScriptClass } from './Script';

// The controller scripts a Script component can name instead of a script asset. Velocities are in
// pixels per 1/60 s; a component's stored properties override the field defaults.

export const PLATFORMER_CONTROLLER_ID = 'builtin:platformer-controller';
export const TOP_DOWN_CONTROLLER_ID = 'builtin:top-down-controller';

const GROUND_LAYER = 'Ground';

// The layer of the other side of a contact event (its `otherEntity` view).
function otherLayer(event: unknown): string | undefined {
  const other = (event as { otherEntity?: { layer?: unknown } | null } | null | undefined)?.otherEntity;
  const layer = other?.layer;
  return typeof layer === 'string' ? layer : undefined;
}

// Runs left and right on the input axis and jumps while touching something on the "Ground" layer.
export class PlatformerController extends Script {
  moveSpeed = 5;
  jumpVelocity = 11;
  #groundContacts = 0;

  override update(): void {
    const horizontal = this.input.getAxis('MoveLeft', 'MoveRight') * this.moveSpeed;
    this.entity.setVelocity(horizontal, this.entity.getVelocity().y);
    if (this.input.isJustPressed('Jump') && this.#groundContacts > 0) {
      this.entity.setVelocity(horizontal, -this.jumpVelocity);
      this.#groundContacts = 0;
    }
  }

  override onCollisionEnter(event: unknown): void {
    if (otherLayer(event) === GROUND_LAYER) this.#groundContacts += 1;
  }

  override onCollisionExit(event: unknown): void {
    if (otherLayer(event) === GROUND_LAYER) this.#groundContacts = Math.max(0, this.#groundContacts - 1);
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
