import { describe, expect, it } from 'vitest';
import type { AnimationClip, AnimatorComponent, AnimatorController, ProjectData, SceneData } from '../../shared/types';
import { DEFAULT_LAYERS } from '../../shared/types';
import { cloneValue } from '../../shared/utils';
import { createAnimator, createTransform } from '../components';
import { normalizeProjectData } from './normalizeProjectData';

type Raw = Record<string, unknown>;

function rawScene(id = 'scene_1', entities: unknown[] = []): Raw {
  return { schemaVersion: 1, id, name: 'Main', entities, rootEntityIds: [] };
}

function rawProject(fields: Raw = {}): ProjectData {
  return {
    schemaVersion: 1,
    id: 'project_1',
    name: 'Game',
    activeSceneId: 'scene_1',
    settings: { width: 1280, height: 720, backgroundColor: '#171c19', gridSize: 32 },
    scenes: [rawScene()],
    assets: [],
    ...fields,
  } as unknown as ProjectData;
}

const entityWith = (id: string, components: unknown[], extra: Raw = {}): Raw => ({
  id,
  name: id,
  enabled: true,
  parentId: null,
  children: [],
  components,
  ...extra,
});

describe('rejections with fixed messages', () => {
  it.each<[string, Raw, string]>([
    ['a blank name', { name: '   ' }, 'Project name cannot be empty'],
    ['no scenes', { scenes: [] }, 'A project must contain at least one scene'],
    ['a width of 319', { settings: { width: 319, height: 720 } }, 'Project resolution must be at least 320 × 180'],
    ['a height of 179', { settings: { width: 1280, height: 179 } }, 'Project resolution must be at least 320 × 180'],
    ['missing settings', { settings: undefined }, 'Project resolution must be at least 320 × 180'],
    ['a non-numeric width', { settings: { width: '1280', height: 720 } }, 'Project resolution must be at least 320 × 180'],
    ['duplicate scene ids', { scenes: [rawScene(), rawScene()] }, 'Project contains duplicate scene IDs'],
    [
      'duplicate asset ids',
      { assets: [{ id: 'asset_1', type: 'json' }, { id: 'asset_1', type: 'json' }] },
      'Project contains duplicate asset IDs',
    ],
    [
      'duplicate folder ids',
      { assetFolders: [{ id: 'f', name: 'A' }, { id: 'f', name: 'B' }] },
      'Project contains duplicate asset folder IDs',
    ],
    ['a missing active scene', { activeSceneId: 'scene_gone' }, 'Project references an active scene that does not exist'],
    [
      'an entity without a Transform',
      { scenes: [rawScene('scene_1', [entityWith('entity_1', [])])] },
      'Entity entity_1 is missing Transform',
    ],
    [
      'a root that has a parent',
      {
        scenes: [
          {
            ...rawScene('scene_1', [
              entityWith('p', [createTransform()], { children: ['c'] }),
              entityWith('c', [createTransform()], { parentId: 'p' }),
            ]),
            rootEntityIds: ['c'],
          },
        ],
      },
      'Scene contains an invalid root entity c',
    ],
  ])('rejects %s', (_label, fields, message) => {
    expect(() => normalizeProjectData(rawProject(fields))).toThrow(message);
  });

  it('accepts exactly 320 × 180', () => {
    expect(normalizeProjectData(rawProject({ settings: { width: 320, height: 180 } })).settings.width).toBe(320);
  });

  it('checks the name before the scenes and the scenes before the resolution', () => {
    expect(() => normalizeProjectData(rawProject({ name: '', scenes: [], settings: {} }))).toThrow('Project name cannot be empty');
    expect(() => normalizeProjectData(rawProject({ scenes: [], settings: {} }))).toThrow('A project must contain at least one scene');
  });
});

describe('settings', () => {
  it.each<[string, unknown, string[]]>([
    ['absent layers get the defaults', undefined, [...DEFAULT_LAYERS]],
    ['an empty list gets only Default', [], ['Default']],
    ['blanks and duplicates go, Default comes first', ['Player', 'Default', '', 'Player'], ['Default', 'Player']],
    ['names are not trimmed', [' UI '], ['Default', ' UI ']],
  ])('%s', (_label, layers, expected) => {
    const project = normalizeProjectData(rawProject({ settings: { width: 1280, height: 720, layers } }));
    expect(project.settings.layers).toEqual(expected);
  });

  it('a single matrix entry becomes symmetric and every other pair collides', () => {
    const project = normalizeProjectData(
      rawProject({ settings: { width: 1280, height: 720, collisionMatrix: { Player: { Enemy: false }, Gone: { X: false } } } }),
    );
    const matrix = project.settings.collisionMatrix ?? {};
    expect(matrix.Player.Enemy).toBe(false);
    expect(matrix.Enemy.Player).toBe(false);
    for (const a of DEFAULT_LAYERS) {
      for (const b of DEFAULT_LAYERS) {
        const pair = [a, b].sort().join('/');
        if (pair !== 'Enemy/Player') expect(matrix[a][b], `${a}/${b}`).toBe(true);
      }
    }
    expect(matrix.Gone).toEqual({ X: false });
  });

  it('audio mixer volumes are clamped, buses rebuilt and muted made a boolean', () => {
    const project = normalizeProjectData(
      rawProject({
        settings: { width: 1280, height: 720, audioMixer: { masterVolume: 3, busVolumes: { music: -1, extra: 0.3 } } },
      }),
    );
    expect(project.settings.audioMixer).toEqual({ masterVolume: 1, busVolumes: { music: 0, sfx: 1, ui: 1 }, muted: false });
    const created = normalizeProjectData(rawProject()).settings.audioMixer;
    expect(created).toEqual({ masterVolume: 1, busVolumes: { music: 1, sfx: 1, ui: 1 }, muted: false });
  });
});

describe('folders', () => {
  it('repairs self, missing and mutual parents into a forest and rebuilds entries', () => {
    const project = normalizeProjectData(
      rawProject({
        assetFolders: [
          { id: 'self', name: ' Art ', parentId: 'self', extra: 1 },
          { id: 'orphan', name: '  ', parentId: 'missing' },
          { id: 'a', name: 'A', parentId: 'b' },
          { id: 'b', name: 'B', parentId: 'a' },
          { id: 5, name: 'dropped' },
          'junk',
        ],
        assets: [
          { id: 'asset_1', type: 'json', folderId: 'ghost' },
          { id: 'asset_2', type: 'json', folderId: 'a' },
          { id: 'asset_3', type: 'json' },
        ],
      }),
    );
    expect(project.assetFolders).toEqual([
      { id: 'self', name: 'Art', parentId: null },
      { id: 'orphan', name: 'Folder', parentId: null },
      { id: 'a', name: 'A', parentId: null },
      { id: 'b', name: 'B', parentId: 'a' },
    ]);
    expect(project.assets.map((asset) => asset.folderId)).toEqual([null, 'a', undefined]);
  });
});

describe('entities', () => {
  it('tags are trimmed and unique, the layer defaults to Default, components are completed', () => {
    const project = normalizeProjectData(
      rawProject({
        scenes: [
          {
            ...rawScene('scene_1', [
              entityWith('e', [createTransform(), { type: 'Camera2D', zoom: 2 }], { tags: [' a', 'a ', '', 'b'], layer: '  ' }),
            ]),
            rootEntityIds: ['e'],
            settings: { ambientIntensity: 4 },
          },
        ],
      }),
    );
    const scene = project.scenes[0];
    expect(scene.settings).toEqual({ ambientColor: '#000000', ambientIntensity: 1 });
    expect(scene.entities[0].tags).toEqual(['a', 'b']);
    expect(scene.entities[0].layer).toBe('Default');
    expect(scene.entities[0].components[1]).toMatchObject({ type: 'Camera2D', zoom: 2, viewport: { x: 1280, y: 720 }, primary: true });
  });

  it('prefab entities are completed too, without the hierarchy checks', () => {
    const project = normalizeProjectData(
      rawProject({
        prefabs: [
          {
            schemaVersion: 1,
            id: 'prefab_1',
            name: 'P',
            rootEntityId: 'x',
            entities: [entityWith('x', [{ type: 'UIPanel' }], { parentId: 'elsewhere', layer: 'UI' })],
          },
        ],
      }),
    );
    expect(project.prefabs[0].entities[0].components[0]).toMatchObject({ type: 'UIPanel', layout: 'none', spacing: 8 });
    expect(project.prefabs[0].entities[0].tags).toEqual([]);
  });

  it('references to a deleted prefab keep the dead id', () => {
    const project = normalizeProjectData(
      rawProject({
        scenes: [
          {
            ...rawScene('scene_1', [
              entityWith('talk', [
                createTransform(),
                { type: 'DialogueBox', choiceButtonPrefabId: 'prefab_gone' },
                { type: 'Script', id: 'script_1', scriptAssetId: null, properties: { spawn: 'prefab_gone' } },
              ], { prefab: { prefabId: 'prefab_gone', sourceEntityId: 'entity_src' } }),
            ]),
            rootEntityIds: ['talk'],
          },
        ],
      }),
    );
    const [, dialogue, script] = project.scenes[0].entities[0].components;
    expect(dialogue).toMatchObject({ type: 'DialogueBox', choiceButtonPrefabId: 'prefab_gone', typewriterSpeed: 40 });
    expect(script).toMatchObject({ properties: { spawn: 'prefab_gone' } });
    expect(project.scenes[0].entities[0].prefab).toEqual({ prefabId: 'prefab_gone', sourceEntityId: 'entity_src' });
  });
});

describe('clips', () => {
  const frame = (id: string, duration?: number) => ({ id, spriteAssetId: 'asset_img', ...(duration === undefined ? {} : { duration }) });
  const clip = (fields: Raw): Raw => ({ id: 'animation_1', name: 'Run', duration: 5, loop: true, speed: 1, tracks: [], ...fields });
  const normalizedClip = (fields: Raw): AnimationClip => normalizeProjectData(rawProject({ animations: [clip(fields)] })).animations[0];

  it('a clip with two frames and no type becomes a 2/12 s sprite clip at 12 fps', () => {
    const result = normalizedClip({ frames: [frame('a'), frame('b')] });
    expect(result).toMatchObject({ type: 'sprite', fps: 12, playback: 'loop', loop: true, events: [] });
    expect(result.duration).toBeCloseTo(2 / 12, 12);
  });

  it('a frame of 0.001 s counts as 1/240 s', () => {
    expect(normalizedClip({ frames: [frame('a', 0.001)] }).duration).toBeCloseTo(1 / 240, 12);
  });

  it('events follow their frames, lose dead frame links, are clamped, named and sorted', () => {
    const result = normalizedClip({
      frames: [frame('a'), frame('b')],
      events: [
        { id: 'e1', name: '  ', time: 9 },
        { id: 'e2', name: 'hit', time: 7, frameId: 'b' },
        { id: 'e3', name: 'gone', time: 0.05, frameId: 'deleted' },
        { id: 'e4', name: 'nan', time: null },
      ],
    });
    expect(result.events?.map((event) => [event.id, event.name, event.frameId])).toEqual([
      ['e4', 'nan', undefined],
      ['e3', 'gone', undefined],
      ['e2', 'hit', 'b'],
      ['e1', 'animationEvent', undefined],
    ]);
    expect(result.events?.map((event) => event.time)).toEqual([0, 0.05, 1 / 12, 2 / 12]);
  });

  it.each<[Raw, Partial<AnimationClip>]>([
    [{ loop: true }, { type: 'property', playback: 'loop', loop: true, duration: 5 }],
    [{ loop: false }, { playback: 'once', loop: false }],
    [{ loop: false, playback: 'ping-pong' }, { playback: 'ping-pong', loop: true }],
    [{ playback: 'once', loop: true }, { playback: 'once', loop: false }],
    [{ fps: 0, duration: -2 }, { fps: 12, duration: 0 }],
    [{ fps: 0.5 }, { fps: 1 }],
  ])('property clip %j loads as %j', (fields, expected) => {
    expect(normalizedClip(fields)).toMatchObject(expected);
  });
});

describe('controllers', () => {
  const clips = [
    { id: 'clip_a', name: 'A', duration: 1, loop: true, speed: 1, tracks: [] },
    { id: 'clip_b', name: 'B', duration: 1, loop: true, speed: 1, tracks: [] },
  ];
  const controller = (fields: Raw = {}): Raw => ({
    id: 'ctrl',
    name: 'Hero',
    defaultStateId: 'deleted',
    parameters: [
      { id: 'p_bool', name: ' ', type: 'bool', defaultValue: 1 },
      { id: 'p_float', name: 'Speed', type: 'float', defaultValue: '2.5' },
      { id: 'p_int', name: 'N', type: 'integer', defaultValue: 'x' },
    ],
    states: [
      { id: 's1', name: '', clipId: 'clip_a', speed: -2 },
      { id: 's2', name: 'Run', clipId: 'clip_gone', speed: 'fast', position: { x: 1, y: 2 } },
    ],
    transitions: [
      { id: 't1', fromStateId: null, toStateId: 's2', hasExitTime: false, exitTime: 0, conditions: [{ id: 'c1', parameterId: 'p_gone', operator: 'set', value: true }, { id: 'c2', parameterId: 'p_bool', operator: 'equals', value: true }] },
      { id: 't2', fromStateId: 's1', toStateId: 'deleted', hasExitTime: true, exitTime: 1, duration: 0, conditions: [] },
      { id: 't3', fromStateId: 'deleted', toStateId: 's1', hasExitTime: true, exitTime: 1, duration: 0, conditions: [] },
      { id: 't4', fromStateId: 's1', toStateId: 's2', hasExitTime: true, duration: -1 },
    ],
    ...fields,
  });
  const load = (extra: Raw = {}) =>
    normalizeProjectData(rawProject({ animations: clips, animatorControllers: [controller()], ...extra }));

  it('completes parameters, states, the default state and drops dead transitions and conditions', () => {
    const result = load().animatorControllers[0] as AnimatorController;
    expect(result.parameters.map((p) => [p.name, p.defaultValue])).toEqual([
      ['Parameter', true],
      ['Speed', 2.5],
      ['N', 0],
    ]);
    expect(result.states.map((s) => [s.name, s.speed, s.clipId, s.position])).toEqual([
      ['State', 0, 'clip_a', { x: 220, y: 120 }],
      ['Run', 1, null, { x: 1, y: 2 }],
    ]);
    expect(result.defaultStateId).toBe('s1');
    expect(result.transitions.map((t) => t.id)).toEqual(['t1', 't4']);
    expect(result.transitions[0].conditions.map((c) => c.id)).toEqual(['c2']);
    expect(result.transitions[0]).toMatchObject({ exitTime: 0, duration: 0 });
    expect(result.transitions[1]).toMatchObject({ exitTime: 1, duration: 0, conditions: [] });
  });

  it.each<[string, Raw[], string]>([
    ['asset_<controller id> when free', [], 'asset_ctrl'],
    ['"_controller" appended while taken', [{ id: 'asset_ctrl', type: 'json' }, { id: 'asset_ctrl_controller', type: 'json' }], 'asset_ctrl_controller_controller'],
  ])('a controller without an asset record gets one: %s', (_label, assets, expectedId) => {
    const project = load({ assets });
    const record = project.assets[project.assets.length - 1];
    expect(record).toEqual({
      id: expectedId,
      name: 'Hero.controller',
      type: 'animator-controller',
      mimeType: 'application/x-velto-animator-controller',
      src: '',
      size: 0,
      animatorControllerId: 'ctrl',
    });
  });

  it('a controller that has an asset record gets no second one', () => {
    const assets = [{ id: 'asset_x', type: 'animator-controller', name: 'Hero.controller', animatorControllerId: 'ctrl', src: '', size: 0 }];
    expect(load({ assets }).assets).toHaveLength(1);
  });

  it('scene animators lose dead controllers and gain the clips of their controller states', () => {
    const animated = { ...createAnimator(), controllerId: 'ctrl', clipIds: ['clip_b', 'clip_a', 'clip_b'] };
    const dead = { ...createAnimator(), controllerId: 'gone', clipIds: ['clip_b'] };
    const scenes = [{ ...rawScene('scene_1', [entityWith('e', [createTransform(), animated]), entityWith('f', [createTransform(), dead])]) }];
    const project = load({ scenes });
    const [first, second] = project.scenes[0].entities.map((e) => e.components[1] as AnimatorComponent);
    expect(first.clipIds).toEqual(['clip_b', 'clip_a']);
    expect(first.controllerId).toBe('ctrl');
    expect(second.controllerId).toBeNull();
    expect(second.clipIds).toEqual(['clip_b']);
  });
});

describe('purity and idempotence', () => {
  it('never changes its argument and normalising twice changes nothing', () => {
    const raw = rawProject({
      animations: [{ id: 'a', name: 'A', duration: 1, loop: false, speed: 1, tracks: [], frames: [{ id: 'f', spriteAssetId: 's' }] }],
      animatorControllers: [{ id: 'c', name: 'C', states: [{ id: 's', name: 'S', clipId: 'a' }] }],
      input: { actions: [{ name: 'Jump', bindings: [] }], touchControls: { primaryButton: { x: 10 } } },
      scenes: [rawScene('scene_1', [entityWith('e', [createTransform(), { type: 'Tilemap', tiles: [1] , columns: 1, rows: 1}])])],
    });
    const before = cloneValue(raw);
    const once = normalizeProjectData(raw);
    expect(raw).toEqual(before);
    expect(normalizeProjectData(once)).toEqual(once);
  });

  it('a failed normalisation leaves its argument as it was', () => {
    const raw = rawProject({ activeSceneId: 'missing', settings: { width: 1280, height: 720 } });
    const before = cloneValue(raw);
    expect(() => normalizeProjectData(raw)).toThrow();
    expect(raw).toEqual(before);
  });
});

describe('guards against wrongly typed fields', () => {
  it.each<[string, Raw]>([
    ['scenes of junk next to a good scene', { scenes: [null, 3, rawScene()] }],
    ['non-array lists', { animations: 'x', animatorControllers: {}, prefabs: 7, assetFolders: 'f' }],
    ['an input that is not a record', { input: 'keys' }],
    ['actions that are not an array', { input: { actions: 5, deviceBindingsVersion: 1 } }],
    ['a scene whose lists are junk', { scenes: [{ ...rawScene(), entities: 'none', rootEntityIds: null, settings: 'dark' }] }],
    ['a matrix of junk', { settings: { width: 1280, height: 720, collisionMatrix: { Default: 'x', Player: null }, layers: ['Player', 3, null] } }],
    ['clips with junk members', { animations: [{ id: 'a', frames: [null, 3], events: [null, { time: 'soon' }], fps: 'fast' }] }],
    ['controllers with junk members', { animatorControllers: [{ id: 'c', states: 'x', parameters: [null], transitions: [{ conditions: 'y' }] }] }],
  ])('%s load without a TypeError', (_label, fields) => {
    expect(() => normalizeProjectData(rawProject(fields))).not.toThrow();
  });

  it('junk scene entries are dropped before counting scenes', () => {
    expect(() => normalizeProjectData(rawProject({ scenes: [null, 'x'] }))).toThrow('A project must contain at least one scene');
  });

  it('a scene entry lacking arrays still validates its hierarchy', () => {
    const scene: SceneData = normalizeProjectData(rawProject({ scenes: [{ id: 'scene_1' }] })).scenes[0];
    expect(scene.entities).toEqual([]);
    expect(scene.rootEntityIds).toEqual([]);
  });
});
