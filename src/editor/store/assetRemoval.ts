// Removing assets from a document together with what depends on them: an
// image's sprite frames, the clips and controllers an asset stands for, and every
// reference to a removed id in components, animators, states and clips.
import type { AnimationClip, AssetData, EngineComponent, EntityData, ProjectData } from '../../shared/types';

/** The asset and, for an image, every sprite frame cut from it. */
export function removedAssetIds(assets: readonly AssetData[], id: string): Set<string> {
  const asset = assets.find((candidate) => candidate.id === id);
  const removed = new Set<string>();
  if (!asset) return removed;
  removed.add(id);
  if (asset.type === 'image') {
    for (const frame of assets) if (frame.type === 'sprite-frame' && frame.spriteFrame?.sourceAssetId === id) removed.add(frame.id);
  }
  return removed;
}

interface Removed {
  assets: Set<string>;
  clips: Set<string>;
  controllers: Set<string>;
}

const orNull = (value: string | null, removed: Set<string>) => (value !== null && removed.has(value) ? null : value);

function scrubComponent(component: EngineComponent, removed: Removed): EngineComponent {
  const ids = removed.assets;
  switch (component.type) {
    case 'SpriteRenderer':
    case 'AudioSource':
      return component.assetId !== null && ids.has(component.assetId) ? { ...component, assetId: null } : component;
    case 'Tilemap': {
      const layers = component.layers.map((layer) =>
        typeof layer.tilesetAssetId === 'string' && ids.has(layer.tilesetAssetId) ? { ...layer, tilesetAssetId: null } : layer,
      );
      const changed = layers.some((layer, index) => layer !== component.layers[index]);
      const tileset = orNull(component.tilesetAssetId, ids);
      return changed || tileset !== component.tilesetAssetId ? { ...component, tilesetAssetId: tileset, layers } : component;
    }
    case 'Script': {
      if (component.scriptAssetId !== null && ids.has(component.scriptAssetId)) return { ...component, scriptAssetId: null, properties: {} };
      const entries = Object.entries(component.properties);
      if (!entries.some(([, value]) => typeof value === 'string' && ids.has(value))) return component;
      return {
        ...component,
        properties: Object.fromEntries(entries.map(([name, value]) => [name, typeof value === 'string' && ids.has(value) ? null : value])),
      };
    }
    case 'Animator': {
      const clipIds = component.clipIds.filter((clipId) => !removed.clips.has(clipId));
      const controllerId = orNull(component.controllerId, removed.controllers);
      let defaultClipId = component.defaultClipId;
      if (defaultClipId !== null && removed.clips.has(defaultClipId)) defaultClipId = clipIds[0] ?? null;
      if (clipIds.length === component.clipIds.length && controllerId === component.controllerId && defaultClipId === component.defaultClipId) {
        return component;
      }
      return { ...component, clipIds, controllerId, defaultClipId };
    }
    default: {
      const materialId = (component as { materialId?: unknown }).materialId;
      if (typeof materialId === 'string' && ids.has(materialId)) return { ...component, materialId: null } as EngineComponent;
      return component;
    }
  }
}

function scrubEntity(entity: EntityData, removed: Removed): EntityData {
  const components = entity.components.map((component) => scrubComponent(component, removed));
  return components.some((component, index) => component !== entity.components[index]) ? { ...entity, components } : entity;
}

function scrubEntities(entities: EntityData[], removed: Removed): EntityData[] {
  const scrubbed = entities.map((entity) => scrubEntity(entity, removed));
  return scrubbed.some((entity, index) => entity !== entities[index]) ? scrubbed : entities;
}

function scrubClip(clip: AnimationClip, ids: Set<string>): AnimationClip {
  const frames = clip.frames?.filter((frame) => !ids.has(frame.spriteAssetId));
  const tracks = clip.tracks.map((track) => {
    if (!track.keyframes.some((key) => typeof key.value === 'string' && ids.has(key.value))) return track;
    return { ...track, keyframes: track.keyframes.map((key) => (typeof key.value === 'string' && ids.has(key.value) ? { ...key, value: null } : key)) };
  });
  const framesChanged = frames !== undefined && frames.length !== clip.frames?.length;
  const tracksChanged = tracks.some((track, index) => track !== clip.tracks[index]);
  if (!framesChanged && !tracksChanged) return clip;
  return { ...clip, tracks, ...(frames !== undefined ? { frames } : {}) };
}

/** The document without the given asset and everything that depends on it; the same document for an unknown id. */
export function removeAssetFromProject(project: ProjectData, id: string): ProjectData {
  const ids = removedAssetIds(project.assets, id);
  if (ids.size === 0) return project;
  const gone = project.assets.filter((asset) => ids.has(asset.id));
  const removed: Removed = {
    assets: ids,
    clips: new Set(gone.flatMap((asset) => (asset.animationClipId ? [asset.animationClipId] : []))),
    controllers: new Set(gone.flatMap((asset) => (asset.animatorControllerId ? [asset.animatorControllerId] : []))),
  };
  return {
    ...project,
    assets: project.assets.filter((asset) => !ids.has(asset.id)),
    animations: project.animations.filter((clip) => !removed.clips.has(clip.id)).map((clip) => scrubClip(clip, ids)),
    animatorControllers: project.animatorControllers
      .filter((controller) => !removed.controllers.has(controller.id))
      .map((controller) =>
        controller.states.some((state) => state.clipId !== null && removed.clips.has(state.clipId))
          ? { ...controller, states: controller.states.map((state) => ({ ...state, clipId: orNull(state.clipId, removed.clips) })) }
          : controller,
      ),
    scenes: project.scenes.map((scene) => {
      const entities = scrubEntities(scene.entities, removed);
      return entities === scene.entities ? scene : { ...scene, entities };
    }),
    prefabs: project.prefabs.map((prefab) => {
      const entities = scrubEntities(prefab.entities, removed);
      return entities === prefab.entities ? prefab : { ...prefab, entities };
    }),
  };
}
