// Headless frame-tick benchmark: generated scenes of 1,000 entities with 200 scripts and of 4,000
// entities with 800 scripts, each script moving its transform every frame, run for 600 frames
// from a manual frame source. Prints the first start and first frame of a game in this process
// (cold), the median tick (warm), its ratio to a plain loop making the same writes through
// references held from the start (the floor), and how the tick grows with the scene. The engine
// keeps optimising the once-per-frame code for a few thousand frames, so the tick and the floor
// are also measured again after a longer run of play (steady).
import { createSpriteRenderer, createScript, createTransform } from '../../src/engine/components/factories';
import { GameRuntime } from '../../src/runtime/GameRuntime';
import { ManualFrameSource } from '../../src/runtime/frameSource';
import { compileScriptAsset } from '../../src/script-workspace/compiler/compileScriptAsset';
import type { AssetData, EntityData, ProjectData, SceneData, TransformComponent } from '../../src/shared/types';
import { median, ms, percentile, reportAgainstTarget } from '../support/figures';
import { runAnimationSection } from './animationBench';

interface Size {
  entities: number;
  scripted: number;
}

const SMALL: Size = { entities: 1000, scripted: 200 };
const LARGE: Size = { entities: 4000, scripted: 800 };
const FRAMES = 600;
const WARMUP_FRAMES = 120;
// Frames played between the warm measurement and the steady one (45 s of play in all).
const STEADY_AFTER_FRAMES = 2000;
const FRAME_MS = 1000 / 60;

const MOVER_SOURCE = `import { Script, property } from '@engine/runtime';

export default class Mover extends Script {
  @property() speed = 120;
  @property() amplitude = 20;
  private elapsed = 0;

  update(delta: number): void {
    this.elapsed += delta;
    const position = this.transform.position;
    position.x += this.speed * delta;
    position.y = Math.sin(this.elapsed) * this.amplitude;
  }
}
`;

function entityRecord(index: number, scriptAssetId: string | null): EntityData {
  const components: EntityData['components'] = [createTransform({ x: index * 2, y: 0 }), createSpriteRenderer(null, { x: 16, y: 16 })];
  if (scriptAssetId) components.push({ ...createScript(scriptAssetId), properties: { speed: 60 + (index % 7) } });
  return { id: `entity_${index}`, name: `Entity ${index}`, enabled: true, parentId: null, children: [], components };
}

function generatedProject(script: AssetData, size: Size): ProjectData {
  // Scripted entities are spread through the scene so lookups are not all near the front.
  const step = size.entities / size.scripted;
  const entities = Array.from({ length: size.entities }, (_, index) => entityRecord(index, index % step === 0 ? script.id : null));
  const scene: SceneData = { schemaVersion: 1, id: 'scene_bench', name: 'Bench', entities, rootEntityIds: entities.map((entity) => entity.id) };
  return {
    schemaVersion: 1,
    id: 'project_bench',
    name: 'Bench',
    activeSceneId: scene.id,
    settings: { width: 1280, height: 720, backgroundColor: '#171c19', gridSize: 32 },
    input: { actions: [] } as unknown as ProjectData['input'],
    scenes: [scene],
    assets: [script],
    animations: [],
    animatorControllers: [],
    prefabs: [],
  };
}

interface RuntimeRun {
  /** The start of the game: scene copy, systems, every script created and started. */
  startMs: number;
  /** The first frame after the start, before the engine has optimised anything. */
  firstTickMs: number;
  ticks: number[];
  steadyTicks: number[];
  errors: number;
}

// Times `frames` calls of `run`, each on its own.
function timed(frames: number, run: () => void): number[] {
  const ticks: number[] = [];
  for (let i = 0; i < frames; i += 1) {
    const started = performance.now();
    run();
    ticks.push(performance.now() - started);
  }
  return ticks;
}

async function runtimeTicks(project: ProjectData): Promise<RuntimeRun> {
  const frames = new ManualFrameSource(0);
  let errors = 0;
  const runtime = new GameRuntime(
    project,
    project.activeSceneId,
    {
      onFrame: () => {},
      onLog: (level, message) => {
        if (level === 'error') {
          errors += 1;
          if (errors === 1) console.error(message);
        }
      },
    },
    { frameSource: frames },
  );
  const startBegan = performance.now();
  await runtime.start(null);
  const startMs = performance.now() - startBegan;
  const firstBegan = performance.now();
  frames.frame(FRAME_MS);
  const firstTickMs = performance.now() - firstBegan;
  for (let i = 0; i < WARMUP_FRAMES; i += 1) frames.frame(FRAME_MS);
  const ticks = timed(FRAMES, () => frames.frame(FRAME_MS));
  for (let i = 0; i < STEADY_AFTER_FRAMES; i += 1) frames.frame(FRAME_MS);
  const steadyTicks = timed(FRAMES, () => frames.frame(FRAME_MS));
  const moved = runtime.getScene().entities[0].components[0] as TransformComponent;
  if (!(moved.position.x > 0)) throw new Error('the scripts did not move their transforms');
  runtime.stop();
  return { startMs, firstTickMs, ticks, steadyTicks, errors };
}

interface Mover {
  id: string;
  speed: number;
  amplitude: number;
  elapsed: number;
}

// The same writes without the runtime: each mover finds its entity record and Transform by a scan
// of the scene's lists and writes the new position. Slower than the runtime, so no baseline; it
// is printed to show what the lookups alone would cost.
function plainLoopWithLookup(scene: SceneData, movers: Mover[], delta: number): void {
  for (const mover of movers) {
    mover.elapsed += delta;
    const entity = scene.entities.find((candidate) => candidate.id === mover.id) as EntityData;
    const transform = entity.components.find((component) => component.type === 'Transform') as TransformComponent;
    transform.position = { x: transform.position.x + mover.speed * delta, y: Math.sin(mover.elapsed) * mover.amplitude };
  }
}

// The floor: the writes alone, through references held from the start.
function plainLoopDirect(transforms: TransformComponent[], movers: Mover[], delta: number): void {
  for (let i = 0; i < movers.length; i += 1) {
    const mover = movers[i];
    mover.elapsed += delta;
    const transform = transforms[i];
    transform.position = { x: transform.position.x + mover.speed * delta, y: Math.sin(mover.elapsed) * mover.amplitude };
  }
}

function plainTicks(project: ProjectData, direct: boolean): { ticks: number[]; steadyTicks: number[] } {
  const scene = structuredClone(project.scenes[0]);
  const scripted = scene.entities.filter((entity) => entity.components.some((component) => component.type === 'Script'));
  const movers: Mover[] = scripted.map((entity) => ({ id: entity.id, speed: 60, amplitude: 20, elapsed: 0 }));
  const transforms = scripted.map((entity) => entity.components[0] as TransformComponent);
  const delta = FRAME_MS / 1000;
  const run = () => (direct ? plainLoopDirect(transforms, movers, delta) : plainLoopWithLookup(scene, movers, delta));
  for (let i = 0; i < WARMUP_FRAMES; i += 1) run();
  const ticks = timed(FRAMES, run);
  for (let i = 0; i < STEADY_AFTER_FRAMES; i += 1) run();
  return { ticks, steadyTicks: timed(FRAMES, run) };
}

interface SizeFigures {
  run: RuntimeRun;
  tick: number;
  held: number;
  byId: number;
  steadyTick: number;
  steadyHeld: number;
}

function measureSize(script: AssetData, size: Size): Promise<SizeFigures> {
  const project = generatedProject(script, size);
  return runtimeTicks(project).then((run) => {
    const held = plainTicks(project, true);
    return {
      run,
      tick: median(run.ticks),
      held: median(held.ticks),
      byId: median(plainTicks(project, false).ticks),
      steadyTick: median(run.steadyTicks),
      steadyHeld: median(held.steadyTicks),
    };
  });
}

async function main(): Promise<void> {
  const compileBegan = performance.now();
  const script = await compileScriptAsset({
    id: 'asset_mover',
    name: 'Mover.ts',
    type: 'script',
    mimeType: 'text/typescript',
    src: '',
    size: 0,
    sourceText: MOVER_SOURCE,
  } as AssetData);
  const compileMs = performance.now() - compileBegan;
  if (typeof script.compiledSource !== 'string') throw new Error(`Mover.ts did not compile: ${script.diagnostics?.join('; ')}`);
  // The small scene runs first, so its start and first frame are the cold figures of this process.
  const small = await measureSize(script, SMALL);
  const large = await measureSize(script, LARGE);
  console.log(
    `runtime: headless frames from a manual frame source, ${FRAMES} measured after ${WARMUP_FRAMES + 1} warm-up frames, and ${FRAMES} more after ${STEADY_AFTER_FRAMES} further frames`,
  );
  console.log(`cold, first in this process: TypeScript load and compile of the script ${ms(compileMs)}; game start ${ms(small.run.startMs)}; first frame ${ms(small.run.firstTickMs, 3)}`);
  let errors = 0;
  for (const [size, figures] of [
    [SMALL, small],
    [LARGE, large],
  ] as const) {
    const name = `${size.entities.toLocaleString('en')} entities / ${size.scripted} scripts`;
    console.log(`${name}: game start ${ms(figures.run.startMs)}, first frame ${ms(figures.run.firstTickMs, 3)}`);
    const tickShown = `${ms(figures.tick, 4)} (p95 ${ms(percentile(figures.run.ticks, 0.95), 4)})`;
    if (size === SMALL) reportAgainstTarget(`${name}, median tick`, figures.tick, 2, tickShown, ' ms');
    else console.log(`${name}, median tick: ${tickShown}`);
    console.log(`${name}, plain loop with held references: ${ms(figures.held, 4)}; with records found by a scan: ${ms(figures.byId, 4)}`);
    reportAgainstTarget(`${name}, tick ratio to the held-reference loop`, figures.tick / figures.held, 10, (figures.tick / figures.held).toFixed(2));
    const steady = figures.steadyTick / figures.steadyHeld;
    console.log(`${name}, steady (after ${STEADY_AFTER_FRAMES} more frames): median tick ${ms(figures.steadyTick, 4)}; held-reference loop ${ms(figures.steadyHeld, 4)}`);
    reportAgainstTarget(`${name}, steady tick ratio to the held-reference loop`, steady, 10, steady.toFixed(2));
    errors += figures.run.errors;
  }
  // Four times the entities and scripts: linear growth is 4.
  reportAgainstTarget('tick growth, 4,000/800 over 1,000/200', large.tick / small.tick, 4.4, (large.tick / small.tick).toFixed(2));
  if (errors > 0) throw new Error(`${errors} script errors during the run`);
  await runAnimationSection();
}
main().catch((error) => {
  console.error(error instanceof Error ? error.message : error);
  process.exit(1);
});
