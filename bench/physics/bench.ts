// Physics benchmark. Two scenes: 500 dynamic boxes dropped in a pile onto a static ground, and a
// 200 × 50 tilemap whose solid cells (a hilly terrain) are merged into rectangles, with 100 dynamic
// boxes falling onto it. Each is stepped by the world adapter (PhysicsWorld: gravity as a force,
// contact dispatch, write-back into the Transforms) and by the bare engine with the same bodies,
// masses, friction and gravity; the two step in lockstep over five rounds and their samples are
// pooled.
// Figures: the adapter's build time, mean and p95 step time (cold: the first 60 steps, while the
// pile forms; warm: the rest), and the ratio of the adapter's mean step to the bare engine's.
import Matter from 'matter-js';
import { createBoxCollider2D, createTilemapCollider2D } from '../../src/engine/components/colliders';
import { createRigidbody2D, createTransform } from '../../src/engine/components/factories';
import { createTilemap } from '../../src/engine/components/tilemap';
import { PhysicsWorld } from '../../src/physics/PhysicsWorld';
import { mergeTilemapCollisionRectangles } from '../../src/physics/tilemapCollider';
import type { EntityData, SceneData, TilemapComponent } from '../../src/shared/types';

const STEPS = 480;
const COLD_STEPS = 60;
const ROUNDS = 5;
const STEP_MS = 1000 / 60;
const TARGET_RATIO = 1.2;
const TARGET_P95_MS = 6;

interface BoxPlacement {
  x: number;
  y: number;
  width: number;
  height: number;
}

interface Layout {
  name: string;
  scene: SceneData;
  statics: BoxPlacement[];
  dynamics: BoxPlacement[];
}

function entityRecord(id: string, x: number, y: number, components: EntityData['components']): EntityData {
  return { id, name: id, enabled: true, parentId: null, children: [], components: [createTransform({ x, y }), ...components] };
}

function sceneOf(entities: EntityData[]): SceneData {
  return { schemaVersion: 1, id: 'scene_bench', name: 'Bench', entities, rootEntityIds: entities.map((entity) => entity.id) };
}

// 25 columns × 20 rows of 20 px boxes, 2 px apart, above a 700 px wide ground.
function pileLayout(): Layout {
  const dynamics: BoxPlacement[] = [];
  for (let row = 0; row < 20; row += 1) {
    for (let column = 0; column < 25; column += 1) {
      dynamics.push({ x: -275 + column * 22 + (row % 2) * 4, y: 360 - row * 22, width: 20, height: 20 });
    }
  }
  const ground = { x: 0, y: 420, width: 700, height: 40 };
  const entities = [
    entityRecord('ground', ground.x, ground.y, [createBoxCollider2D({ x: ground.width, y: ground.height })]),
    ...dynamics.map((placement, index) =>
      entityRecord(`box_${index}`, placement.x, placement.y, [createRigidbody2D('dynamic'), createBoxCollider2D({ x: placement.width, y: placement.height })]),
    ),
  ];
  return { name: '500 boxes on a ground', scene: sceneOf(entities), statics: [ground], dynamics };
}

// A terrain 200 columns wide and 50 rows tall in 16 px tiles: every column solid from its surface
// down, the surface rising and falling, so merging gives many rectangles.
function tilemapLayout(): Layout {
  const columns = 200;
  const rows = 50;
  const size = 16;
  const tilemap: TilemapComponent = createTilemap(columns, rows, { x: size, y: size });
  const layer = tilemap.layers[0];
  layer.collision = true;
  for (let column = 0; column < columns; column += 1) {
    const surface = 30 + Math.round(6 * Math.sin(column / 7) + 3 * Math.sin(column / 2.3));
    for (let row = surface; row < rows; row += 1) layer.tiles[row * columns + column] = 0;
  }
  const collider = createTilemapCollider2D();
  const statics = mergeTilemapCollisionRectangles(tilemap, collider).map((block) => ({
    x: (block.column + block.columns / 2) * size,
    y: (block.row + block.rows / 2) * size,
    width: block.columns * size,
    height: block.rows * size,
  }));
  const dynamics: BoxPlacement[] = Array.from({ length: 100 }, (_, index) => ({ x: 40 + index * 31, y: 200 + (index % 5) * 30, width: 16, height: 16 }));
  const entities = [
    entityRecord('terrain', 0, 0, [tilemap, collider]),
    ...dynamics.map((placement, index) =>
      entityRecord(`body_${index}`, placement.x, placement.y, [createRigidbody2D('dynamic'), createBoxCollider2D({ x: placement.width, y: placement.height })]),
    ),
  ];
  return { name: `200 × 50 tilemap (${statics.length} merged rectangles) with 100 bodies`, scene: sceneOf(entities), statics, dynamics };
}

interface Run {
  buildMs: number;
  steps: number[];
}

interface Stepper {
  buildMs: number;
  step(): void;
  check(): void;
  dispose(): void;
}

function adapterWorld(layout: Layout): Stepper {
  const scene = structuredClone(layout.scene);
  const started = performance.now();
  // As in a game whose bodies carry no scripts: no entity takes contact events.
  const world = new PhysicsWorld({ onCollisionEnter: () => {}, receivesContacts: () => false }, {}, []);
  world.rebuild(scene);
  return {
    buildMs: performance.now() - started,
    step: () => world.step(scene, STEP_MS),
    check: () => {
      const moved = scene.entities[1].components[0] as { position: { y: number } };
      if (!(moved.position.y > layout.dynamics[0].y)) throw new Error(`${layout.name}: the adapter's bodies did not fall`);
    },
    dispose: () => world.destroy(),
  };
}

// The bare engine with the adapter's settings: gravity 0.001 px/ms² (the engine's own gravity at
// that scale is the same force the adapter applies), mass 1, no rotation, friction 0.1.
function bareWorld(layout: Layout): Stepper {
  const started = performance.now();
  const engine = Matter.Engine.create({ gravity: { x: 0, y: 1, scale: 0.001 }, enableSleeping: false });
  const options = { friction: 0.1, restitution: 0, density: 0.001 };
  const statics = layout.statics.map((placement) =>
    Matter.Bodies.rectangle(placement.x, placement.y, placement.width, placement.height, { ...options, isStatic: true }),
  );
  const moving = layout.dynamics.map((placement) => {
    const body = Matter.Bodies.rectangle(placement.x, placement.y, placement.width, placement.height, options);
    Matter.Body.setMass(body, 1);
    Matter.Body.setInertia(body, Infinity);
    return body;
  });
  Matter.Composite.add(engine.world, [...statics, ...moving]);
  return {
    buildMs: performance.now() - started,
    step: () => Matter.Engine.update(engine, STEP_MS),
    check: () => {
      if (!(moving[0].position.y > layout.dynamics[0].y)) throw new Error(`${layout.name}: the bare engine's bodies did not fall`);
    },
    dispose: () => Matter.Engine.clear(engine),
  };
}

// The two worlds step in lockstep, one step each in turn, so that whatever else the machine does
// weighs on both alike.
function lockstepRound(layout: Layout): { adapter: Run; bare: Run } {
  const adapter = adapterWorld(layout);
  const bare = bareWorld(layout);
  const adapterSteps: number[] = [];
  const bareSteps: number[] = [];
  for (let i = 0; i < STEPS; i += 1) {
    let before = performance.now();
    adapter.step();
    adapterSteps.push(performance.now() - before);
    before = performance.now();
    bare.step();
    bareSteps.push(performance.now() - before);
  }
  adapter.check();
  bare.check();
  adapter.dispose();
  bare.dispose();
  return { adapter: { buildMs: adapter.buildMs, steps: adapterSteps }, bare: { buildMs: bare.buildMs, steps: bareSteps } };
}

function mean(values: number[]): number {
  return values.reduce((sum, value) => sum + value, 0) / Math.max(1, values.length);
}

function percentile(values: number[], fraction: number): number {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor(sorted.length * fraction))];
}

const format = (ms: number) => `${ms.toFixed(3)} ms`;

function report(layout: Layout): void {
  const adapter: Run[] = [];
  const bare: Run[] = [];
  // One untimed round so both start with warmed-up code.
  lockstepRound(layout);
  for (let round = 0; round < ROUNDS; round += 1) {
    const { adapter: adapterRound, bare: bareRound } = lockstepRound(layout);
    adapter.push(adapterRound);
    bare.push(bareRound);
  }
  const cold = (runs: Run[]) => runs.flatMap((run) => run.steps.slice(0, COLD_STEPS));
  const warm = (runs: Run[]) => runs.flatMap((run) => run.steps.slice(COLD_STEPS));
  const all = (runs: Run[]) => runs.flatMap((run) => run.steps);
  const adapterAll = all(adapter);
  const ratio = mean(adapterAll) / mean(all(bare));
  const p95 = percentile(adapterAll, 0.95);
  console.log(`physics: ${layout.name}, ${ROUNDS} rounds of ${STEPS} steps of ${STEP_MS.toFixed(3)} ms`);
  console.log(`  build (rebuild from the scene):  ${format(mean(adapter.map((run) => run.buildMs)))} (bare engine ${format(mean(bare.map((run) => run.buildMs)))})`);
  console.log(`  cold steps (first ${COLD_STEPS}):           mean ${format(mean(cold(adapter)))}, p95 ${format(percentile(cold(adapter), 0.95))} (bare engine mean ${format(mean(cold(bare)))})`);
  console.log(`  warm steps:                      mean ${format(mean(warm(adapter)))}, p95 ${format(percentile(warm(adapter), 0.95))} (bare engine mean ${format(mean(warm(bare)))})`);
  console.log(`  all steps:                       mean ${format(mean(adapterAll))}, p95 ${format(p95)} (target <= ${TARGET_P95_MS} ms)`);
  console.log(`  ratio to the bare engine:        ${ratio.toFixed(2)} (target <= ${TARGET_RATIO})`);
  if (p95 > TARGET_P95_MS) console.log(`FAIL physics ${layout.name}: p95 step ${format(p95)} is above ${TARGET_P95_MS} ms`);
  if (ratio > TARGET_RATIO) console.log(`FAIL physics ${layout.name}: ratio ${ratio.toFixed(2)} to the bare engine is above ${TARGET_RATIO}`);
}

function main(): void {
  report(pileLayout());
  report(tilemapLayout());
}

try {
  main();
} catch (error) {
  console.error(error instanceof Error ? error.message : error);
  process.exit(1);
}
