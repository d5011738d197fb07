// Animation section of the runtime benchmark: 1,000 entities, each with a SpriteRenderer and an
// Animator whose controller plays an 8-frame sprite clip and switches on a parameter. Measured the
// way a game runs it (GameRuntime ticks from a manual frame source), against the same scene with
// the Animators removed, in alternating rounds; plus the animation update alone, cold and warm.
import { createAnimator, createSpriteRenderer, createTransform } from '../../src/engine/components/factories';
import { AnimationSystem } from '../../src/runtime/animation/AnimationSystem';
import { GameRuntime } from '../../src/runtime/GameRuntime';
import { ManualFrameSource } from '../../src/runtime/frameSource';
import type { AnimationClip, AnimatorController, EntityData, ProjectData, SceneData, SpriteRendererComponent } from '../../src/shared/types';
import { median, ms, percentile, reportAgainstTarget } from '../support/figures';

const ENTITIES = 1000;
const FRAMES = 400;
const WARMUP_FRAMES = 60;
const ROUNDS = 3;
const FRAME_MS = 1000 / 60;
const TARGET_ADDED_MS = 1;

function spriteClip(id: string, name: string, frames: number): AnimationClip {
  return {
    id,
    name,
    type: 'sprite',
    duration: 0,
    loop: true,
    playback: 'loop',
    speed: 1,
    fps: 12,
    tracks: [],
    frames: Array.from({ length: frames }, (_, index) => ({ id: `${id}_frame_${index}`, spriteAssetId: `asset_${name}_${index}` })),
    events: [{ id: `${id}_step`, name: 'step', time: 0, frameId: `${id}_frame_${Math.floor(frames / 2)}` }],
  };
}

const RUN = spriteClip('animation_run', 'run', 8);
const IDLE = spriteClip('animation_idle', 'idle', 4);

const CONTROLLER: AnimatorController = {
  id: 'animator_controller_bench',
  name: 'Bench',
  defaultStateId: 'state_run',
  parameters: [{ id: 'param_moving', name: 'Moving', type: 'bool', defaultValue: true }],
  states: [
    { id: 'state_run', name: 'Run', clipId: RUN.id, speed: 1, position: { x: 0, y: 0 } },
    { id: 'state_idle', name: 'Idle', clipId: IDLE.id, speed: 1, position: { x: 0, y: 0 } },
  ],
  transitions: [
    {
      id: 'transition_stop',
      fromStateId: 'state_run',
      toStateId: 'state_idle',
      hasExitTime: false,
      exitTime: 0,
      duration: 0,
      conditions: [{ id: 'condition_stopped', parameterId: 'param_moving', operator: 'equals', value: false }],
    },
  ],
};

function benchProject(animated: boolean): ProjectData {
  const entities: EntityData[] = Array.from({ length: ENTITIES }, (_, index) => {
    const components: EntityData['components'] = [createTransform({ x: index * 2, y: 0 }), createSpriteRenderer(null, { x: 16, y: 16 })];
    if (animated) components.push({ ...createAnimator(), controllerId: CONTROLLER.id, speed: 0.5 + (index % 5) * 0.25 });
    return { id: `entity_${index}`, name: `Entity ${index}`, enabled: true, parentId: null, children: [], components };
  });
  const scene: SceneData = { schemaVersion: 1, id: 'scene_animation_bench', name: 'Bench', entities, rootEntityIds: entities.map((entity) => entity.id) };
  return {
    schemaVersion: 1,
    id: 'project_animation_bench',
    name: 'Animation Bench',
    activeSceneId: scene.id,
    settings: { width: 1280, height: 720, backgroundColor: '#171c19', gridSize: 32 },
    input: { actions: [] } as unknown as ProjectData['input'],
    scenes: [scene],
    assets: [],
    animations: [RUN, IDLE],
    animatorControllers: [CONTROLLER],
    prefabs: [],
  };
}

async function runtimeTicks(project: ProjectData, into: number[]): Promise<SceneData> {
  const frames = new ManualFrameSource(0);
  const runtime = new GameRuntime(project, project.activeSceneId, { onFrame: () => {} }, { frameSource: frames });
  await runtime.start(null);
  for (let i = 0; i < WARMUP_FRAMES; i += 1) frames.frame(FRAME_MS);
  for (let i = 0; i < FRAMES; i += 1) {
    const started = performance.now();
    frames.frame(FRAME_MS);
    into.push(performance.now() - started);
  }
  const scene = runtime.getScene();
  runtime.stop();
  return scene;
}

function updateTicks(project: ProjectData): { cold: number; warm: number[] } {
  const scene = structuredClone(project.scenes[0]);
  const coldStart = performance.now();
  const system = new AnimationSystem(project, scene);
  system.update(FRAME_MS / 1000);
  const cold = performance.now() - coldStart;
  for (let i = 0; i < WARMUP_FRAMES; i += 1) system.update(FRAME_MS / 1000);
  const warm: number[] = [];
  for (let i = 0; i < FRAMES; i += 1) {
    const started = performance.now();
    system.update(FRAME_MS / 1000);
    warm.push(performance.now() - started);
  }
  return { cold, warm };
}

export async function runAnimationSection(): Promise<void> {
  const animated = benchProject(true);
  const plain = benchProject(false);
  const withAnimation: number[] = [];
  const without: number[] = [];
  let played: SceneData | undefined;
  for (let round = 0; round < ROUNDS; round += 1) {
    await runtimeTicks(plain, without);
    played = await runtimeTicks(animated, withAnimation);
  }
  const sprite = played?.entities[0].components.find((component) => component.type === 'SpriteRenderer') as SpriteRendererComponent | undefined;
  if (!sprite?.assetId?.startsWith('asset_run_')) throw new Error('the animators did not switch the sprite frames');
  const { cold, warm } = updateTicks(animated);
  const tickWith = median(withAnimation);
  const tickWithout = median(without);
  const added = tickWith - tickWithout;
  console.log(`animation: ${ENTITIES.toLocaleString('en')} entities with an Animator and a sprite clip, ${ROUNDS} rounds of ${FRAMES} headless frames`);
  console.log(`animation update alone: ${ms(median(warm), 4)} (p95 ${ms(percentile(warm, 0.95), 4)}); cold, the first update with its states made: ${ms(cold, 3)}`);
  console.log(`tick with animation: ${ms(tickWith, 4)} (p95 ${ms(percentile(withAnimation, 0.95), 4)}); without: ${ms(tickWithout, 4)} (p95 ${ms(percentile(without, 0.95), 4)})`);
  console.log(`tick ratio, with animation over without: ${(tickWith / tickWithout).toFixed(2)}`);
  reportAgainstTarget('time animation adds to the tick', added, TARGET_ADDED_MS, ms(added, 4), ' ms');
}
