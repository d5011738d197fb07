import { describe, expect, it } from 'vitest';
import type { AnimationClip, AnimatorController, AssetData, ProjectData, ScriptComponent, SpriteRendererComponent, TilemapComponent } from '../../shared/types';
import { createAnimator, createScript, createSpriteRenderer, createTilemap } from '../../engine/components';
import { Scene } from '../../engine/core/Scene';
import { removeAssetFromProject } from './assetRemoval';
import { sampleProject } from './testing/storeDriver';

const asset = (id: string, type: AssetData['type'], extra: Partial<AssetData> = {}): AssetData => ({ id, name: `${id}.png`, type, mimeType: 'image/png', src: '', size: 0, ...extra });

/** A project using image "img" (and its frame "frame") in a sprite, a tilemap, a clip and a script property; script "code" on an entity. */
function projectUsingAssets(): ProjectData {
  const project = sampleProject();
  const clip: AnimationClip = {
    id: 'clip_walk',
    name: 'Walk',
    type: 'sprite',
    duration: 0.2,
    loop: true,
    speed: 1,
    tracks: [{ id: 'track', property: 'sprite.assetId', keyframes: [{ id: 'key', time: 0, value: 'img', interpolation: 'step' }] }],
    frames: [
      { id: 'f1', spriteAssetId: 'frame' },
      { id: 'f2', spriteAssetId: 'other' },
    ],
  };
  const controller: AnimatorController = {
    id: 'ctrl',
    name: 'Hero',
    defaultStateId: 's1',
    parameters: [],
    states: [{ id: 's1', name: 'Walk', clipId: 'clip_walk', speed: 1, position: { x: 0, y: 0 } }],
    transitions: [],
  };
  const scene = new Scene(project.scenes[0]);
  const tilemap = createTilemap();
  scene.createEntity('Sprite', null, [createSpriteRenderer('img')]);
  scene.createEntity('Map', null, [{ ...tilemap, tilesetAssetId: 'img', layers: tilemap.layers.map((layer) => ({ ...layer, tilesetAssetId: 'img' })) }]);
  scene.createEntity('Coded', null, [{ ...createScript('code'), properties: { speed: 3 } }, { ...createScript('other_code'), properties: { picture: 'img', count: 2 } }]);
  scene.createEntity('Animated', null, [{ ...createAnimator(), clipIds: ['clip_walk', 'clip_idle'], defaultClipId: 'clip_walk', controllerId: 'ctrl' }]);
  return {
    ...project,
    scenes: [scene.serialize()],
    animations: [clip, { ...clip, id: 'clip_idle', name: 'Idle', frames: [] }],
    animatorControllers: [controller],
    assets: [
      asset('img', 'image'),
      asset('frame', 'sprite-frame', { spriteFrame: { sourceAssetId: 'img', rect: { x: 0, y: 0, width: 8, height: 8 }, pivot: { x: 0.5, y: 0.5 } } as AssetData['spriteFrame'] }),
      asset('other', 'image'),
      asset('code', 'script'),
      asset('anim', 'animation', { animationClipId: 'clip_walk' }),
      asset('ctrl_asset', 'animator-controller', { animatorControllerId: 'ctrl' }),
    ],
  };
}

const entity = (project: ProjectData, name: string) => project.scenes[0].entities.find((candidate) => candidate.name === name)!;
const component = <T>(project: ProjectData, name: string, type: string) => entity(project, name).components.find((c) => c.type === type) as T;

describe('removing an asset with what depends on it', () => {
  it('an image takes its sprite frames with it and clears sprites, tilesets, frames showing it, keys and script values naming it', () => {
    const next = removeAssetFromProject(projectUsingAssets(), 'img');
    expect(next.assets.map((a) => a.id)).toEqual(['other', 'code', 'anim', 'ctrl_asset']);
    expect(component<SpriteRendererComponent>(next, 'Sprite', 'SpriteRenderer').assetId).toBeNull();
    const map = component<TilemapComponent>(next, 'Map', 'Tilemap');
    expect([map.tilesetAssetId, ...map.layers.map((layer) => layer.tilesetAssetId)].every((id) => id === null)).toBe(true);
    expect(next.animations[0].frames?.map((frame) => frame.spriteAssetId)).toEqual(['other']);
    expect(next.animations[0].tracks[0].keyframes[0].value).toBeNull();
    const scriptsOf = entity(next, 'Coded').components.filter((c): c is ScriptComponent => c.type === 'Script');
    expect(scriptsOf.map((s) => s.properties)).toEqual([{ speed: 3 }, { picture: null, count: 2 }]);
  });

  it('a script asset leaves its components unassigned and without property values', () => {
    const next = removeAssetFromProject(projectUsingAssets(), 'code');
    const [first] = entity(next, 'Coded').components.filter((c): c is ScriptComponent => c.type === 'Script');
    expect(first).toMatchObject({ scriptAssetId: null, properties: {} });
  });

  it('an animation asset removes its clip from the project, the animators and the states', () => {
    const next = removeAssetFromProject(projectUsingAssets(), 'anim');
    expect(next.animations.map((clip) => clip.id)).toEqual(['clip_idle']);
    expect(component(next, 'Animated', 'Animator')).toMatchObject({ clipIds: ['clip_idle'], defaultClipId: 'clip_idle' });
    expect(next.animatorControllers[0].states[0].clipId).toBeNull();
  });

  it('a controller asset removes the controller and unhooks the animators', () => {
    const next = removeAssetFromProject(projectUsingAssets(), 'ctrl_asset');
    expect(next.animatorControllers).toEqual([]);
    expect(component(next, 'Animated', 'Animator')).toMatchObject({ controllerId: null });
  });

  it('an unknown id gives back the same document; records it does not touch stay shared', () => {
    const project = projectUsingAssets();
    expect(removeAssetFromProject(project, 'missing')).toBe(project);
    const next = removeAssetFromProject(project, 'ctrl_asset');
    expect(entity(next, 'Sprite')).toBe(entity(project, 'Sprite'));
    expect(next.prefabs).toEqual(project.prefabs);
  });
});
