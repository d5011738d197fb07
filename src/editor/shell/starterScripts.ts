// Source texts of the scripts a new platformer or top-down project starts with.
// The script workspace's template library can take over by registering its
// generator; until then these three sources are used.
export type StarterScriptTemplateId = 'platformer-controller' | 'top-down-controller' | 'camera-follow';

/** Makes the source text of a template for a class name, or null for an unknown template. */
export type ScriptTemplateGenerator = (templateId: string, className: string) => string | null;

const SOURCES: Record<StarterScriptTemplateId, (className: string) => string> = {
  'platformer-controller': (name) => `import { Script, property } from '@engine/runtime';

// Runs on the MoveLeft/MoveRight axis and jumps while standing on the "Ground" layer.
export default class ${name} extends Script {
  @property() moveSpeed = 5;
  @property({ min: 0, step: 0.5 }) jumpForce = 12;
  @property() flipSprite = true;
  @property({ type: 'string' }) idleAnimation = 'Idle';
  @property({ type: 'string' }) walkAnimation = 'Walk';
  @property({ type: 'string' }) jumpAnimation = 'Jump';
  private groundContacts = 0;

  update(): void {
    const horizontal = this.input.getAxis('MoveLeft', 'MoveRight') * this.moveSpeed;
    this.entity.setVelocity(horizontal, this.entity.getVelocity().y);
    if (this.input.isJustPressed('Jump') && this.groundContacts > 0) {
      this.entity.setVelocity(horizontal, -this.jumpForce);
      this.groundContacts = 0;
    }
  }

  onCollisionEnter(event: { otherEntity?: { layer?: string } | null }): void {
    if (event.otherEntity?.layer === 'Ground') this.groundContacts += 1;
  }

  onCollisionExit(event: { otherEntity?: { layer?: string } | null }): void {
    if (event.otherEntity?.layer === 'Ground') this.groundContacts = Math.max(0, this.groundContacts - 1);
  }
}
`,
  'top-down-controller': (name) => `import { Script, property } from '@engine/runtime';

// Moves in eight directions at one speed; the input direction is normalised.
export default class ${name} extends Script {
  @property({ step: 0.5 }) moveSpeed = 5;
  @property() flipSprite = true;
  @property({ type: 'string' }) idleAnimation = 'Idle';
  @property({ type: 'string' }) walkAnimation = 'Walk';

  update(): void {
    const horizontal = this.input.getAxis('MoveLeft', 'MoveRight');
    const vertical = this.input.getAxis('MoveUp', 'MoveDown');
    const length = Math.hypot(horizontal, vertical) || 1;
    this.entity.setVelocity((horizontal / length) * this.moveSpeed, (vertical / length) * this.moveSpeed);
  }
}
`,
  'camera-follow': (name) => `import { Script, property } from '@engine/runtime';

// Eases the camera towards its target, optionally kept inside a rectangle.
export default class ${name} extends Script {
  @property({ type: 'entity' }) target: { transform: { position: { x: number; y: number } } } | null = null;
  @property({ type: 'vector2' }) offset = { x: 0, y: 0 };
  @property({ min: 0, max: 30 }) smoothness = 8;
  @property() followSpeed = 1000;
  @property({ type: 'vector2' }) deadZone = { x: 24, y: 16 };
  @property() useBounds = false;
  @property({ type: 'vector2' }) boundsMin = { x: -1000, y: -1000 };
  @property({ type: 'vector2' }) boundsMax = { x: 1000, y: 1000 };

  update(delta: number): void {
    if (!this.target) return;
    const goal = this.target.transform.position;
    const position = this.transform.position;
    const blend = this.smoothness <= 0 ? 1 : Math.min(1, delta * this.smoothness);
    let x = position.x + (goal.x + this.offset.x - position.x) * blend;
    let y = position.y + (goal.y + this.offset.y - position.y) * blend;
    if (this.useBounds) {
      x = Math.min(this.boundsMax.x, Math.max(this.boundsMin.x, x));
      y = Math.min(this.boundsMax.y, Math.max(this.boundsMin.y, y));
    }
    this.transform.position = { x, y };
  }
}
`,
};

const builtInGenerator: ScriptTemplateGenerator = (templateId, className) =>
  templateId in SOURCES ? SOURCES[templateId as StarterScriptTemplateId](className) : null;

let generator: ScriptTemplateGenerator = builtInGenerator;

/** The script workspace hands in its template library here; returns the generator it replaces. */
export function registerScriptTemplateGenerator(next: ScriptTemplateGenerator): ScriptTemplateGenerator {
  const previous = generator;
  generator = next;
  return previous;
}

export function starterScriptSource(templateId: string, className: string): string | null {
  return generator(templateId, className);
}
