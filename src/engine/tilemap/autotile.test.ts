import { describe, expect, it } from 'vitest';
import { applyAutotile, autotileMask, createAutotileRules, normalizeAutotileRules } from './autotile';

// Builds a row-major tile list from rows of text: "#" painted (tile 0), "." empty.
function grid(...rows: string[]): { tiles: number[]; columns: number; rows: number } {
  return { tiles: rows.join('').split('').map((c) => (c === '#' ? 0 : -1)), columns: rows[0].length, rows: rows.length };
}

describe('autotile masks', () => {
  it.each([
    { name: 'a lone cell has no neighbours', map: grid('#'), cell: [0, 0], mask: 0 },
    { name: 'north and south make a vertical middle', map: grid('.#.', '.#.', '.#.'), cell: [1, 1], mask: 5 },
    { name: 'a surrounded cell is 15', map: grid('.#.', '###', '.#.'), cell: [1, 1], mask: 15 },
    { name: 'west and east', map: grid('###'), cell: [1, 0], mask: 10 },
    { name: 'diagonals do not count', map: grid('#.#', '.#.', '#.#'), cell: [1, 1], mask: 0 },
    { name: 'cells past the edge count empty', map: grid('#'), cell: [0, 0], mask: 0 },
  ])('$name', ({ map, cell, mask }) => {
    expect(autotileMask(map.tiles, map.columns, map.rows, cell[0], cell[1])).toBe(mask);
  });
});

describe('applyAutotile with default rules', () => {
  const rules = createAutotileRules(0, true);
  it.each([
    { name: 'one painted cell becomes tile 0', map: grid('#'), expected: [0] },
    { name: 'two side by side become 2 and 8', map: grid('##'), expected: [2, 8] },
    { name: 'a run of three becomes 2, 10, 8', map: grid('###'), expected: [2, 10, 8] },
    { name: 'empty cells stay empty', map: grid('#.#'), expected: [0, -1, 0] },
    { name: 'a vertical pair becomes 4 and 1', map: grid('#', '#'), expected: [4, 1] },
  ])('$name', ({ map, expected }) => {
    expect(applyAutotile(map.tiles, map.columns, map.rows, rules)).toEqual(expected);
  });

  it('the painted index does not matter, only whether the cell is painted', () => {
    expect(applyAutotile([7, 3], 2, 1, rules)).toEqual([2, 8]);
  });

  it('offsets every piece by the base tile', () => {
    expect(applyAutotile([0, 0, 0], 3, 1, createAutotileRules(16, true))).toEqual([18, 26, 24]);
  });

  it('a missing rule entry falls back to the base tile', () => {
    const sparse = { enabled: true, baseTile: 4, ruleTiles: [4] };
    expect(applyAutotile([0, 0], 2, 1, sparse)).toEqual([4, 4]);
  });

  it('disabled rules return an unchanged copy', () => {
    const tiles = [5, -1, 9];
    const result = applyAutotile(tiles, 3, 1, createAutotileRules(0, false));
    expect(result).toEqual(tiles);
    expect(result).not.toBe(tiles);
  });
});

describe('autotile rules', () => {
  it.each([
    { base: 0, first: 0, last: 15 },
    { base: 3.7, first: 3, last: 18 },
    { base: -5, first: 0, last: 15 },
  ])('base $base gives tiles $first..$last', ({ base, first, last }) => {
    const rules = createAutotileRules(base);
    expect(rules.enabled).toBe(false);
    expect(rules.ruleTiles).toHaveLength(16);
    expect(rules.ruleTiles[0]).toBe(first);
    expect(rules.ruleTiles[15]).toBe(last);
  });

  it('keeps stored rules of exactly sixteen tiles and regenerates others from the base', () => {
    const custom = Array.from({ length: 16 }, (_, i) => 100 - i);
    expect(normalizeAutotileRules({ enabled: true, baseTile: 2, ruleTiles: custom }).ruleTiles).toEqual(custom);
    expect(normalizeAutotileRules({ enabled: true, baseTile: 2, ruleTiles: [1, 2] }).ruleTiles[0]).toBe(2);
  });
});
