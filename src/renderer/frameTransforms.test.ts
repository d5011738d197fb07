import fc from 'fast-check';
import { describe, expect, it } from 'vitest';
import type { EntityData, ParallaxLayerComponent, SceneData, TransformComponent } from '../shared/types';
import { getTransform, resolveWorldTransforms, type WorldTransform } from '../shared/utils/transforms';
import { DrawingRuleCache, drawingRules } from './drawingPlacement';
import { FrameTransforms } from './frameTransforms';
import { findPrimaryCamera } from './gameplayCamera';
import { entity, scene } from './testing/sceneFixtures';

const finite = fc.double({ min: -500, max: 500, noNaN: true });

// Entities with random parents (missing ones, self-parents and loops included), random local
// transforms, some without a Transform, and some with a parallax layer or a camera.
const sceneArbitrary = fc
  .array(
    fc.record({
      parent: fc.option(fc.nat({ max: 9 }), { nil: null }),
      x: finite,
      y: finite,
      rotation: fc.oneof(fc.constant(0), finite),
      scaleX: fc.oneof(fc.constant(1), fc.constant(-1), finite),
      scaleY: fc.oneof(fc.constant(1), finite),
      transform: fc.boolean(),
      parallax: fc.constantFrom('none', 'on', 'off'),
      camera: fc.boolean(),
    }),
    { minLength: 1, maxLength: 10 },
  )
  .map((entries): SceneData =>
    scene(
      entries.map((entry, index) => {
        const components: EntityData['components'] = [];
        const made = entity(`e${index}`, [
          { type: 'Transform', position: { x: entry.x, y: entry.y }, rotation: entry.rotation, scale: { x: entry.scaleX, y: entry.scaleY } },
          ...(entry.parallax === 'none' ? [] : [{ type: 'ParallaxLayer' as const, enabled: entry.parallax === 'on' }]),
          ...(entry.camera ? [{ type: 'Camera2D' as const }] : []),
        ], { parentId: entry.parent === null ? null : `e${entry.parent}` });
        for (const c of made.components) if (entry.transform || c.type !== 'Transform') components.push(c);
        made.components = components;
        return made;
      }),
    ),
  );

/** The world-transform fields only: a top-level entity's is its Transform component itself. */
function worldFields(world: WorldTransform | undefined): WorldTransform | undefined {
  return world && { position: { ...world.position }, rotation: world.rotation, scale: { ...world.scale }, enabled: world.enabled };
}

/** Moves every Transform in place, as a running game does between frames. */
function step(target: SceneData, frame: number): void {
  for (const e of target.entities) {
    const transform = getTransform(e) as TransformComponent | undefined;
    if (!transform) continue;
    transform.position.x += frame * 3 - 1;
    transform.rotation += 17;
    transform.scale.y *= -1;
  }
}

describe('frame transforms', () => {
  it('agree with the shared resolver for every entity, frame after frame, with loops and missing parents', () => {
    fc.assert(
      fc.property(sceneArbitrary, (target) => {
        const transforms = new FrameTransforms();
        for (let frame = 0; frame < 3; frame += 1) {
          step(target, frame);
          transforms.begin(target);
          const expected = resolveWorldTransforms(target);
          for (const e of target.entities) {
            const world = transforms.of(e);
            if (!expected.has(e.id)) expect(world).toBeUndefined();
            else expect(worldFields(world)).toEqual(expected.get(e.id));
            expect(transforms.get(e.id)).toEqual(world);
          }
        }
      }),
    );
  });

  it('see a parent moved in place and a child re-parented between frames', () => {
    const target = scene([
      entity('a', [{ type: 'Transform', position: { x: 10, y: 0 } }]),
      entity('b', [{ type: 'Transform', position: { x: 100, y: 0 } }]),
      entity('child', [{ type: 'Transform', position: { x: 1, y: 2 } }], { parentId: 'a' }),
    ]);
    const transforms = new FrameTransforms();
    expect(transforms.begin(target).of(target.entities[2])?.position).toEqual({ x: 11, y: 2 });
    (getTransform(target.entities[0]) as TransformComponent).position.x = 20;
    expect(transforms.begin(target).of(target.entities[2])?.position).toEqual({ x: 21, y: 2 });
    target.entities[2].parentId = 'b';
    expect(transforms.begin(target).of(target.entities[2])?.position).toEqual({ x: 101, y: 2 });
  });
});

describe('drawing rule cache', () => {
  type Edit = (target: SceneData) => void;
  const parallaxOf = (e: EntityData) => e.components.find((c) => c.type === 'ParallaxLayer') as ParallaxLayerComponent | undefined;
  const edits: [string, Edit][] = [
    ['nothing', () => {}],
    ['a parent changed in place', (t) => { t.entities[3].parentId = 'camera'; }],
    ['a parent removed', (t) => { t.entities[2].parentId = null; }],
    ['a parallax layer disabled', (t) => { parallaxOf(t.entities[1])!.enabled = false; }],
    ['a scroll factor replaced', (t) => { parallaxOf(t.entities[1])!.scrollFactor = { x: 0, y: 0 }; }],
    ['an entity renamed in place', (t) => { t.entities[3].id = 'renamed'; }],
    ['an entity added', (t) => { t.entities.push(entity('late', [], { parentId: 'camera' })); }],
    ['the camera no longer primary', (t) => { (t.entities[0].components[1] as { primary: boolean }).primary = false; }],
  ];

  it.each(edits)('matches freshly computed rules after %s', (_name, edit) => {
    const target = scene([
      entity('camera', [{ type: 'Camera2D' }]),
      entity('far', [{ type: 'ParallaxLayer' }]),
      entity('hud', [], { parentId: 'camera' }),
      entity('tree', [], { parentId: 'far' }),
    ]);
    const cache = new DrawingRuleCache();
    expect(cache.rulesFor(target, findPrimaryCamera(target))).toEqual(drawingRules(target, findPrimaryCamera(target)));
    edit(target);
    expect(cache.rulesFor(target, findPrimaryCamera(target))).toEqual(drawingRules(target, findPrimaryCamera(target)));
  });
});
