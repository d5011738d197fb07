// The scripting API's mutable vector. A bound vector reads through `read` on every access and
// hands each change to `write` as a plain record: that is how `transform.position.x += 5` writes
// into the scene record.

export interface Vector2Like {
  x: number;
  y: number;
}

export interface Vector2Binding {
  read: () => Vector2Like;
  write: (value: Vector2Like) => void;
  // Optional: sets one component as `write` of it and the other one read would, in one step.
  writeComponent?: (axis: 'x' | 'y', value: number) => void;
}

const EPSILON = 2 ** -52;

function divideComponent(value: number, divisor: number): number {
  return divisor === 0 ? 0 : value / divisor;
}

export class Vector2 {
  // Plain enumerable data fields, so that a copy of a vector as a record carries x and y. A bound
  // vector has enumerable own accessors instead, reading and writing through its binding.
  declare x: number;
  declare y: number;
  #binding: Vector2Binding | undefined;

  // Accessors shared by every bound vector, so binding one allocates no functions. They live in
  // the class body to reach the binding through the private field (a weak map lookup per access
  // was a measurable part of every scripted transform write).
  static readonly #boundAccessors = {
    x: {
      enumerable: true,
      get(this: Vector2): number {
        return (this.#binding as Vector2Binding).read().x;
      },
      set(this: Vector2, value: number): void {
        const binding = this.#binding as Vector2Binding;
        if (binding.writeComponent) binding.writeComponent('x', value);
        else binding.write({ x: value, y: binding.read().y });
      },
    },
    y: {
      enumerable: true,
      get(this: Vector2): number {
        return (this.#binding as Vector2Binding).read().y;
      },
      set(this: Vector2, value: number): void {
        const binding = this.#binding as Vector2Binding;
        if (binding.writeComponent) binding.writeComponent('y', value);
        else binding.write({ x: binding.read().x, y: value });
      },
    },
  } satisfies Record<'x' | 'y', PropertyDescriptor>;

  constructor(x = 0, y = 0, binding?: Vector2Binding) {
    this.#binding = binding;
    if (binding) {
      Object.defineProperty(this, 'x', Vector2.#boundAccessors.x);
      Object.defineProperty(this, 'y', Vector2.#boundAccessors.y);
    } else {
      this.x = x;
      this.y = y;
    }
  }

  static linked(read: () => Vector2Like, write: (value: Vector2Like) => void): Vector2 {
    const initial = read();
    return new Vector2(initial.x, initial.y, { read, write });
  }

  static get zero(): Vector2 {
    return new Vector2(0, 0);
  }
  static get one(): Vector2 {
    return new Vector2(1, 1);
  }
  static get up(): Vector2 {
    return new Vector2(0, -1);
  }
  static get down(): Vector2 {
    return new Vector2(0, 1);
  }
  static get left(): Vector2 {
    return new Vector2(-1, 0);
  }
  static get right(): Vector2 {
    return new Vector2(1, 0);
  }

  static distance(a: Vector2Like, b: Vector2Like): number {
    return Math.hypot(a.x - b.x, a.y - b.y);
  }

  static dot(a: Vector2Like, b: Vector2Like): number {
    return a.x * b.x + a.y * b.y;
  }

  static lerp(a: Vector2Like, b: Vector2Like, t: number): Vector2 {
    return new Vector2(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t);
  }

  get length(): number {
    const { x, y } = this.read();
    return Math.hypot(x, y);
  }

  get lengthSquared(): number {
    const { x, y } = this.read();
    return x * x + y * y;
  }

  get normalized(): Vector2 {
    return this.clone().normalize();
  }

  set(x: number, y: number): this {
    if (this.#binding) {
      this.#binding.write({ x, y });
    } else {
      this.x = x;
      this.y = y;
    }
    return this;
  }

  add(v: Vector2Like): this {
    const { x, y } = this.read();
    return this.set(x + v.x, y + v.y);
  }

  subtract(v: Vector2Like): this {
    const { x, y } = this.read();
    return this.set(x - v.x, y - v.y);
  }

  multiply(v: number | Vector2Like): this {
    const { x, y } = this.read();
    return typeof v === 'number' ? this.set(x * v, y * v) : this.set(x * v.x, y * v.y);
  }

  divide(v: number | Vector2Like): this {
    const { x, y } = this.read();
    return typeof v === 'number'
      ? this.set(divideComponent(x, v), divideComponent(y, v))
      : this.set(divideComponent(x, v.x), divideComponent(y, v.y));
  }

  normalize(): this {
    const { x, y } = this.read();
    const length = Math.hypot(x, y);
    return length === 0 ? this.set(0, 0) : this.set(x / length, y / length);
  }

  clone(): Vector2 {
    const { x, y } = this.read();
    return new Vector2(x, y);
  }

  equals(other: Vector2Like, epsilon = EPSILON): boolean {
    const { x, y } = this.read();
    return Math.abs(x - other.x) <= epsilon && Math.abs(y - other.y) <= epsilon;
  }

  toJSON(): Vector2Like {
    const { x, y } = this.read();
    return { x, y };
  }

  toString(): string {
    const { x, y } = this.read();
    return `(${x}, ${y})`;
  }

  // One read of a bound vector per operation, so x and y come from the same moment.
  private read(): Vector2Like {
    return this.#binding ? this.#binding.read() : { x: this.x, y: this.y };
  }
}
