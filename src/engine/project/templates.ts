// The three kinds of new project the editor offers. Templates are stored-form documents: their clips
// carry no type, fps or playback, and the loader completes them like any older document.
import type {
  AnimationClip,
  AnimatorController,
  AssetData,
  EngineComponent,
  ProjectData,
  SceneData,
  TransformComponent,
  Vector2,
} from '../../shared/types';
import { DEFAULT_INPUT_CONFIGURATION, DEFAULT_LAYERS } from '../../shared/types';
import { cloneValue, createId } from '../../shared/utils';
import {
  createAnimator,
  createBoxCollider2D,
  createCamera2D,
  createCapsuleCollider2D,
  createCircleCollider2D,
  createRigidbody2D,
  createScript,
  createSpriteRenderer,
  createTransform,
  vec,
} from '../components';
import { Scene } from '../core/Scene';

export type ProjectTemplateId = 'empty' | 'platformer' | 'topdown';

export interface ProjectTemplateDefinition {
  id: ProjectTemplateId;
  name: string;
  description: string;
  features: string[];
}

export const PROJECT_TEMPLATES: readonly ProjectTemplateDefinition[] = [
  {
    id: 'empty',
    name: 'Empty Project',
    description: 'A clean scene with a configured camera.',
    features: ['Camera', 'Input map', 'Blank scene'],
  },
  {
    id: 'platformer',
    name: 'Platformer',
    description: 'Physics movement, jumping, follow camera, and animation.',
    features: ['Gravity', 'Ground', 'Jump', 'Idle clip'],
  },
  {
    id: 'topdown',
    name: 'Top-down Game',
    description: 'Four-direction movement in a bounded arena.',
    features: ['WASD movement', 'Camera follow', 'Arena collision'],
  },
];

export function createProjectFromTemplate(id: string): ProjectData {
  switch (id) {
    case 'empty':
      return createEmptyProject();
    case 'topdown':
      return createTopDownProject();
    default:
      return createStarterProject();
  }
}

interface ProjectParts {
  name: string;
  backgroundColor: string;
  scene: SceneData;
  assets?: AssetData[];
  animations?: AnimationClip[];
  animatorControllers?: AnimatorController[];
}

function buildProject(parts: ProjectParts): ProjectData {
  return {
    schemaVersion: 1,
    id: createId('project'),
    name: parts.name,
    activeSceneId: parts.scene.id,
    settings: {
      width: 1280,
      height: 720,
      backgroundColor: parts.backgroundColor,
      gridSize: 32,
      layers: [...DEFAULT_LAYERS],
      collisionMatrix: {},
    },
    input: cloneValue(DEFAULT_INPUT_CONFIGURATION),
    scenes: [parts.scene],
    assets: parts.assets ?? [],
    assetFolders: [],
    animations: parts.animations ?? [],
    animatorControllers: parts.animatorControllers ?? [],
    prefabs: [],
  };
}

interface EntitySpec {
  name: string;
  parentId?: string | null;
  components?: EngineComponent[];
  position?: Vector2;
  layer?: string;
  tags?: string[];
}

function addEntity(scene: Scene, entry: EntitySpec): string {
  const components: EngineComponent[] = [
    ...(entry.position ? [createTransform(entry.position) as TransformComponent] : []),
    ...(entry.components ?? []),
  ];
  const entity = scene.createEntity(entry.name, entry.parentId ?? null, components);
  if (entry.layer !== undefined || entry.tags !== undefined) {
    scene.updateEntity(entity.id, {
      ...(entry.layer !== undefined ? { layer: entry.layer } : {}),
      ...(entry.tags !== undefined ? { tags: entry.tags } : {}),
    });
  }
  return entity.id;
}

function sprite(size: Vector2, tint: string, changes: Partial<ReturnType<typeof createSpriteRenderer>> = {}) {
  return { ...createSpriteRenderer(null, size), tint, ...changes };
}

/** A property clip that bounces the y scale: 1 at the start, the peak at half time, 1 at the end. */
function scaleBounceClip(name: string, duration: number, loop: boolean, peak: number): AnimationClip {
  const key = (time: number, value: number) => ({ id: createId('key'), time, value, interpolation: 'linear' as const });
  return {
    id: createId('animation'),
    name,
    duration,
    loop,
    speed: 1,
    tracks: [
      {
        id: createId('track'),
        property: 'transform.scale.y',
        keyframes: [key(0, 1), key(duration / 2, peak), key(duration, 1)],
      },
    ],
    events: [],
  };
}

interface PlayerAnimation {
  controller: AnimatorController;
  asset: AssetData;
}

function playerAnimator(clips: readonly AnimationClip[]): PlayerAnimation {
  const states = clips.map((clip, index) => ({
    id: createId('animation_state'),
    name: clip.name,
    clipId: clip.id,
    speed: 1,
    position: vec(220 + 170 * index, 120),
  }));
  const controller: AnimatorController = {
    id: createId('animator_controller'),
    name: 'Player Animator',
    defaultStateId: states[0]?.id ?? null,
    parameters: [],
    states,
    transitions: [],
  };
  const asset: AssetData = {
    id: createId('asset'),
    name: `${controller.name}.controller`,
    type: 'animator-controller',
    mimeType: 'application/x-velto-animator-controller',
    src: '',
    size: 0,
    animatorControllerId: controller.id,
  };
  return { controller, asset };
}

function animatorFor(clips: readonly AnimationClip[], controller: AnimatorController) {
  return {
    ...createAnimator(),
    controllerId: controller.id,
    clipIds: clips.map((clip) => clip.id),
    defaultClipId: clips[0].id,
  };
}

function solidBlock(name: string, parentId: string, position: Vector2, size: Vector2): EntitySpec {
  return {
    name,
    parentId,
    position,
    components: [sprite(size, '#3b4841', { sortingLayer: -1 }), createRigidbody2D('static'), createBoxCollider2D(size)],
    layer: 'Ground',
    tags: ['Ground', 'Terrain'],
  };
}

export function createEmptyProject(): ProjectData {
  const scene = Scene.create('Main Scene');
  addEntity(scene, { name: 'Main Camera', components: [createCamera2D(vec(1280, 720))] });
  return buildProject({ name: 'Untitled Game', backgroundColor: '#171c19', scene: scene.serialize() });
}

/** The platformer template. */
export function createStarterProject(): ProjectData {
  const clips = [
    scaleBounceClip('Idle', 0.8, true, 0.96),
    scaleBounceClip('Walk', 0.3, true, 0.9),
    scaleBounceClip('Jump', 0.35, false, 1.08),
  ];
  const { controller, asset } = playerAnimator(clips);

  const scene = Scene.create('Main Scene');
  const world = addEntity(scene, { name: 'World' });
  const environment = addEntity(scene, { name: 'Environment', parentId: world });
  addEntity(scene, solidBlock('Ground', environment, vec(0, 230), vec(680, 72)));
  const player = addEntity(scene, {
    name: 'Player',
    parentId: world,
    position: vec(-120, 120),
    components: [
      sprite(vec(82, 104), '#9fe870'),
      createRigidbody2D('dynamic'),
      { ...createCapsuleCollider2D(vec(68, 100)), name: 'Main Body' },
      animatorFor(clips, controller),
      createScript('builtin:platformer-controller'),
    ],
    layer: 'Player',
    tags: ['Player'],
  });
  addEntity(scene, {
    name: 'Spawn Point',
    parentId: world,
    position: vec(120, 140),
    components: [sprite(vec(54, 54), '#f0a45d', { alpha: 0.9 })],
  });
  addEntity(scene, {
    name: 'Main Camera',
    components: [{ ...createCamera2D(vec(1280, 720)), followTargetId: player, followSmoothing: 6 }],
  });

  return buildProject({
    name: 'Liminal Grove',
    backgroundColor: '#171c19',
    scene: scene.serialize(),
    assets: [asset],
    animations: clips,
    animatorControllers: [controller],
  });
}

export function createTopDownProject(): ProjectData {
  const clips = [scaleBounceClip('Idle', 0.8, true, 0.97), scaleBounceClip('Walk', 0.28, true, 0.9)];
  const { controller, asset } = playerAnimator(clips);

  const scene = Scene.create('Arena');
  const world = addEntity(scene, { name: 'World' });
  const player = addEntity(scene, {
    name: 'Player',
    parentId: world,
    position: vec(0, 0),
    components: [
      sprite(vec(72, 72), '#86afc2'),
      { ...createRigidbody2D('dynamic'), gravityScale: 0 },
      createCircleCollider2D(34),
      animatorFor(clips, controller),
      createScript('builtin:top-down-controller'),
    ],
    layer: 'Player',
    tags: ['Player'],
  });
  addEntity(scene, solidBlock('North Wall', world, vec(0, -300), vec(900, 48)));
  addEntity(scene, solidBlock('South Wall', world, vec(0, 300), vec(900, 48)));
  addEntity(scene, solidBlock('West Wall', world, vec(-450, 0), vec(48, 648)));
  addEntity(scene, solidBlock('East Wall', world, vec(450, 0), vec(48, 648)));
  addEntity(scene, {
    name: 'Main Camera',
    components: [
      {
        ...createCamera2D(vec(1280, 720)),
        followTargetId: player,
        followSmoothing: 7,
        bounds: { enabled: true, min: vec(-250, -120), max: vec(250, 120) },
      },
    ],
  });

  return buildProject({
    name: 'Neon Arena',
    backgroundColor: '#151a1d',
    scene: scene.serialize(),
    assets: [asset],
    animations: clips,
    animatorControllers: [controller],
  });
}
