import { describe, expect, it } from 'vitest';
import { collisionFilterForLayer } from './collisionFilter';
import { triangulatePolygon } from './earClipping';

const area = (points: { x: number; y: number }[]) =>
  Math.abs(points.reduce((sum, a, i) => sum + a.x * points[(i + 1) % points.length].y - points[(i + 1) % points.length].x * a.y, 0)) / 2;

describe('ear clipping', () => {
  it.each([
    { title: 'a square in either winding', points: [[0, 0], [10, 0], [10, 10], [0, 10]], triangles: 2, area: 100 },
    { title: 'the same square wound the other way', points: [[0, 0], [0, 10], [10, 10], [10, 0]], triangles: 2, area: 100 },
    { title: 'a concave L', points: [[0, 0], [20, 0], [20, 10], [10, 10], [10, 20], [0, 20]], triangles: 4, area: 300 },
    { title: 'a triangle', points: [[0, 0], [10, 0], [0, 10]], triangles: 1, area: 50 },
  ])('$title becomes $triangles triangles covering its area', ({ points, triangles, area: expected }) => {
    const pieces = triangulatePolygon(points.map(([x, y]) => ({ x, y })));
    expect(pieces).toHaveLength(triangles);
    expect(pieces.every((piece) => piece.length === 3)).toBe(true);
    expect(pieces.reduce((sum, piece) => sum + area(piece), 0)).toBeCloseTo(expected, 9);
  });

  it('gives nothing for fewer than three points, and keeps a collinear outline whole', () => {
    expect(triangulatePolygon([{ x: 0, y: 0 }, { x: 1, y: 1 }])).toEqual([]);
    const line = [{ x: 0, y: 0 }, { x: 5, y: 0 }, { x: 10, y: 0 }, { x: 15, y: 0 }];
    expect(triangulatePolygon(line)).toEqual([line]);
  });
});

describe('collision filters of layers', () => {
  const settings = { layers: ['Default', 'Player', 'Ground'], collisionMatrix: { Player: { Ground: false } } };
  it.each([
    { layer: 'Default', category: 0b001, mask: 0b111 },
    { layer: 'Player', category: 0b010, mask: 0b011 },
    { layer: 'Ground', category: 0b100, mask: 0b101 },
    { layer: 'Unlisted', category: 0b001, mask: 0b111 },
  ])('$layer', ({ layer, category, mask }) => {
    expect(collisionFilterForLayer(settings, layer)).toEqual({ category, mask });
  });

  it('without layers everything is on "Default"', () => {
    expect(collisionFilterForLayer({}, 'Anything')).toEqual({ category: 1, mask: 1 });
  });
});
