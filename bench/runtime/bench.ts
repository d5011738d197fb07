// Headless frame-tick benchmark: a generated scene of 1,000 entities, 200 of them carrying a
// script that moves its transform every frame, run for 600 frames from a manual frame source.
// Prints the median tick time and its ratio to a plain loop doing the same transform writes.
import { createSpriteRenderer, createScript, createTransform } from '../../src/engine/components/factories';
import { GameRuntime } from '../../src/runtime/GameRuntime';
import { ManualFrameSource } from '../../src/runtime/frameSource';
import { compileScriptAsset } from '../../src/script-workspace/compiler/compileScriptAsset';
import type { AssetData, EntityData, ProjectData, SceneData, TransformComponent } from '../../src/shared/types';

const ENTITIES = 1000;
const SCRIPTED = 200;
const FRAMES = 600;
const WARMUP_FRAMES = 120;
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

function generatedProject(script: AssetData): ProjectData {
  // Scripted entities are spread through the scene so lookups are not all near the front.
  const step = ENTITIES / SCRIPTED;
  const entities = Array.from({ length: ENTITIES }, (_, index) => entityRecord(index, index % step === 0 ? script.id : null));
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

function median(values: number[]): number {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
}

function percentile(values: number[], fraction: number): number {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor(sorted.length * fraction))];
}

async function runtimeTicks(project: ProjectData): Promise<{ ticks: number[]; errors: number }> {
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
  await runtime.start(null);
  for (let i = 0; i < WARMUP_FRAMES; i += 1) frames.frame(FRAME_MS);
  const ticks: number[] = [];
  for (let i = 0; i < FRAMES; i += 1) {
    const started = performance.now();
    frames.frame(FRAME_MS);
    ticks.push(performance.now() - started);
  }
  const moved = runtime.getScene().entities[0].components[0] as TransformComponent;
  if (!(moved.position.x > 0)) throw new Error('the scripts did not move their transforms');
  runtime.stop();
  return { ticks, errors };
}

interface Mover {
  id: string;
  speed: number;
  amplitude: number;
  elapsed: number;
}

// The same writes without the runtime: each mover finds its entity record and Transform by id in
// the scene's lists, as every entity view does, and writes the new position.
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

function plainTicks(project: ProjectData, direct: boolean): number[] {
  const scene = structuredClone(project.scenes[0]);
  const scripted = scene.entities.filter((entity) => entity.components.some((component) => component.type === 'Script'));
  const movers: Mover[] = scripted.map((entity) => ({ id: entity.id, speed: 60, amplitude: 20, elapsed: 0 }));
  const transforms = scripted.map((entity) => entity.components[0] as TransformComponent);
  const delta = FRAME_MS / 1000;
  const run = () => (direct ? plainLoopDirect(transforms, movers, delta) : plainLoopWithLookup(scene, movers, delta));
  for (let i = 0; i < WARMUP_FRAMES; i += 1) run();
  const ticks: number[] = [];
  for (let i = 0; i < FRAMES; i += 1) {
    const started = performance.now();
    run();
    ticks.push(performance.now() - started);
  }
  return ticks;
}

async function main(): Promise<void> {
  const script = await compileScriptAsset({
    id: 'asset_mover',
    name: 'Mover.ts',
    type: 'script',
    mimeType: 'text/typescript',
    src: '',
    size: 0,
    sourceText: MOVER_SOURCE,
  } as AssetData);
  if (typeof script.compiledSource !== 'string') throw new Error(`Mover.ts did not compile: ${script.diagnostics?.join('; ')}`);
  const project = generatedProject(script);
  const { ticks, errors } = await runtimeTicks(project);
  const lookup = plainTicks(project, false);
  const direct = plainTicks(project, true);
  const tickMedian = median(ticks);
  const lookupMedian = median(lookup);
  const directMedian = median(direct);
  const format = (ms: number) => `${ms.toFixed(4)} ms`;
  console.log(`runtime: ${ENTITIES} entities, ${SCRIPTED} script instances, ${FRAMES} headless frames`);
  console.log(`median tick:                      ${format(tickMedian)} (p95 ${format(percentile(ticks, 0.95))}, target <= 2 ms)`);
  console.log(`plain loop, records found by id:  ${format(lookupMedian)}`);
  console.log(`plain loop, held references:      ${format(directMedian)}`);
  console.log(`ratio to the plain loop (by id):  ${(tickMedian / lookupMedian).toFixed(2)} (target <= 3)`);
  console.log(`ratio to held references:         ${(tickMedian / directMedian).toFixed(2)}`);
  if (errors > 0) throw new Error(`${errors} script errors during the run`);
}

main().catch((error) => {
  console.error(error instanceof Error ? error.message : error);
  process.exit(1);
});
