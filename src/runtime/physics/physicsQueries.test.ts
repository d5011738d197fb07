import { beforeAll, describe, expect, it } from 'vitest';
import type { AssetData, EntityData, TransformComponent } from '../../shared/types';
import { getTransform } from '../../shared/utils/transforms';
import { box, placed } from '../testing/physicsFixtures';
import { compiledScript, project, scene, scriptComponent, startHeadless } from '../testing/runtimeFixtures';
import { createCircleCollider2D, createPolygonCollider2D } from '../../engine/components/colliders';
import { RuntimeEntity } from '../core/RuntimeEntity';
import { Collider2D } from '../scripting/Collider2D';

// One script asks every query of the scripting API in its start and logs each answer as JSON, so
// the whole path (engine module, world, filtering, collider views) is what is tested.
const QUERIES = `import { Script, Physics2D, LayerMask, Debug } from '@engine/runtime';
const ray = (hit: any) => hit && { name: hit.entity.name, collider: hit.collider.name, x: Math.round(hit.point.x * 100) / 100, y: Math.round(hit.point.y * 100) / 100, nx: Math.round(hit.normal.x), ny: Math.round(hit.normal.y), distance: Math.round(hit.distance * 100) / 100 };
const colliders = (list: any[]) => list.map((c: any) => c.entity.name + ':' + c.name);
export default class Queries extends Script {
  start() {
    const right = { x: 1, y: 0 };
    const answers: Record<string, unknown> = {
      raycastAll: Physics2D.raycastAll({ x: 0, y: 0 }, right).map(ray),
      raycastAllTriggers: Physics2D.raycastAll({ x: 0, y: 0 }, right, { includeTriggers: true }).map(ray),
      raycastGround: ray(Physics2D.raycast({ x: 0, y: 0 }, right, { layerMask: LayerMask.from('Ground') })),
      raycastShort: Physics2D.raycast({ x: 0, y: 0 }, right, { distance: 50 }),
      raycastZero: Physics2D.raycast({ x: 0, y: 0 }, { x: 0, y: 0 }),
      linecast: ray(Physics2D.linecast({ x: 0, y: 0 }, { x: 150, y: 0 })),
      lineAbove: Physics2D.raycast({ x: 0, y: 30 }, right),
      circleCast: ray(Physics2D.circleCast({ x: 0, y: 30 }, 15, right))?.name,
      boxCast: ray(Physics2D.boxCast({ x: 0, y: -40 }, { x: 10, y: 10 }, right))?.name ?? null,
      capsuleCast: ray(Physics2D.capsuleCast({ x: 0, y: 30 }, { x: 30, y: 80 }, right))?.name,
      pointA: colliders(Physics2D.overlapPoint({ x: 100, y: 0 })),
      pointSecondPart: colliders(Physics2D.overlapPoint({ x: 240, y: 0 })),
      pointNothing: colliders(Physics2D.overlapPoint({ x: 160, y: 0 })),
      circle: colliders(Physics2D.overlapCircle({ x: 150, y: 0 }, 60)),
      boxRotated: colliders(Physics2D.overlapBox({ x: 150, y: 0 }, { x: 130, y: 4 }, { rotation: 90 })),
      box: colliders(Physics2D.overlapBox({ x: 150, y: 0 }, { x: 130, y: 4 })),
      capsule: colliders(Physics2D.overlapCapsule({ x: 300, y: 0 }, { x: 10, y: 40 })),
      capsuleTriggers: colliders(Physics2D.overlapCapsule({ x: 300, y: 0 }, { x: 10, y: 40 }, { includeTriggers: true })),
      everything: LayerMask.everything.toArray(),
    };
    Debug.log(JSON.stringify(answers));
  }
}`;

function named<T extends { name: string }>(component: T, name: string): T {
  return { ...component, name };
}

// Wall A: 40 × 40 at (100, 0). Wall B on "Ground": two 40 × 40 colliders at (200, 0) and (240, 0).
// Zone: a 20 × 20 trigger at (300, 0). Ball: a circle far below.
function layout(): EntityData[] {
  return [
    placed('Querier', { x: 0, y: 500 }, []),
    placed('A', { x: 100, y: 0 }, [named(box({ x: 40, y: 40 }) as never, 'Body')]),
    placed('B', { x: 200, y: 0 }, [named(box({ x: 40, y: 40 }) as never, 'Near'), named(box({ x: 40, y: 40 }, { offset: { x: 40, y: 0 } }) as never, 'Far')], { layer: 'Ground' }),
    placed('Zone', { x: 300, y: 0 }, [named(box({ x: 20, y: 20 }, { isTrigger: true }) as never, 'Field')]),
    placed('Ball', { x: 0, y: 300 }, [createCircleCollider2D(10)]),
  ];
}

let asset: AssetData;
beforeAll(async () => {
  asset = await compiledScript('Queries.ts', QUERIES);
});

describe('physics queries from a script', () => {
  it('answers rays, casts and overlaps on a known layout', async () => {
    const entities = layout();
    entities[0].components.push(scriptComponent(asset.id));
    const game = project([scene('Main', entities)], [asset]);
    game.settings.layers = ['Default', 'Ground'];
    const headless = await startHeadless(game);
    const line = headless.logs.find((entry) => entry.location)?.message ?? '{}';
    const answers = JSON.parse(line);
    expect(answers.raycastAll).toEqual([
      { name: 'A', collider: 'Body', x: 80, y: 0, nx: -1, ny: 0, distance: 80 },
      { name: 'B', collider: 'Near', x: 180, y: 0, nx: -1, ny: 0, distance: 180 },
      { name: 'B', collider: 'Far', x: 220, y: 0, nx: -1, ny: 0, distance: 220 },
    ]);
    expect(answers.raycastAllTriggers.map((hit: { name: string }) => hit.name)).toEqual(['A', 'B', 'B', 'Zone']);
    expect(answers.raycastGround).toMatchObject({ name: 'B', collider: 'Near', distance: 180 });
    expect(answers.raycastShort).toBeNull();
    expect(answers.raycastZero).toBeNull();
    expect(answers.linecast).toMatchObject({ name: 'A', distance: 80 });
    expect(answers.lineAbove).toBeNull();
    // A cast 30 px wide along y = 30 grazes A (y up to 20) with its side.
    expect(answers.circleCast).toBe('A');
    expect(answers.boxCast).toBeNull();
    // A capsule cast is as wide as the capsule's smaller side.
    expect(answers.capsuleCast).toBe('A');
    expect(answers.pointA).toEqual(['A:Body']);
    expect(answers.pointSecondPart).toEqual(['B:Far']);
    expect(answers.pointNothing).toEqual([]);
    expect(answers.circle).toEqual(['A:Body', 'B:Near']);
    expect(answers.box).toEqual(['A:Body', 'B:Near']);
    expect(answers.boxRotated).toEqual([]);
    expect(answers.capsule).toEqual([]);
    expect(answers.capsuleTriggers).toEqual(['Zone:Field']);
    expect(answers.everything).toEqual(['*']);
    headless.runtime.stop();
  });
});

describe('collider views', () => {
  it('tests points exactly against scaled, rotated and concave shapes', () => {
    const scaled = placed('Scaled', { x: 50, y: 50 }, [box({ x: 10, y: 10 })]);
    (getTransform(scaled) as TransformComponent).scale = { x: 2, y: 2 };
    const turned = placed('Turned', { x: 0, y: 0 }, [box({ x: 40, y: 10 })]);
    (getTransform(turned) as TransformComponent).rotation = 90;
    const ell = placed('Ell', { x: 0, y: 0 }, [
      createPolygonCollider2D([
        { x: 0, y: 0 },
        { x: 20, y: 0 },
        { x: 20, y: 10 },
        { x: 10, y: 10 },
        { x: 10, y: 20 },
        { x: 0, y: 20 },
      ]),
    ]);
    const live = scene('Main', [scaled, turned, ell]);
    let changes = 0;
    const context = { onStructureChanged: () => (changes += 1), resolveMaterial: () => null };
    const view = (made: EntityData) =>
      new Collider2D(new RuntimeEntity(live, made.id, { onStructureChanged: () => (changes += 1) }), made.components[1] as never, context);
    const cases: Array<[EntityData, { x: number; y: number }, boolean]> = [
      [scaled, { x: 59, y: 50 }, true],
      [scaled, { x: 61, y: 50 }, false],
      [turned, { x: 0, y: 19 }, true],
      [turned, { x: 19, y: 0 }, false],
      [ell, { x: 5, y: 15 }, true],
      [ell, { x: 15, y: 15 }, false],
    ];
    expect(cases.map(([made, point]) => view(made).containsPoint(point))).toEqual(cases.map(([, , inside]) => inside));
    const bounds = view(turned).getBounds();
    expect([bounds.min.x, bounds.min.y, bounds.max.x, bounds.max.y].map((value) => Math.round(value))).toEqual([-5, -20, 5, 20]);
    const closest = view(scaled).getClosestPoint({ x: 100, y: 52 });
    expect([closest.x, closest.y]).toEqual([60, 52]);
    const ellClosest = view(ell).getClosestPoint({ x: 16, y: 16 });
    expect([ellClosest.x, ellClosest.y]).toEqual([16, 10]);
    const collider = view(scaled);
    collider.oneWayTolerance = -3;
    collider.name = '  ';
    collider.offset.x = 4;
    expect([collider.oneWayTolerance, collider.name, collider.component.offset]).toEqual([0, 'BoxCollider2D', { x: 4, y: 0 }]);
    expect(changes).toBe(3);
  });
});
