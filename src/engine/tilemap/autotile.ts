// Four-neighbour auto-tiling: a painted cell's tile is chosen by which of its
// north, east, south and west neighbours are painted.
import { createAutotileRules } from '../components/tilemap';

export interface AutotileRules {
  enabled: boolean;
  baseTile: number;
  /** One tile index per neighbour mask 0..15. */
  ruleTiles: number[];
}

// The rule factory lives with the Tilemap component's other factories.
export { createAutotileRules };

export const AUTOTILE_NORTH = 1;
export const AUTOTILE_EAST = 2;
export const AUTOTILE_SOUTH = 4;
export const AUTOTILE_WEST = 8;

function isPainted(tiles: readonly number[], columns: number, rows: number, column: number, row: number): boolean {
  if (column < 0 || row < 0 || column >= columns || row >= rows) return false;
  const tile = tiles[row * columns + column];
  return typeof tile === 'number' && tile >= 0;
}

/** Bit 1 north, 2 east, 4 south, 8 west; cells outside the map count as empty. */
export function autotileMask(tiles: readonly number[], columns: number, rows: number, column: number, row: number): number {
  let mask = 0;
  if (isPainted(tiles, columns, rows, column, row - 1)) mask |= AUTOTILE_NORTH;
  if (isPainted(tiles, columns, rows, column + 1, row)) mask |= AUTOTILE_EAST;
  if (isPainted(tiles, columns, rows, column, row + 1)) mask |= AUTOTILE_SOUTH;
  if (isPainted(tiles, columns, rows, column - 1, row)) mask |= AUTOTILE_WEST;
  return mask;
}

/**
 * Re-evaluates a whole layer. Masks are read from the list as it was before the
 * pass, so the result does not depend on the scan order.
 */
export function applyAutotile(
  tiles: readonly number[],
  columns: number,
  rows: number,
  rules: AutotileRules | undefined | null,
): number[] {
  if (!rules || !rules.enabled) return tiles.slice();
  const result = tiles.slice();
  for (let row = 0; row < rows; row += 1) {
    for (let column = 0; column < columns; column += 1) {
      const index = row * columns + column;
      if (!isPainted(tiles, columns, rows, column, row)) continue;
      const ruleTile = rules.ruleTiles[autotileMask(tiles, columns, rows, column, row)];
      result[index] = typeof ruleTile === 'number' && Number.isFinite(ruleTile) ? ruleTile : rules.baseTile;
    }
  }
  return result;
}

/** Stored rules are kept only when they hold exactly sixteen tiles; otherwise they are made from the base. */
export function normalizeAutotileRules(rules: Partial<AutotileRules> | undefined | null): AutotileRules {
  if (!rules) return createAutotileRules();
  const enabled = rules.enabled === true;
  const base = typeof rules.baseTile === 'number' ? rules.baseTile : 0;
  if (Array.isArray(rules.ruleTiles) && rules.ruleTiles.length === 16) {
    return { enabled, baseTile: Math.max(0, Math.floor(base)), ruleTiles: rules.ruleTiles.slice() };
  }
  return createAutotileRules(base, enabled);
}
