// Sources of the Gameplay script templates, made for a given class name.
export const collectible = (name: string) => `import { Script, TriggerEvent2D, property } from "@engine/runtime";

// Collected when the named entity enters this trigger: adds to the score, plays this
// entity's AudioSource if asked, then destroys itself.
export default class ${name} extends Script {
    @property() collectorName = "Player";
    @property() scoreValue = 1;
    @property() playAudio = true;
    private collected = false;

    onTriggerEnter(event: TriggerEvent2D) {
        if (this.collected || event.otherEntity.name !== this.collectorName) return;
        this.collected = true;
        this.events.emit("add-score", this.scoreValue);
        if (this.playAudio) this.entity.playAudio();
        this.destroy();
    }
}
`;

export const projectile = (name: string) => `import { Script, CollisionEvent2D, TriggerEvent2D, property } from "@engine/runtime";

// Flies along its direction through its Rigidbody, carries its damage to what it hits
// and is cleaned up on contact or when its lifetime ends.
export default class ${name} extends Script {
    @property() direction = { x: 1, y: 0 };
    @property({ min: 0 }) speed = 12;
    @property({ min: 0 }) damage = 10;
    @property({ min: 0 }) lifetime = 3;
    private age = 0;

    start() {
        const length = Math.hypot(this.direction.x, this.direction.y) || 1;
        this.entity.setVelocity((this.direction.x / length) * this.speed, (this.direction.y / length) * this.speed);
    }

    update(delta: number) {
        this.age += delta;
        if (this.age >= this.lifetime) this.destroy();
    }

    onCollisionEnter(event: CollisionEvent2D) {
        this.hit(event);
    }

    onTriggerEnter(event: TriggerEvent2D) {
        this.hit(event);
    }

    private hit(event: TriggerEvent2D) {
        event.otherEntity.events.emit("damage", this.damage);
        this.destroy();
    }
}
`;

export const movingPlatform = (name: string) => `import { Script, Vector2, property } from "@engine/runtime";

// Moves between two points (relative to where it starts) and waits at each end.
export default class ${name} extends Script {
    @property() startPoint = { x: -100, y: 0 };
    @property() endPoint = { x: 100, y: 0 };
    @property({ min: 0 }) speed = 60;
    @property() loop = true;
    @property() pingPong = true;
    @property({ min: 0 }) waitTime = 0.5;
    private home = { x: 0, y: 0 };
    private towardsEnd = true;
    private waiting = 0;
    private finished = false;

    start() {
        const position = this.transform.position;
        this.home = { x: position.x, y: position.y };
        this.transform.position = this.point(this.startPoint);
    }

    update(delta: number) {
        if (this.finished) return;
        if (this.waiting > 0) {
            this.waiting = Math.max(0, this.waiting - delta);
            return;
        }
        const goal = this.point(this.towardsEnd ? this.endPoint : this.startPoint);
        const position = this.transform.position;
        const distance = Vector2.distance(position, goal);
        const step = this.speed * delta;
        if (distance > step) {
            this.transform.position = Vector2.lerp(position, goal, step / distance);
            return;
        }
        this.transform.position = goal;
        this.waiting = this.waitTime;
        this.arrive();
    }

    private arrive() {
        if (!this.towardsEnd) {
            this.towardsEnd = true;
            return;
        }
        if (this.pingPong) this.towardsEnd = false;
        else if (this.loop) this.transform.position = this.point(this.startPoint);
        else this.finished = true;
        if (this.pingPong && !this.loop) this.finished = false;
    }

    private point(offset: { x: number; y: number }) {
        return { x: this.home.x + offset.x, y: this.home.y + offset.y };
    }
}
`;

export const teleporter = (name: string) => `import { Script, Entity, TriggerEvent2D, property } from "@engine/runtime";

// Moves the named entity that enters this trigger to the target entity and stops it.
export default class ${name} extends Script {
    @property({ type: "entity" }) target: Entity | null = null;
    @property() travelerName = "Player";
    @property() offset = { x: 0, y: 0 };

    onTriggerEnter(event: TriggerEvent2D) {
        const traveler = event.otherEntity;
        if (!this.target || traveler.name !== this.travelerName) return;
        const destination = this.target.transform.position;
        traveler.teleport(destination.x + this.offset.x, destination.y + this.offset.y);
        traveler.setVelocity(0, 0);
    }
}
`;

export const sceneTransition = (name: string) => `import { Script, TriggerEvent2D, property } from "@engine/runtime";

// Loads the configured scene when the named entity enters this trigger.
export default class ${name} extends Script {
    @property() sceneName = "NextScene";
    @property() travelerName = "Player";

    onTriggerEnter(event: TriggerEvent2D) {
        if (event.otherEntity.name === this.travelerName && this.sceneName) this.sceneManager.loadScene(this.sceneName);
    }
}
`;

export const objectSpawner = (name: string) => `import { Script, Entity, InstantiateTemplate, property } from "@engine/runtime";

// Spawns the prefab at an interval while fewer than the limit of its copies are alive.
export default class ${name} extends Script {
    @property({ type: "prefab" }) prefab: InstantiateTemplate | null = null;
    @property({ min: 0.05 }) spawnInterval = 1;
    @property({ min: 1, step: 1 }) maximumActiveObjects = 10;
    @property() spawnOffset = { x: 0, y: 0 };
    @property() autoStart = true;
    private spawned: Entity[] = [];
    private running = false;

    start() {
        if (this.autoStart) this.begin();
    }

    begin() {
        if (this.running) return;
        this.running = true;
        this.timer.every(Math.max(0.05, this.spawnInterval), () => this.spawn());
    }

    spawn(): Entity | null {
        this.spawned = this.spawned.filter((entity) => entity.exists);
        if (!this.prefab || this.spawned.length >= this.maximumActiveObjects) return null;
        const position = this.transform.position;
        const entity = this.instantiate(this.prefab, { x: position.x + this.spawnOffset.x, y: position.y + this.spawnOffset.y });
        this.spawned.push(entity);
        return entity;
    }
}
`;

export const damageArea = (name: string) => `import { Script, TriggerEvent2D, property } from "@engine/runtime";

// Sends a local "damage" signal to entities of the target layer that enter this trigger.
export default class ${name} extends Script {
    @property({ min: 0 }) damage = 10;
    @property() targetLayer = "Player";

    onTriggerEnter(event: TriggerEvent2D) {
        const other = event.otherEntity;
        if (other.layer === this.targetLayer) other.events.emit("damage", this.damage);
    }
}
`;

export const checkpoint = (name: string) => `import { Script, TriggerEvent2D, property } from "@engine/runtime";

// Publishes its position as the active checkpoint when a tagged entity reaches it.
export default class ${name} extends Script {
    @property() playerTag = "Player";
    private reached = false;

    onTriggerEnter(event: TriggerEvent2D) {
        if (this.reached || !event.otherEntity.hasTag(this.playerTag)) return;
        this.reached = true;
        const position = this.transform.position;
        this.events.emit("checkpoint-reached", { id: this.entity.id, position: { x: position.x, y: position.y } });
    }
}
`;

export const pickup = (name: string) => `import { Script, TriggerEvent2D, property } from "@engine/runtime";

// Picked up by entities tagged "Player": emits its payload and destroys itself.
export default class ${name} extends Script {
    @property() pickupId = "health";
    @property() amount = 1;

    onTriggerEnter(event: TriggerEvent2D) {
        const other = event.otherEntity;
        if (!other.hasTag("Player")) return;
        const payload = { id: this.pickupId, amount: this.amount, collector: other.name };
        other.events.emit("pickup", payload);
        this.events.emit("pickup", payload);
        this.destroy();
    }
}
`;
