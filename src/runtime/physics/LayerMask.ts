// An immutable set of layer names for filtering queries and scene searches.
const EVERYTHING = '*';

export class LayerMask {
  static readonly everything = new LayerMask([EVERYTHING]);
  static readonly nothing = new LayerMask([]);

  static from(...layers: string[]): LayerMask {
    return new LayerMask(layers.map((layer) => String(layer)));
  }

  readonly #layers: ReadonlySet<string>;

  private constructor(layers: readonly string[]) {
    this.#layers = new Set(layers);
    Object.freeze(this);
  }

  includes(layer: string): boolean {
    return this.#layers.has(EVERYTHING) || this.#layers.has(layer);
  }

  /** The names, or a single "*" for everything. */
  toArray(): string[] {
    return this.#layers.has(EVERYTHING) ? [EVERYTHING] : [...this.#layers];
  }
}
