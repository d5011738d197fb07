// Sources of the Enemy and Utility script templates, made for a given class name.
export const enemyPatrol = (name: string) => `import { Script, property } from "@engine/runtime";

// Walks between two points (relative to where it starts) through its Rigidbody,
// waits at each end and faces the way it walks.
export default class ${name} extends Script {
    @property() pointA = { x: -100, y: 0 };
    @property() pointB = { x: 100, y: 0 };
    @property({ min: 0 }) movementSpeed = 3;
    @property({ min: 0 }) waitTime = 0.5;
    @property() flipSprite = true;
    @property() walkAnimation = "Walk";
    private home = { x: 0, y: 0 };
    private towardsB = true;
    private waiting = 0;

    start() {
        const position = this.transform.position;
        this.home = { x: position.x, y: position.y };
        if (this.walkAnimation) this.entity.playAnimation(this.walkAnimation);
    }

    update(delta: number) {
        const velocity = this.entity.getVelocity();
        if (this.waiting > 0) {
            this.waiting = Math.max(0, this.waiting - delta);
            this.entity.setVelocity(0, velocity.y);
            return;
        }
        const goal = this.towardsB ? this.pointB : this.pointA;
        const dx = this.home.x + goal.x - this.transform.position.x;
        if (Math.abs(dx) <= this.movementSpeed) {
            this.towardsB = !this.towardsB;
            this.waiting = this.waitTime;
            return;
        }
        const direction = Math.sign(dx);
        this.entity.setVelocity(direction * this.movementSpeed, velocity.y);
        if (this.flipSprite) {
            const scale = this.transform.localScale;
            this.transform.localScale = { x: Math.abs(scale.x) * direction, y: scale.y };
        }
    }
}
`;

export const enemyFollow = (name: string) => `import { Script, Entity, Vector2, property } from "@engine/runtime";

// Chases the target while it is inside the detection distance and stops close to it.
export default class ${name} extends Script {
    @property({ type: "entity" }) target: Entity | null = null;
    @property({ min: 0 }) detectionDistance = 300;
    @property({ min: 0 }) stopDistance = 24;
    @property({ min: 0 }) movementSpeed = 3;

    update(delta: number) {
        void delta;
        if (!this.target || !this.target.exists) {
            this.entity.setVelocity(0, 0);
            return;
        }
        const from = this.transform.position;
        const to = this.target.transform.position;
        const distance = Vector2.distance(from, to);
        if (distance > this.detectionDistance || distance <= this.stopDistance) {
            this.entity.setVelocity(0, 0);
            return;
        }
        this.entity.setVelocity(((to.x - from.x) / distance) * this.movementSpeed, ((to.y - from.y) / distance) * this.movementSpeed);
    }
}
`;

export const basicEnemyAi = (name: string) => `import { Script, Entity, Vector2, property } from "@engine/runtime";

type State = "patrol" | "chase";

// Two states: patrol between two points, chase the target when it comes close,
// return to patrolling when it gets away. Add states by extending think().
export default class ${name} extends Script {
    @property({ type: "entity" }) target: Entity | null = null;
    @property() patrolStart = { x: -100, y: 0 };
    @property() patrolEnd = { x: 100, y: 0 };
    @property({ min: 0 }) patrolSpeed = 2;
    @property({ min: 0 }) chaseSpeed = 4;
    @property({ min: 0 }) detectionDistance = 180;
    state: State = "patrol";
    private home = { x: 0, y: 0 };
    private towardsEnd = true;

    start() {
        const position = this.transform.position;
        this.home = { x: position.x, y: position.y };
    }

    update(delta: number) {
        void delta;
        this.state = this.think();
        if (this.state === "chase" && this.target) this.moveTowards(this.target.transform.position, this.chaseSpeed);
        else this.patrol();
    }

    protected think(): State {
        if (!this.target || !this.target.exists) return "patrol";
        const distance = Vector2.distance(this.transform.position, this.target.transform.position);
        return distance <= this.detectionDistance ? "chase" : "patrol";
    }

    private patrol() {
        const offset = this.towardsEnd ? this.patrolEnd : this.patrolStart;
        const goal = { x: this.home.x + offset.x, y: this.home.y + offset.y };
        if (Vector2.distance(this.transform.position, goal) <= this.patrolSpeed) this.towardsEnd = !this.towardsEnd;
        else this.moveTowards(goal, this.patrolSpeed);
    }

    private moveTowards(goal: { x: number; y: number }, speed: number) {
        const from = this.transform.position;
        const distance = Vector2.distance(from, goal) || 1;
        this.entity.setVelocity(((goal.x - from.x) / distance) * speed, ((goal.y - from.y) / distance) * speed);
    }
}
`;

export const timerExample = (name: string) => `import { Script, Debug, property } from "@engine/runtime";

// A timer owned by this script: the script host cancels it when the script is destroyed.
export default class ${name} extends Script {
    @property({ min: 0 }) duration = 1;
    @property() loop = false;
    @property() autoStart = true;
    private ticks = 0;

    start() {
        if (this.autoStart) this.begin();
    }

    begin() {
        const tick = () => {
            this.ticks += 1;
            Debug.log("Timer fired " + this.ticks + " time(s)");
            this.events.emit("timer-fired", this.ticks);
        };
        if (this.loop) this.timer.every(this.duration, tick);
        else this.timer.after(this.duration, tick);
    }
}
`;

export const destroyAfterTime = (name: string) => `import { Script, property } from "@engine/runtime";

// Destroys its entity once the lifetime has passed.
export default class ${name} extends Script {
    @property({ min: 0 }) lifetime = 2;

    start() {
        this.timer.after(this.lifetime, () => this.destroy());
    }
}
`;

export const rotateObject = (name: string) => `import { Script, property } from "@engine/runtime";

// Turns its entity continuously; negative speeds turn the other way.
export default class ${name} extends Script {
    @property() degreesPerSecond = 90;

    update(delta: number) {
        this.transform.rotate(this.degreesPerSecond * delta);
    }
}
`;

export const eventListener = (name: string) => `import { Script, Debug, property } from "@engine/runtime";

// Listens for a global event; the listener ends with this script.
export default class ${name} extends Script {
    @property() eventName = "player-died";

    start() {
        this.events.on(this.eventName, (payload) => this.onEvent(payload));
    }

    protected onEvent(payload: unknown) {
        Debug.log(this.eventName + " received", payload);
    }
}
`;
