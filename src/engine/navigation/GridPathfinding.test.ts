import { describe, expect, it } from 'vitest';
import { findGridPath, type GridCell } from './GridPathfinding';

/** A map drawn as rows of text: "#" is a wall, anything else is open. */
function grid(rows: string[], start: GridCell, goal: GridCell, extra: { allowDiagonal?: boolean; maxVisited?: number } = {}) {
  return findGridPath({
    columns: rows[0].length,
    rows: rows.length,
    start,
    goal,
    isBlocked: ({ x, y }) => rows[y][x] === '#',
    ...extra,
  });
}

describe('findGridPath', () => {
  it('walks an open 3 x 3 grid corner to corner in 5 straight cells, or 3 with diagonals', () => {
    const open = ['...', '...', '...'];
    const straight = grid(open, { x: 0, y: 0 }, { x: 2, y: 2 });
    expect(straight).toHaveLength(5);
    expect(straight[0]).toEqual({ x: 0, y: 0 });
    expect(straight.at(-1)).toEqual({ x: 2, y: 2 });
    expect(grid(open, { x: 0, y: 0 }, { x: 2, y: 2 }, { allowDiagonal: true })).toEqual([
      { x: 0, y: 0 },
      { x: 1, y: 1 },
      { x: 2, y: 2 },
    ]);
  });

  it('never cuts a blocked corner on a diagonal step', () => {
    const path = grid(['.#.', '...', '...'], { x: 0, y: 0 }, { x: 1, y: 1 }, { allowDiagonal: true });
    expect(path).toEqual([
      { x: 0, y: 0 },
      { x: 0, y: 1 },
      { x: 1, y: 1 },
    ]);
  });

  it('prefers the lower row-major index among equal estimates, so a path is the same every time', () => {
    const open = ['....', '....', '....'];
    const first = grid(open, { x: 0, y: 0 }, { x: 3, y: 2 });
    expect(first).toEqual([
      { x: 0, y: 0 },
      { x: 1, y: 0 },
      { x: 2, y: 0 },
      { x: 3, y: 0 },
      { x: 3, y: 1 },
      { x: 3, y: 2 },
    ]);
    expect(grid(open, { x: 0, y: 0 }, { x: 3, y: 2 })).toEqual(first);
  });

  it('goes around walls by the shortest route', () => {
    const path = grid(['.#...', '.#.#.', '...#.'], { x: 0, y: 0 }, { x: 4, y: 0 });
    expect(path).toHaveLength(9);
    expect(path.every(({ x, y }) => ['.#...', '.#.#.', '...#.'][y][x] === '.')).toBe(true);
  });

  it.each<[string, string[], GridCell, GridCell, { maxVisited?: number }, number]>([
    ['a blocked goal', ['..#'], { x: 0, y: 0 }, { x: 2, y: 0 }, {}, 0],
    ['a goal outside the map', ['...'], { x: 0, y: 0 }, { x: 3, y: 0 }, {}, 0],
    ['a blocked start', ['#..'], { x: 0, y: 0 }, { x: 2, y: 0 }, {}, 0],
    ['a walled-off goal', ['.#.', '.#.'], { x: 0, y: 0 }, { x: 2, y: 1 }, {}, 0],
    ['the start itself', ['...'], { x: 1, y: 0 }, { x: 1, y: 0 }, {}, 1],
    ['a budget of one expansion', ['...'], { x: 0, y: 0 }, { x: 1, y: 0 }, { maxVisited: 1 }, 0],
    ['a budget just large enough', ['...'], { x: 0, y: 0 }, { x: 1, y: 0 }, { maxVisited: 2 }, 2],
  ])('%s gives a path of the expected length', (_name, rows, start, goal, extra, length) => {
    expect(grid(rows, start, goal, extra)).toHaveLength(length);
  });
});
