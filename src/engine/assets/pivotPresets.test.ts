import { describe, expect, it } from 'vitest';
import { pivotPreset } from './pivotPresets';

describe('pivotPreset', () => {
  it.each([
    ['center', 0.5, 0.5],
    ['top', 0.5, 0],
    ['bottom', 0.5, 1],
    ['left', 0, 0.5],
    ['right', 1, 0.5],
    ['top-left', 0, 0],
    ['top-right', 1, 0],
    ['bottom-left', 0, 1],
    ['bottom-right', 1, 1],
    ['middle', 0.5, 0.5],
    ['', 0.5, 0.5],
    ['toString', 0.5, 0.5],
  ])('"%s" is (%d, %d)', (name, x, y) => {
    expect(pivotPreset(name)).toEqual({ x, y });
  });

  it('returns a copy that callers may change', () => {
    pivotPreset('top').y = 0.9;
    expect(pivotPreset('top')).toEqual({ x: 0.5, y: 0 });
  });
});
