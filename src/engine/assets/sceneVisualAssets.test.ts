import { describe, expect, it } from 'vitest';
import type { AssetData } from '../../shared/types/assets';
import type { AnimationClip } from '../../shared/types/animation';
import type { AnimatorController } from '../../shared/types/animator';
import type { EngineComponent } from '../../shared/types/components';
import type { ProjectData } from '../../shared/types/project';
import type { EntityData, SceneData } from '../../shared/types/scene';
import { collectSceneVisualAssetIds } from './sceneVisualAssets';

// Components carry only the fields the collector reads; the rest of a record does not matter here.
const component = (fields: Record<string, unknown>): EngineComponent => ({ enabled: true, ...fields }) as unknown as EngineComponent;

const entity = (id: string, components: EngineComponent[], enabled = true): EntityData => ({
  id,
  name: id,
  enabled,
  parentId: null,
  children: [],
  components: [component({ type: 'Transform' }), ...components],
});

const asset = (id: string, type: AssetData['type'] = 'image', extra: Partial<AssetData> = {}): AssetData => ({
  id,
  name: id,
  type,
  mimeType: 'image/png',
  src: '',
  size: 0,
  ...extra,
});

const spriteFrame = (id: string, sourceAssetId: string): AssetData =>
  asset(id, 'sprite-frame', {
    spriteFrame: { sourceAssetId, rect: { x: 0, y: 0, width: 1, height: 1 }, pivot: { x: 0.5, y: 0.5 }, border: { left: 0, top: 0, right: 0, bottom: 0 } },
  });

const clip = (id: string, frames: string[], spriteKeys: Array<string | null> = [], positionKeys = false): AnimationClip => ({
  id,
  name: id,
  type: 'sprite',
  duration: 1,
  loop: true,
  speed: 1,
  tracks: [
    { id: `${id}_sprite`, property: 'sprite.assetId', keyframes: spriteKeys.map((value, index) => ({ id: `${id}_k${index}`, time: index, value, interpolation: 'step' })) },
    ...(positionKeys ? [{ id: `${id}_x`, property: 'transform.position.x' as const, keyframes: [{ id: `${id}_kx`, time: 0, value: 'img_track_x', interpolation: 'linear' as const }] }] : []),
  ],
  frames: frames.map((spriteAssetId, index) => ({ id: `${id}_f${index}`, spriteAssetId })),
});

const controller = (id: string, clipIds: Array<string | null>): AnimatorController => ({
  id,
  name: id,
  defaultStateId: null,
  parameters: [],
  transitions: [],
  states: clipIds.map((clipId, index) => ({ id: `${id}_s${index}`, name: `s${index}`, clipId, speed: 1, position: { x: 0, y: 0 } })),
});

function projectWith(scene: SceneData, extra: Partial<ProjectData> = {}): ProjectData {
  return {
    schemaVersion: 1,
    id: 'project_1',
    name: 'P',
    activeSceneId: scene.id,
    scenes: [scene],
    assets: [],
    animations: [],
    animatorControllers: [],
    prefabs: [],
    ...extra,
  } as unknown as ProjectData;
}

const sceneOf = (...entities: EntityData[]): SceneData => ({
  schemaVersion: 1,
  id: 'scene_1',
  name: 'S',
  entities,
  rootEntityIds: entities.map((e) => e.id),
});

const sorted = (ids: Set<string>): string[] => [...ids].sort();

describe('collectSceneVisualAssetIds', () => {
  it.each<[string, EngineComponent[], string[]]>([
    ['a sprite renderer adds its texture', [component({ type: 'SpriteRenderer', assetId: 'img_a' })], ['img_a']],
    ['a particle emitter adds its texture', [component({ type: 'ParticleEmitter', assetId: 'img_p' })], ['img_p']],
    ['a UI button adds its texture', [component({ type: 'UIButton', assetId: 'img_b' })], ['img_b']],
    ['a text renderer adds its font', [component({ type: 'TextRenderer', fontAssetId: 'font_1' })], ['font_1']],
    [
      "a tilemap adds its tileset and each layer's",
      [component({ type: 'Tilemap', tilesetAssetId: 'img_t', layers: [{ tilesetAssetId: 'img_l1' }, { tilesetAssetId: null }, {}] })],
      ['img_l1', 'img_t'],
    ],
    ['empty and null references add nothing', [component({ type: 'SpriteRenderer', assetId: '' }), component({ type: 'TextRenderer', fontAssetId: null })], []],
    ['an audio source adds nothing', [component({ type: 'AudioSource', assetId: 'snd' })], []],
    ['a disabled component adds nothing', [component({ type: 'SpriteRenderer', assetId: 'img_a', enabled: false })], []],
    [
      'a script adds text properties that name existing assets only',
      [component({ type: 'Script', scriptAssetId: 'script_1', properties: { texture: 'img_s', target: 'entity_2', count: 3, missing: 'img_gone', vec: { x: 1, y: 2 } } })],
      ['img_s'],
    ],
  ])('%s', (_label, components, expected) => {
    const scene = sceneOf(entity('e1', components));
    const project = projectWith(scene, { assets: [asset('img_s'), asset('script_1', 'script'), asset('img_a')] });
    expect(sorted(collectSceneVisualAssetIds(project, scene))).toEqual(expected);
  });

  it('skips disabled entities', () => {
    const scene = sceneOf(entity('on', [component({ type: 'SpriteRenderer', assetId: 'img_on' })]), entity('off', [component({ type: 'SpriteRenderer', assetId: 'img_off' })], false));
    expect(sorted(collectSceneVisualAssetIds(projectWith(scene), scene))).toEqual(['img_on']);
  });

  it("adds every sprite an animator's clips can show, through its clip list, default clip and controller states", () => {
    const scene = sceneOf(
      entity('hero', [component({ type: 'Animator', controllerId: 'ctrl', clipIds: ['listed'], defaultClipId: 'default' })]),
    );
    const project = projectWith(scene, {
      animatorControllers: [controller('ctrl', ['from_state', null]), controller('unused_ctrl', ['never'])],
      animations: [
        clip('listed', ['img_listed']),
        clip('default', [], ['img_key', null, '']),
        clip('from_state', ['frame_run', 'img_state']),
        clip('never', ['img_never']),
        clip('position', [], [], true),
      ],
      assets: [spriteFrame('frame_run', 'sheet_run'), spriteFrame('frame_unused', 'sheet_unused')],
    });
    expect(sorted(collectSceneVisualAssetIds(project, scene))).toEqual(['frame_run', 'img_key', 'img_listed', 'img_state', 'sheet_run']);
  });

  it('adds the source image of every collected sprite frame', () => {
    const scene = sceneOf(entity('e', [component({ type: 'SpriteRenderer', assetId: 'frame_1' }), component({ type: 'UIButton', assetId: 'frame_2' })]));
    const project = projectWith(scene, { assets: [spriteFrame('frame_1', 'sheet_a'), spriteFrame('frame_2', 'sheet_b'), asset('frame_3', 'sprite-frame')] });
    expect(sorted(collectSceneVisualAssetIds(project, scene))).toEqual(['frame_1', 'frame_2', 'sheet_a', 'sheet_b']);
  });

  it('reads only the scene it is given', () => {
    const shown = sceneOf(entity('a', [component({ type: 'SpriteRenderer', assetId: 'img_here' })]));
    const other = { ...sceneOf(entity('b', [component({ type: 'SpriteRenderer', assetId: 'img_there' })])), id: 'scene_2' };
    const project = projectWith(shown, { scenes: [shown, other] });
    expect(sorted(collectSceneVisualAssetIds(project, shown))).toEqual(['img_here']);
  });
});
