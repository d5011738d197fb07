import { describe, expect, it } from 'vitest';
import type { RenderObject } from '../../renderer/renderObject';
import { createSpriteRenderer, createTilemap, createTransform } from '../../engine/components';
import { Scene } from '../../engine/core/Scene';
import { pickEntity } from './picking';

function sprite(entityId: string, x: number, y: number, size: number, rotation = 0): RenderObject {
  return { entityId, kind: 'sprite', origin: 'center', anchor: { x: 0.5, y: 0.5 }, assetId: 'texture', position: { x, y }, width: size, height: size, rotation, sortingLayer: 0 };
}

describe('picking', () => {
  const scene = Scene.create('Pick');
  const back = scene.createEntity('Back', null, [createTransform(), createSpriteRenderer(null, { x: 100, y: 100 })]);
  const front = scene.createEntity('Front', null, [createTransform(), createSpriteRenderer(null, { x: 40, y: 40 })]);
  const map = createTilemap(4, 4, { x: 10, y: 10 });
  map.layers[0].tiles[5] = 1; // column 1, row 1
  const tiles = scene.createEntity('Tiles', null, [createTransform({ x: 200, y: 0 }), map]);
  const data = scene.serialize();
  const objects: RenderObject[] = [
    sprite(back.id, 0, 0, 100),
    sprite(front.id, 0, 0, 40, Math.PI / 4),
    { entityId: tiles.id, kind: 'tilemap', origin: 'top-left', position: { x: 200, y: 0 }, width: 40, height: 40, rotation: 0, sortingLayer: 0, scale: { x: 1, y: 1 }, localBounds: { left: 10, top: 10, right: 20, bottom: 20 } },
  ];
  // The front sprite's texture is see-through in its left half.
  const sampleAlpha = (object: RenderObject, u: number) => (object.entityId === front.id && u < 0.5 ? 0 : 255);

  it.each([
    { name: 'the frontmost opaque sprite', point: { x: 5, y: 0 }, hit: front.id },
    { name: 'behind a transparent pixel', point: { x: -5, y: 0 }, hit: back.id },
    { name: 'outside the rotated front sprite but inside the back one', point: { x: 18, y: 18 }, hit: back.id },
    { name: 'a painted tile', point: { x: 215, y: 15 }, hit: tiles.id },
    { name: 'nothing', point: { x: 500, y: 500 }, hit: null },
  ])('finds $name', ({ point, hit }) => {
    expect(pickEntity({ scene: data, objects, worldPoint: point, sampleAlpha })).toBe(hit);
  });

  it('skips an invisible sprite and an empty tile cell', () => {
    const spriteAlpha = (id: string) => (id === front.id ? 0 : 1);
    expect(pickEntity({ scene: data, objects, worldPoint: { x: 5, y: 0 }, sampleAlpha, spriteAlpha })).toBe(back.id);
    const emptyCell = { ...objects[2], localBounds: { left: 0, top: 0, right: 40, bottom: 40 } };
    expect(pickEntity({ scene: data, objects: [objects[0], objects[1], emptyCell], worldPoint: { x: 232, y: 5 } })).toBeNull();
  });

  it('prefers a UI rectangle, the last drawn first', () => {
    const uiRects = [
      { entityId: 'panel', rect: { x: 0, y: 0, width: 100, height: 100 } },
      { entityId: 'button', rect: { x: 10, y: 10, width: 20, height: 20 } },
    ];
    expect(pickEntity({ scene: data, objects, worldPoint: { x: 0, y: 0 }, screenPoint: { x: 15, y: 15 }, uiRects })).toBe('button');
    expect(pickEntity({ scene: data, objects, worldPoint: { x: 0, y: 0 }, screenPoint: { x: 50, y: 50 }, uiRects })).toBe('panel');
  });
});
