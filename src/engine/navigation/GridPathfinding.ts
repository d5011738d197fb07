// Deterministic A* over a grid of cells: straight steps cost 1, diagonal ones √2 and may not
// cut a blocked corner; equal estimates go to the lower row-major index, so the same map always
// gives the same path. `maxVisited` bounds the work a single call can do.

export interface GridCell {
  x: number;
  y: number;
}

export interface GridPathfindingOptions {
  columns: number;
  rows: number;
  start: GridCell;
  goal: GridCell;
  isBlocked(cell: GridCell): boolean;
  allowDiagonal?: boolean;
  maxVisited?: number;
}

const STRAIGHT: ReadonlyArray<[number, number]> = [
  [1, 0],
  [-1, 0],
  [0, 1],
  [0, -1],
];
const DIAGONAL: ReadonlyArray<[number, number]> = [
  [1, 1],
  [1, -1],
  [-1, 1],
  [-1, -1],
];

function heuristic(a: GridCell, b: GridCell, diagonal: boolean): number {
  const dx = Math.abs(a.x - b.x);
  const dy = Math.abs(a.y - b.y);
  return diagonal ? Math.max(dx, dy) + (Math.SQRT2 - 1) * Math.min(dx, dy) : dx + dy;
}

// The open set as a binary heap ordered by (f, index); stale entries are skipped when popped.
class OpenHeap {
  readonly #f: number[] = [];
  readonly #index: number[] = [];

  get size(): number {
    return this.#f.length;
  }

  push(f: number, index: number): void {
    this.#f.push(f);
    this.#index.push(index);
    let at = this.#f.length - 1;
    while (at > 0) {
      const parent = (at - 1) >> 1;
      if (!this.#before(at, parent)) break;
      this.#swap(at, parent);
      at = parent;
    }
  }

  pop(): { f: number; index: number } {
    const top = { f: this.#f[0], index: this.#index[0] };
    const lastF = this.#f.pop() as number;
    const lastIndex = this.#index.pop() as number;
    if (this.#f.length > 0) {
      this.#f[0] = lastF;
      this.#index[0] = lastIndex;
      let at = 0;
      for (;;) {
        const left = at * 2 + 1;
        const right = left + 1;
        let smallest = at;
        if (left < this.#f.length && this.#before(left, smallest)) smallest = left;
        if (right < this.#f.length && this.#before(right, smallest)) smallest = right;
        if (smallest === at) break;
        this.#swap(at, smallest);
        at = smallest;
      }
    }
    return top;
  }

  #before(a: number, b: number): boolean {
    return this.#f[a] < this.#f[b] || (this.#f[a] === this.#f[b] && this.#index[a] < this.#index[b]);
  }

  #swap(a: number, b: number): void {
    [this.#f[a], this.#f[b]] = [this.#f[b], this.#f[a]];
    [this.#index[a], this.#index[b]] = [this.#index[b], this.#index[a]];
  }
}

/** Cells from start to goal, both included, or an empty list when there is no route within the budget. */
export function findGridPath(options: GridPathfindingOptions): GridCell[] {
  const columns = Math.max(0, Math.floor(options.columns));
  const rows = Math.max(0, Math.floor(options.rows));
  const { start, goal } = options;
  const diagonal = options.allowDiagonal ?? false;
  const inside = (x: number, y: number) => Number.isInteger(x) && Number.isInteger(y) && x >= 0 && y >= 0 && x < columns && y < rows;
  const blocked = (x: number, y: number) => options.isBlocked({ x, y });
  if (!inside(start.x, start.y) || !inside(goal.x, goal.y) || blocked(start.x, start.y) || blocked(goal.x, goal.y)) return [];
  if (start.x === goal.x && start.y === goal.y) return [{ x: start.x, y: start.y }];

  const cells = columns * rows;
  const budget = Math.max(1, options.maxVisited ?? cells);
  const cost = new Float64Array(cells).fill(Infinity);
  const estimate = new Float64Array(cells).fill(Infinity);
  const previous = new Int32Array(cells).fill(-1);
  const open = new Uint8Array(cells);
  const heap = new OpenHeap();
  const startIndex = start.y * columns + start.x;
  const goalIndex = goal.y * columns + goal.x;
  cost[startIndex] = 0;
  estimate[startIndex] = heuristic(start, goal, diagonal);
  open[startIndex] = 1;
  heap.push(estimate[startIndex], startIndex);
  const steps = diagonal ? [...STRAIGHT, ...DIAGONAL] : STRAIGHT;

  let expanded = 0;
  while (heap.size > 0 && expanded < budget) {
    const { f, index } = heap.pop();
    // A cell whose estimate improved after this entry was pushed is met again under the new one.
    if (!open[index] || f !== estimate[index]) continue;
    expanded += 1;
    if (index === goalIndex) return reconstruct(previous, goalIndex, columns);
    open[index] = 0;
    const x = index % columns;
    const y = (index - x) / columns;
    for (const [dx, dy] of steps) {
      const nx = x + dx;
      const ny = y + dy;
      if (!inside(nx, ny) || blocked(nx, ny)) continue;
      const isDiagonal = dx !== 0 && dy !== 0;
      if (isDiagonal && (blocked(x + dx, y) || blocked(x, y + dy))) continue;
      const neighbour = ny * columns + nx;
      const through = cost[index] + (isDiagonal ? Math.SQRT2 : 1);
      if (through < cost[neighbour]) {
        previous[neighbour] = index;
        cost[neighbour] = through;
        estimate[neighbour] = through + heuristic({ x: nx, y: ny }, goal, diagonal);
        open[neighbour] = 1;
        heap.push(estimate[neighbour], neighbour);
      }
    }
  }
  return [];
}

function reconstruct(previous: Int32Array, goalIndex: number, columns: number): GridCell[] {
  const path: GridCell[] = [];
  for (let at = goalIndex; at !== -1; at = previous[at]) path.push({ x: at % columns, y: Math.floor(at / columns) });
  return path.reverse();
}
