import { describe, expect, it } from 'vitest';
import type { DialogueBoxComponent, EngineComponent, TilemapComponent, UIButtonComponent, Vector2 } from '../../shared/types';
import { COMPONENT_TYPES } from '../../shared/types';
import {
  completeComponent,
  completeEntityComponents,
  createAutotileRules,
  createBoxCollider2D,
  createCapsuleCollider2D,
  createCompositeCapsuleShape,
  createCompositeCollider2D,
  createDialogueBox,
  createPolygonCollider2D,
  createScript,
  createTilemap,
  createTransform,
  createUIButton,
  isCollider2DComponent,
  resizeTilemap,
} from './index';

const v = (x: number, y: number): Vector2 => ({ x, y });

describe('factories', () => {
  it('make new instance ids on every call', () => {
    const pairs: [string, string][] = [
      [createBoxCollider2D().id, createBoxCollider2D().id],
      [createScript().id, createScript().id],
      [createTilemap().layers[0].id, createTilemap().layers[0].id],
      [createDialogueBox().lines[0].id, createDialogueBox().lines[0].id],
      [createCompositeCollider2D().shapes[0].id, createCompositeCollider2D().shapes[0].id],
    ];
    for (const [a, b] of pairs) expect(a).not.toBe(b);
    expect(createBoxCollider2D().id).toMatch(/^collider_/);
    expect(createCompositeCollider2D().shapes[0].id).toMatch(/^shape_/);
    expect(createTilemap().layers[0].id).toMatch(/^tile_layer_/);
  });

  it('copy their arguments instead of sharing them', () => {
    const position = v(3, 4);
    const points = [v(0, 0), v(10, 0), v(0, 10)];
    const transform = createTransform(position);
    const polygon = createPolygonCollider2D(points);
    position.x = 99;
    points[0].x = 99;
    expect(transform.position).toEqual(v(3, 4));
    expect(polygon.points[0]).toEqual(v(0, 0));
  });

  it('link a dialogue box to its first line', () => {
    const box = createDialogueBox();
    expect(box.lines).toHaveLength(1);
    expect(box.lines[0]).toMatchObject({ speaker: '', text: 'Hello!', choices: [], nextLineId: null });
    expect(box.startLineId).toBe(box.lines[0].id);
  });

  it.each([
    [v(48, 96), 'vertical'],
    [v(40, 40), 'vertical'],
    [v(100, 40), 'horizontal'],
  ])('a capsule of size %j is %s', (size, direction) => {
    expect(createCapsuleCollider2D(size).direction).toBe(direction);
    expect(createCompositeCapsuleShape(size).direction).toBe(direction);
  });

  it('a tilemap starts with one empty "Base" layer that is active', () => {
    const tilemap = createTilemap(3, 2);
    expect(tilemap.layers.map((layer) => layer.name)).toEqual(['Base']);
    expect(tilemap.layers[0].tiles).toEqual([-1, -1, -1, -1, -1, -1]);
    expect(tilemap.activeLayerId).toBe(tilemap.layers[0].id);
  });
});

describe('isCollider2DComponent', () => {
  it('is true exactly for the seven collider types', () => {
    const colliders = COMPONENT_TYPES.filter((type) => isCollider2DComponent({ type }));
    expect(colliders).toEqual([
      'BoxCollider2D',
      'CircleCollider2D',
      'CapsuleCollider2D',
      'PolygonCollider2D',
      'EdgeCollider2D',
      'CompositeCollider2D',
      'TilemapCollider2D',
    ]);
  });
});

describe('createAutotileRules', () => {
  it.each([
    [undefined, 0],
    [4, 4],
    [4.9, 4],
    [-3, 0],
  ])('base %s gives sixteen consecutive tiles from %i', (base, start) => {
    const rules = createAutotileRules(base);
    expect(rules.baseTile).toBe(start);
    expect(rules.ruleTiles).toEqual(Array.from({ length: 16 }, (_, i) => start + i));
    expect(rules.enabled).toBe(false);
  });
});

describe('resizeTilemap', () => {
  it('keeps the cells inside both grids at the same column and row', () => {
    const tilemap = createTilemap(3, 2);
    tilemap.layers[0].tiles = [1, 2, 3, 4, 5, 6];
    const resized = resizeTilemap(tilemap, 2, 3);
    expect(resized.columns).toBe(2);
    expect(resized.rows).toBe(3);
    expect(resized.layers[0].tiles).toEqual([1, 2, 4, 5, -1, -1]);
    expect(tilemap.layers[0].tiles).toEqual([1, 2, 3, 4, 5, 6]);
  });

  it('rounds sizes and keeps them at least 1', () => {
    const tilemap = createTilemap(2, 2);
    tilemap.layers[0].tiles = [7, 8, 9, 10];
    const resized = resizeTilemap(tilemap, 0, 1.6);
    expect([resized.columns, resized.rows]).toEqual([1, 2]);
    expect(resized.layers[0].tiles).toEqual([7, 9]);
  });
});

describe('completing stored components', () => {
  it('a button whose animation holds only enabled false gains every other animation default', () => {
    const stored = { type: 'UIButton', enabled: true, animation: { enabled: false } };
    const button = completeComponent(stored) as UIButtonComponent;
    expect(button.animation).toEqual({ ...createUIButton().animation, enabled: false });
    expect(button.navigation).toEqual({ up: null, right: null, down: null, left: null });
    expect(button.normalColor).toBe('#3a4a3f');
  });

  it('a hover animation merges its offset one level deeper', () => {
    const hover = completeComponent({ type: 'UIHoverAnimation', enabled: true, hoverOffset: { x: 5 } });
    expect(hover).toMatchObject({ hoverOffset: { x: 5, y: -3 }, hoverScale: 1.025, easing: 'ease-out' });
  });

  it.each([
    [v(100, 40), 'horizontal'],
    [v(40, 40), 'vertical'],
  ])('a capsule stored with size %j and no direction gets %s', (size, direction) => {
    expect(completeComponent({ type: 'CapsuleCollider2D', size })).toMatchObject({ direction, size, name: 'Capsule Collider' });
  });

  it('stored fields win, ids are kept, and missing ids are made', () => {
    const kept = completeComponent({ type: 'BoxCollider2D', id: 'collider_keep', size: v(10, 20), isTrigger: true });
    expect(kept).toMatchObject({ id: 'collider_keep', size: v(10, 20), isTrigger: true, oneWayTolerance: 4 });
    const made = completeComponent({ type: 'Script', scriptAssetId: 'asset_s' });
    expect(made).toMatchObject({ scriptAssetId: 'asset_s', properties: {} });
    expect((made as { id: string }).id).toMatch(/^script_/);
  });

  it('an old single-grid tilemap keeps its cells in one "Base" layer', () => {
    const tilemap = completeComponent({ type: 'Tilemap', columns: 2, rows: 2, tiles: [1, -1, -1, 3] }) as TilemapComponent;
    expect(tilemap.layers).toHaveLength(1);
    expect(tilemap.layers[0]).toMatchObject({ name: 'Base', tiles: [1, -1, -1, 3], collision: false });
    expect(tilemap.activeLayerId).toBe(tilemap.layers[0].id);
  });

  it.each([
    ['missing', undefined],
    ['naming no layer', 'tile_layer_gone'],
  ])('an active layer id that is %s becomes the first stored layer', (_label, activeLayerId) => {
    const layers = ['tile_layer_a', 'tile_layer_b'].map((id) => ({ id, name: id, enabled: true, collision: false, opacity: 1, tiles: [-1] }));
    const tilemap = completeComponent({ type: 'Tilemap', columns: 1, rows: 1, layers, activeLayerId }) as TilemapComponent;
    expect(tilemap.activeLayerId).toBe('tile_layer_a');
    const kept = completeComponent({ type: 'Tilemap', columns: 1, rows: 1, layers, activeLayerId: 'tile_layer_b' }) as TilemapComponent;
    expect(kept.activeLayerId).toBe('tile_layer_b');
  });

  it.each<[string, Record<string, unknown>, string | null]>([
    ['lines and no start line starts at its first line', { lines: [{ id: 'dialogue_line_a' }, { id: 'dialogue_line_b' }] }, 'dialogue_line_a'],
    ['no lines and no start line has no start', { lines: [] }, null],
    ['a stored start line is kept', { lines: [{ id: 'dialogue_line_a' }, { id: 'dialogue_line_b' }], startLineId: 'dialogue_line_b' }, 'dialogue_line_b'],
    ['a stored null start line is kept', { lines: [{ id: 'dialogue_line_a' }], startLineId: null }, null],
  ])('a dialogue box stored with %s', (_label, stored, startLineId) => {
    const box = completeComponent({ type: 'DialogueBox', enabled: true, ...stored }) as DialogueBoxComponent;
    expect(box.startLineId).toBe(startLineId);
    expect(box.lines).toEqual(stored.lines);
  });

  it('a dialogue box stored without lines gets the default line as its start', () => {
    const box = completeComponent({ type: 'DialogueBox', enabled: true, typewriterSpeed: 0 }) as DialogueBoxComponent;
    expect(box.lines).toHaveLength(1);
    expect(box.lines[0]).toMatchObject({ text: 'Hello!', speaker: '', choices: [], nextLineId: null });
    expect(box.startLineId).toBe(box.lines[0].id);
    expect(box.typewriterSpeed).toBe(0);
  });

  it.each([
    ['15 rule tiles are rebuilt from the base', { baseTile: 4, ruleTiles: Array(15).fill(0) }, Array.from({ length: 16 }, (_, i) => 4 + i)],
    ['16 rule tiles are kept', { ruleTiles: Array(16).fill(9) }, Array(16).fill(9)],
    ['no rules get the defaults', undefined, Array.from({ length: 16 }, (_, i) => i)],
  ])('layer auto-tile: %s', (_label, autotile, expected) => {
    const tilemap = completeComponent({
      type: 'Tilemap',
      columns: 1,
      rows: 1,
      layers: [{ id: 'tile_layer_1', name: 'Base', enabled: true, collision: false, opacity: 1, tiles: [-1], autotile }],
    }) as TilemapComponent;
    expect(tilemap.layers[0].autotile?.ruleTiles).toEqual(expected);
    expect(tilemap.layers[0].autotile?.enabled).toBe(false);
  });

  it('a tilemap with a collision layer gains one Tilemap collider, once', () => {
    const tilemap = { ...createTilemap(1, 1) };
    tilemap.layers = [{ ...tilemap.layers[0], collision: true }];
    const completed = completeEntityComponents([createTransform(), tilemap]);
    const colliders = completed.filter((component) => component.type === 'TilemapCollider2D');
    expect(colliders).toHaveLength(1);
    expect(colliders[0]).toMatchObject({ name: 'Tilemap Collider', collisionLayerIds: [], mergeAdjacent: true });
    expect(completeEntityComponents(completed)).toEqual(completed);

    const noCollision = completeEntityComponents([createTransform(), createTilemap(1, 1)]);
    expect(noCollision.some((component) => component.type === 'TilemapCollider2D')).toBe(false);
  });

  it('carries unknown types and Transforms through unchanged', () => {
    const unknown = { type: 'Sparkle', enabled: true, glow: 3 };
    const transform = { type: 'Transform', enabled: true, position: v(1, 2), rotation: 0, scale: v(1, 1) };
    expect(completeEntityComponents([unknown, transform])).toEqual([unknown, transform]);
  });

  it('completing a completed component changes nothing', () => {
    for (const type of COMPONENT_TYPES) {
      const once = completeComponent({ type, enabled: true });
      expect(completeComponent(JSON.parse(JSON.stringify(once)))).toEqual(once);
    }
  });

  it('wrongly typed fields never reach a factory', () => {
    const stored: Record<string, unknown>[] = [
      { type: 'Camera2D', viewport: null },
      { type: 'SpriteRenderer', size: 'big', assetId: 5 },
      { type: 'PolygonCollider2D', points: [null] },
      { type: 'UIButton', navigation: 'up', animation: [1, 2] },
      { type: 'Tilemap', columns: 'x', rows: null, tileSize: 3, layers: 'none' },
      { type: 'Tilemap', layers: [null, { autotile: 'on' }] },
    ];
    for (const component of stored) expect(() => completeComponent(component)).not.toThrow();
    const button = completeComponent(stored[3]) as UIButtonComponent;
    expect(button.navigation).toEqual({ up: null, right: null, down: null, left: null });
    const tilemap = completeComponent(stored[5]) as TilemapComponent;
    expect(tilemap.layers).toHaveLength(1);
  });

  it('drops list entries that are not records', () => {
    expect(completeEntityComponents([null, 3, createTransform()] as unknown as EngineComponent[])).toHaveLength(1);
    expect(completeEntityComponents('none')).toEqual([]);
  });
});
