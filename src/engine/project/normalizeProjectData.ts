// The load normalisation: fills defaults, migrates older shapes, clamps values and rejects broken
// documents with fixed messages. The steps run in a fixed order on a deep copy of the input.
//
// Wrongly typed fields never reach code that would fail on them: lists that are not arrays count as
// empty, list entries that must be records and are not carry nothing and are dropped, and numbers
// that are not finite count as missing. Everything else of a wrong type is carried through.
import type {
  AnimationClip,
  AnimationEventMarker,
  AnimatorController,
  AnimatorComponent,
  AssetData,
  AssetFolder,
  AudioMixerSettings,
  EntityData,
  InputConfiguration,
  PrefabData,
  ProjectData,
  SceneData,
} from '../../shared/types';
import { DEFAULT_INPUT_CONFIGURATION, DEFAULT_LAYERS } from '../../shared/types';
import {
  cloneValue,
  getAnimationClipDuration,
  getAnimationEventTime,
  hasOwn,
  isFiniteNumber,
  isRecord,
  isVector2,
  overlay,
  setOwn,
  type PlainRecord,
} from '../../shared/utils';
import { normalizeAssetRecord } from '../assets';
import { completeEntityComponents } from '../components';
import { validateSceneData } from '../core/sceneValidation';
import { withDefaultDeviceBindings } from './inputMigration';

const MIN_WIDTH = 320;
const MIN_HEIGHT = 180;

const recordsOf = <T>(value: unknown): T[] => (Array.isArray(value) ? (value.filter(isRecord) as T[]) : []);
const clamp01 = (value: number): number => Math.min(1, Math.max(0, value));
const finiteOr = (value: unknown, fallback: number): number => (isFiniteNumber(value) ? value : fallback);
const trimmedOr = (value: unknown, fallback: string): string =>
  (typeof value === 'string' ? value.trim() : '') || fallback;

function uniqueKeepFirst<T>(values: Iterable<T>): T[] {
  return [...new Set(values)];
}

function hasDuplicates(values: unknown[]): boolean {
  return new Set(values).size !== values.length;
}

/**
 * Returns a normalised deep copy of a document that passed `isProjectData`, or throws one of the
 * fixed messages. The argument is never changed.
 */
export function normalizeProjectData(value: ProjectData): ProjectData {
  return normalizeOwnedProjectData(cloneValue(value));
}

/** The same normalisation on a value the caller owns (freshly parsed text): it is changed in place. */
export function normalizeOwnedProjectData(project: ProjectData): ProjectData {
  const doc = project as unknown as PlainRecord & ProjectData;

  // 1-3: name, scenes, resolution.
  if (doc.name.trim() === '') throw new Error('Project name cannot be empty');
  doc.scenes = recordsOf<SceneData>(doc.scenes);
  if (doc.scenes.length === 0) throw new Error('A project must contain at least one scene');
  const settings = isRecord(doc.settings) ? doc.settings : undefined;
  if (!settings || !isFiniteNumber(settings.width) || settings.width < MIN_WIDTH ||
      !isFiniteNumber(settings.height) || settings.height < MIN_HEIGHT) {
    throw new Error('Project resolution must be at least 320 × 180');
  }

  // 4: identifiers.
  if (hasDuplicates(doc.scenes.map((scene) => scene.id))) throw new Error('Project contains duplicate scene IDs');
  doc.assets = recordsOf<AssetData>(doc.assets);
  if (hasDuplicates(doc.assets.map((asset) => asset.id))) throw new Error('Project contains duplicate asset IDs');

  // 5-6: folders form a forest; assets point at existing folders.
  doc.assetFolders = normalizeAssetFolders(doc.assetFolders);
  const folderIds = new Set(doc.assetFolders.map((folder) => folder.id));
  for (const asset of doc.assets) {
    if (asset.folderId !== undefined && asset.folderId !== null && !folderIds.has(asset.folderId)) asset.folderId = null;
  }

  // 7: input map.
  let input = isRecord(doc.input) ? (doc.input as unknown as InputConfiguration) : cloneValue(DEFAULT_INPUT_CONFIGURATION);
  if (!Array.isArray(input.actions)) input = { ...input, actions: [] };
  doc.input = withDefaultDeviceBindings(input);

  // 8-10: layers, collision matrix, audio mixer.
  settings.layers = normalizeLayers(settings.layers);
  settings.collisionMatrix = normalizeCollisionMatrix(settings.collisionMatrix, settings.layers as string[]);
  settings.audioMixer = normalizeAudioMixer(settings.audioMixer);

  // 11: lists that older documents lack.
  doc.animations = recordsOf<AnimationClip>(doc.animations);
  doc.animatorControllers = recordsOf<AnimatorController>(doc.animatorControllers);
  doc.prefabs = recordsOf<PrefabData>(doc.prefabs);

  // 12-13: scenes and prefab entities.
  for (const scene of doc.scenes) normalizeScene(scene);
  for (const prefab of doc.prefabs) prefab.entities = normalizeEntities(prefab.entities);

  // 14: asset records.
  doc.assets = doc.assets.map((asset) => normalizeAssetRecord(asset));

  // 15: clips.
  for (const clip of doc.animations) normalizeClip(clip);

  // 16-17: controllers, each followed by its asset record when none points to it.
  const clipIds = new Set(doc.animations.map((clip) => clip.id));
  for (const controller of doc.animatorControllers) {
    normalizeController(controller, clipIds);
    ensureControllerAsset(doc.assets, controller);
  }

  // 18: scene animators follow their controllers.
  const controllers = new Map(doc.animatorControllers.map((controller) => [controller.id, controller]));
  for (const scene of doc.scenes) {
    for (const entity of scene.entities) {
      for (const component of entity.components) {
        if (component.type === 'Animator') linkAnimator(component, controllers);
      }
    }
  }

  // 19-20: active scene and hierarchy.
  if (!doc.scenes.some((scene) => scene.id === doc.activeSceneId)) {
    throw new Error('Project references an active scene that does not exist');
  }
  for (const scene of doc.scenes) validateSceneData(scene);
  return doc;
}

function normalizeAssetFolders(stored: unknown): AssetFolder[] {
  const folders: AssetFolder[] = recordsOf<PlainRecord>(stored)
    .filter((entry) => typeof entry.id === 'string' && typeof entry.name === 'string')
    .map((entry) => ({
      id: entry.id as string,
      name: trimmedOr(entry.name, 'Folder'),
      parentId: typeof entry.parentId === 'string' ? entry.parentId : null,
    }));
  if (hasDuplicates(folders.map((folder) => folder.id))) throw new Error('Project contains duplicate asset folder IDs');
  const byId = new Map(folders.map((folder) => [folder.id, folder]));
  for (const folder of folders) {
    if (folder.parentId === folder.id || (folder.parentId !== null && !byId.has(folder.parentId))) folder.parentId = null;
  }
  // Walks see the repairs made for earlier folders, so of two folders that name each other only the first moves.
  for (const start of folders) {
    const visited = new Set<AssetFolder>([start]);
    let current = start.parentId === null ? undefined : byId.get(start.parentId);
    while (current) {
      if (visited.has(current)) {
        start.parentId = null;
        break;
      }
      visited.add(current);
      current = current.parentId === null ? undefined : byId.get(current.parentId);
    }
  }
  return folders;
}

function normalizeLayers(stored: unknown): string[] {
  const layers = Array.isArray(stored) ? stored : DEFAULT_LAYERS;
  return uniqueKeepFirst([
    'Default',
    ...layers.filter((name): name is string => typeof name === 'string' && name !== ''),
  ]);
}

type Matrix = Record<string, Record<string, boolean>>;

function storedEntry(matrix: PlainRecord, a: string, b: string): boolean | undefined {
  const row = hasOwn(matrix, a) ? matrix[a] : undefined;
  if (!isRecord(row) || !hasOwn(row, b)) return undefined;
  const value = row[b];
  return typeof value === 'boolean' ? value : undefined;
}

function rowOf(matrix: PlainRecord, layer: string): PlainRecord {
  const row = hasOwn(matrix, layer) ? matrix[layer] : undefined;
  if (isRecord(row)) return row;
  const created: PlainRecord = {};
  setOwn(matrix, layer, created);
  return created;
}

function normalizeCollisionMatrix(stored: unknown, layers: readonly string[]): Matrix {
  const matrix: PlainRecord = isRecord(stored) ? stored : {};
  for (const a of layers) {
    for (const b of layers) {
      const value = storedEntry(matrix, a, b) ?? storedEntry(matrix, b, a) ?? true;
      setOwn(rowOf(matrix, a), b, value);
      setOwn(rowOf(matrix, b), a, value);
    }
  }
  return matrix as Matrix;
}

function normalizeAudioMixer(stored: unknown): AudioMixerSettings {
  const mixer = isRecord(stored) ? stored : {};
  const buses = isRecord(mixer.busVolumes) ? mixer.busVolumes : {};
  const volume = (value: unknown) => clamp01(finiteOr(value, 1));
  return {
    ...mixer,
    masterVolume: volume(mixer.masterVolume),
    busVolumes: { music: volume(buses.music), sfx: volume(buses.sfx), ui: volume(buses.ui) },
    muted: Boolean(mixer.muted),
  };
}

function normalizeScene(scene: SceneData): void {
  const settings = overlay({ ambientColor: '#000000', ambientIntensity: 0 }, isRecord(scene.settings) ? scene.settings : {});
  settings.ambientIntensity = clamp01(finiteOr(settings.ambientIntensity, 0));
  scene.settings = settings;
  scene.entities = normalizeEntities(scene.entities);
  if (!Array.isArray(scene.rootEntityIds)) scene.rootEntityIds = [];
}

/** Trimmed, non-empty, first of each; most entities have no tags, which costs no copies. */
function normalizedTags(stored: unknown): string[] {
  if (!Array.isArray(stored) || stored.length === 0) return [];
  return uniqueKeepFirst(
    stored
      .filter((tag): tag is string => typeof tag === 'string')
      .map((tag) => tag.trim())
      .filter((tag) => tag !== ''),
  );
}

function normalizeEntities(stored: unknown): EntityData[] {
  const entities = recordsOf<EntityData>(stored);
  for (const entity of entities) {
    entity.tags = normalizedTags(entity.tags);
    entity.layer = trimmedOr(entity.layer, 'Default');
    if (!Array.isArray(entity.children)) entity.children = [];
    entity.components = completeEntityComponents(entity.components);
  }
  return entities;
}

function normalizeClip(clip: AnimationClip): void {
  const frames = recordsOf<NonNullable<AnimationClip['frames']>[number]>(clip.frames);
  if (clip.type === undefined) clip.type = frames.length > 0 ? 'sprite' : 'property';
  clip.fps = Math.max(1, finiteOr(clip.fps, 0) || 12);
  if (clip.playback === undefined) clip.playback = clip.loop ? 'loop' : 'once';
  clip.frames = frames;
  clip.duration = getAnimationClipDuration(clip);
  clip.loop = clip.playback !== 'once';

  const frameIds = new Set(frames.map((frame) => frame.id));
  const events = recordsOf<AnimationEventMarker>(clip.events);
  for (const event of events) {
    event.name = trimmedOr(event.name, 'animationEvent');
    event.time = Math.min(clip.duration, Math.max(0, finiteOr(event.time, 0)));
    if (event.frameId !== undefined && !frameIds.has(event.frameId)) delete event.frameId;
  }
  for (const event of events) if (event.frameId !== undefined) event.time = getAnimationEventTime(clip, event);
  // Array.prototype.sort is stable, so markers at equal times keep their order.
  clip.events = events.sort((a, b) => a.time - b.time);
}

function normalizeController(controller: AnimatorController, clipIds: ReadonlySet<string>): void {
  controller.parameters = recordsOf<AnimatorController['parameters'][number]>(controller.parameters);
  controller.states = recordsOf<AnimatorController['states'][number]>(controller.states);
  controller.transitions = recordsOf<AnimatorController['transitions'][number]>(controller.transitions);

  for (const parameter of controller.parameters) {
    parameter.name = trimmedOr(parameter.name, 'Parameter');
    if (parameter.type === 'bool' || parameter.type === 'trigger') {
      parameter.defaultValue = Boolean(parameter.defaultValue);
    } else {
      const numeric = Number(parameter.defaultValue);
      parameter.defaultValue = Number.isFinite(numeric) ? numeric : 0;
    }
  }
  for (const state of controller.states) {
    state.name = trimmedOr(state.name, 'State');
    state.speed = isFiniteNumber(state.speed) ? Math.max(0, state.speed) : 1;
    if (!isVector2(state.position)) state.position = { x: 220, y: 120 };
    if (state.clipId === undefined || state.clipId === null || !clipIds.has(state.clipId)) state.clipId = null;
  }
  const stateIds = new Set(controller.states.map((state) => state.id));
  if (typeof controller.defaultStateId !== 'string' || !stateIds.has(controller.defaultStateId)) {
    controller.defaultStateId = controller.states.length > 0 ? controller.states[0].id : null;
  }
  const parameterIds = new Set(controller.parameters.map((parameter) => parameter.id));
  controller.transitions = controller.transitions.filter(
    (transition) =>
      stateIds.has(transition.toStateId) && (transition.fromStateId === null || stateIds.has(transition.fromStateId)),
  );
  for (const transition of controller.transitions) {
    transition.duration = Math.max(0, finiteOr(transition.duration, 0));
    // A stored exit time of 0 (leave at once) is kept; only a missing one becomes a full playback.
    transition.exitTime = Math.max(0, finiteOr(transition.exitTime, 1));
    transition.conditions = recordsOf<AnimatorController['transitions'][number]['conditions'][number]>(
      transition.conditions,
    ).filter((condition) => parameterIds.has(condition.parameterId));
  }
}

function ensureControllerAsset(assets: AssetData[], controller: AnimatorController): void {
  if (assets.some((asset) => asset.animatorControllerId === controller.id)) return;
  const taken = new Set(assets.map((asset) => asset.id));
  let id = `asset_${controller.id}`;
  while (taken.has(id)) id += '_controller';
  assets.push({
    id,
    name: `${typeof controller.name === 'string' ? controller.name : ''}.controller`,
    type: 'animator-controller',
    mimeType: 'application/x-velto-animator-controller',
    src: '',
    size: 0,
    animatorControllerId: controller.id,
  });
}

function linkAnimator(animator: AnimatorComponent, controllers: ReadonlyMap<string, AnimatorController>): void {
  const controller = animator.controllerId === null ? undefined : controllers.get(animator.controllerId);
  if (!controller) {
    animator.controllerId = null;
    return;
  }
  const stateClips = controller.states.map((state) => state.clipId).filter((clipId): clipId is string => clipId !== null);
  animator.clipIds = uniqueKeepFirst([...(Array.isArray(animator.clipIds) ? animator.clipIds : []), ...stateClips]);
}
