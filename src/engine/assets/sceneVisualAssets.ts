import type { EngineComponent } from '../../shared/types/components';
import type { ProjectData } from '../../shared/types/project';
import type { SceneData } from '../../shared/types/scene';

function addId(ids: Set<string>, id: string | null | undefined): void {
  if (typeof id === 'string' && id !== '') ids.add(id);
}

interface Collected {
  ids: Set<string>;
  controllerIds: Set<string>;
  clipIds: Set<string>;
}

function collectComponent(component: EngineComponent, assetIds: ReadonlySet<string>, into: Collected): void {
  switch (component.type) {
    case 'SpriteRenderer':
    case 'ParticleEmitter':
    case 'UIButton':
      addId(into.ids, component.assetId);
      break;
    case 'TextRenderer':
      addId(into.ids, component.fontAssetId);
      break;
    case 'Tilemap':
      addId(into.ids, component.tilesetAssetId);
      for (const layer of component.layers ?? []) addId(into.ids, layer.tilesetAssetId);
      break;
    case 'Script':
      for (const value of Object.values(component.properties ?? {})) {
        if (typeof value === 'string' && assetIds.has(value)) into.ids.add(value);
      }
      break;
    case 'Animator':
      addId(into.controllerIds, component.controllerId);
      for (const clipId of component.clipIds ?? []) addId(into.clipIds, clipId);
      addId(into.clipIds, component.defaultClipId);
      break;
    default:
      break;
  }
}

/**
 * The assets one scene can show: textures of enabled sprites, particles, buttons and
 * tilemaps, fonts of texts, texture-valued script properties, every sprite an
 * animator's clips can switch to, and the images behind the sprite frames among
 * them. Hosts preload only these before the scene is shown.
 */
export function collectSceneVisualAssetIds(project: ProjectData, scene: SceneData): Set<string> {
  const assetIds = new Set(project.assets.map((asset) => asset.id));
  const collected: Collected = { ids: new Set(), controllerIds: new Set(), clipIds: new Set() };

  for (const entity of scene.entities) {
    if (entity.enabled === false) continue;
    for (const component of entity.components) {
      if (component.enabled !== false) collectComponent(component, assetIds, collected);
    }
  }

  for (const controller of project.animatorControllers) {
    if (!collected.controllerIds.has(controller.id)) continue;
    for (const state of controller.states) addId(collected.clipIds, state.clipId);
  }

  for (const clip of project.animations) {
    if (!collected.clipIds.has(clip.id)) continue;
    for (const frame of clip.frames ?? []) addId(collected.ids, frame.spriteAssetId);
    for (const track of clip.tracks) {
      if (track.property !== 'sprite.assetId') continue;
      for (const keyframe of track.keyframes) {
        if (typeof keyframe.value === 'string') addId(collected.ids, keyframe.value);
      }
    }
  }

  for (const asset of project.assets) {
    if (asset.type === 'sprite-frame' && collected.ids.has(asset.id)) addId(collected.ids, asset.spriteFrame?.sourceAssetId);
  }
  return collected.ids;
}
