// Sources of the Basic, Player and Camera script templates, made for a given class name.
export const emptyScript = (name: string) => `import { Script } from "@engine/runtime";

export default class ${name} extends Script {

    start() {

    }

    update(delta: number) {
        void delta;
    }
}
`;

export const basicScript = (name: string) => `import { Script, Debug, property } from "@engine/runtime";

/**
 * A starting point: the script host calls these methods of every enabled Script component.
 */
export default class ${name} extends Script {
    /** Writes each lifecycle step to the console. */
    @property() logLifecycle = true;

    /** Once, when the entity is created (before start). */
    awake() {
        this.log("awake");
    }

    /** Once, before the first update. */
    start() {
        this.log("start on " + this.entity.name);
    }

    /** Every frame; delta is the frame time in seconds. */
    update(delta: number) {
        void delta;
    }

    /** When the entity or this component is destroyed. */
    onDestroy() {
        this.log("destroyed");
    }

    private log(step: string) {
        if (this.logLifecycle) Debug.log(step);
    }
}
`;

export const gameManager = (name: string) => `import { Script, Debug, property } from "@engine/runtime";

// Keeps the score and reacts to game events; other scripts talk to it through events only.
export default class ${name} extends Script {
    @property({ min: 0 }) score = 0;
    @property() nextScene = "";
    @property() pauseAction = "Pause";
    private paused = false;
    private over = false;

    start() {
        this.events.on("add-score", (payload) => this.addScore(Number(payload ?? 1)));
        this.events.on("player-died", () => this.gameOver());
        this.events.on("level-complete", () => this.loadNext());
        this.events.on("restart", () => this.sceneManager.reloadScene());
    }

    update(delta: number) {
        void delta;
        if (this.pauseAction && this.input.isJustPressed(this.pauseAction)) this.setPaused(!this.paused);
    }

    addScore(amount: number) {
        if (this.over) return;
        this.score = Math.max(0, this.score + amount);
        this.events.emit("score-changed", this.score);
    }

    setPaused(paused: boolean) {
        this.paused = paused;
        if (paused) this.game.pause();
        else this.game.resume();
        this.events.emit(paused ? "game-paused" : "game-resumed");
    }

    gameOver() {
        if (this.over) return;
        this.over = true;
        Debug.log("Game over with score " + this.score);
        this.events.emit("game-over", this.score);
    }

    loadNext() {
        if (this.nextScene) this.sceneManager.loadScene(this.nextScene);
        else this.sceneManager.reloadScene();
    }
}
`;

export const platformerController = (name: string) => `import { Script, Physics2D, LayerMask, CapsuleCollider2D, BoxCollider2D, CollisionEvent2D, property } from "@engine/runtime";

// Runs on the MoveLeft/MoveRight actions and jumps while standing on the "Ground" layer:
// a ray from the body's centre to just below its feet, or a touching Ground collider.
export default class ${name} extends Script {
    @property({ min: 0, step: 0.5 }) moveSpeed = 5;
    @property({ min: 0, step: 0.5 }) jumpForce = 12;
    @property() flipSprite = true;
    @property() idleAnimation = "Idle";
    @property() walkAnimation = "Walk";
    @property() jumpAnimation = "Jump";
    private readonly ground = LayerMask.from("Ground");
    private groundContacts = 0;
    private current = "";

    update(delta: number) {
        void delta;
        const horizontal = this.input.getAxis("MoveLeft", "MoveRight");
        const velocity = this.entity.getVelocity();
        const grounded = this.isGrounded();
        let vertical = velocity.y;
        if (grounded && this.input.isJustPressed("Jump")) {
            vertical = -this.jumpForce;
            this.groundContacts = 0;
        }
        this.entity.setVelocity(horizontal * this.moveSpeed, vertical);
        if (this.flipSprite && horizontal !== 0) {
            const scale = this.transform.localScale;
            this.transform.localScale = { x: Math.abs(scale.x) * Math.sign(horizontal), y: scale.y };
        }
        this.play(!grounded ? this.jumpAnimation : horizontal !== 0 ? this.walkAnimation : this.idleAnimation);
    }

    onCollisionEnter(event: CollisionEvent2D) {
        if (event.otherEntity.layer === "Ground") this.groundContacts += 1;
    }

    onCollisionExit(event: CollisionEvent2D) {
        if (event.otherEntity.layer === "Ground") this.groundContacts = Math.max(0, this.groundContacts - 1);
    }

    private isGrounded(): boolean {
        if (this.groundContacts > 0) return true;
        const hits = Physics2D.raycastAll(this.transform.position, { x: 0, y: 1 }, { distance: this.feetDistance(), layerMask: this.ground });
        return hits.some((hit) => hit.entity.id !== this.entity.id);
    }

    // Half the body's height and a little more, from its capsule or box collider.
    private feetDistance(): number {
        const body = (this.entity.getComponent(CapsuleCollider2D) ?? this.entity.getComponent(BoxCollider2D)) as { size?: { y: number } } | null;
        return (body?.size?.y ?? 64) / 2 + 4;
    }

    private play(clip: string) {
        if (!clip || clip === this.current) return;
        this.current = clip;
        this.entity.playAnimation(clip);
    }
}
`;

export const topDownController = (name: string) => `import { Script, property } from "@engine/runtime";

// Moves in four directions at one speed; diagonal input is normalised.
export default class ${name} extends Script {
    @property({ min: 0, step: 0.5 }) moveSpeed = 5;
    @property() flipSprite = true;
    @property() idleAnimation = "Idle";
    @property() walkAnimation = "Walk";
    private current = "";

    update(delta: number) {
        void delta;
        const x = this.input.getAxis("MoveLeft", "MoveRight");
        const y = this.input.getAxis("MoveUp", "MoveDown");
        const length = Math.hypot(x, y) || 1;
        this.entity.setVelocity((x / length) * this.moveSpeed, (y / length) * this.moveSpeed);
        if (this.flipSprite && x !== 0) {
            const scale = this.transform.localScale;
            this.transform.localScale = { x: Math.abs(scale.x) * Math.sign(x), y: scale.y };
        }
        const clip = x !== 0 || y !== 0 ? this.walkAnimation : this.idleAnimation;
        if (clip && clip !== this.current) {
            this.current = clip;
            this.entity.playAnimation(clip);
        }
    }
}
`;

export const characterHealth = (name: string) => `import { Script, property } from "@engine/runtime";

// Health with damage, healing, a short invulnerability after each hit and death.
// Subclasses override onDamaged, onHealed and onDied.
export default class ${name} extends Script {
    @property({ min: 1 }) maxHealth = 100;
    @property({ min: 0 }) currentHealth = 100;
    @property({ min: 0 }) invulnerabilityTime = 0.25;
    private invulnerableFor = 0;

    start() {
        this.currentHealth = Math.min(this.currentHealth, this.maxHealth);
        this.entity.events.on("damage", (payload) => this.damage(Number(payload ?? 0)));
    }

    update(delta: number) {
        this.invulnerableFor = Math.max(0, this.invulnerableFor - delta);
    }

    get dead(): boolean {
        return this.currentHealth <= 0;
    }

    damage(amount: number) {
        if (this.dead || this.invulnerableFor > 0 || amount <= 0) return;
        this.currentHealth = Math.max(0, this.currentHealth - amount);
        this.invulnerableFor = this.invulnerabilityTime;
        this.onDamaged(amount);
        if (this.dead) this.onDied();
    }

    heal(amount: number) {
        if (this.dead || amount <= 0) return;
        this.currentHealth = Math.min(this.maxHealth, this.currentHealth + amount);
        this.onHealed(amount);
    }

    protected onDamaged(amount: number) {
        this.events.emit("health-changed", { entity: this.entity.name, health: this.currentHealth, change: -amount });
    }

    protected onHealed(amount: number) {
        this.events.emit("health-changed", { entity: this.entity.name, health: this.currentHealth, change: amount });
    }

    protected onDied() {
        this.events.emit("player-died", this.entity.name);
        this.destroy();
    }
}
`;

export const cameraFollow = (name: string) => `import { Script, Entity, property } from "@engine/runtime";

// Eases the camera towards its target, ignoring small moves inside the dead zone,
// optionally kept inside a rectangle of the world.
export default class ${name} extends Script {
    @property({ type: "entity" }) target: Entity | null = null;
    @property() offset = { x: 0, y: 0 };
    @property({ min: 0, max: 30 }) smoothness = 8;
    @property({ min: 0 }) followSpeed = 1000;
    @property() deadZone = { x: 24, y: 16 };
    @property() useBounds = false;
    @property() boundsMin = { x: -1000, y: -1000 };
    @property() boundsMax = { x: 1000, y: 1000 };

    update(delta: number) {
        if (!this.target || !this.target.exists) return;
        const goal = this.target.transform.position;
        const position = this.transform.position;
        const dx = this.outside(goal.x + this.offset.x - position.x, this.deadZone.x);
        const dy = this.outside(goal.y + this.offset.y - position.y, this.deadZone.y);
        const blend = this.smoothness <= 0 ? 1 : Math.min(1, delta * this.smoothness);
        const limit = this.followSpeed * delta;
        let x = position.x + Math.max(-limit, Math.min(limit, dx * blend));
        let y = position.y + Math.max(-limit, Math.min(limit, dy * blend));
        if (this.useBounds) {
            x = Math.min(this.boundsMax.x, Math.max(this.boundsMin.x, x));
            y = Math.min(this.boundsMax.y, Math.max(this.boundsMin.y, y));
        }
        this.transform.position = { x, y };
    }

    private outside(distance: number, zone: number): number {
        if (Math.abs(distance) <= zone) return 0;
        return distance - Math.sign(distance) * zone;
    }
}
`;

export const cameraShake = (name: string) => `import { Script, property } from "@engine/runtime";

// Trauma-style shake: shake() starts it, the camera returns to where it was when it ends.
export default class ${name} extends Script {
    @property({ min: 0 }) duration = 0.25;
    @property({ min: 0 }) intensity = 8;
    private remaining = 0;
    private origin = { x: 0, y: 0 };

    start() {
        this.events.on("camera-shake", () => this.shake());
    }

    shake() {
        if (this.remaining <= 0) {
            const position = this.transform.position;
            this.origin = { x: position.x, y: position.y };
        }
        this.remaining = this.duration;
    }

    update(delta: number) {
        if (this.remaining <= 0) return;
        this.remaining = Math.max(0, this.remaining - delta);
        if (this.remaining === 0) {
            this.transform.position = this.origin;
            return;
        }
        const trauma = this.duration > 0 ? this.remaining / this.duration : 0;
        const strength = this.intensity * trauma * trauma;
        this.transform.position = {
            x: this.origin.x + (Math.random() * 2 - 1) * strength,
            y: this.origin.y + (Math.random() * 2 - 1) * strength,
        };
    }
}
`;
