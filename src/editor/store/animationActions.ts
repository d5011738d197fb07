// Animation clips (property tracks, sprite frames, event markers) and animator
// controllers (states, parameters, transitions).
import type {
  AnimationClip,
  AnimationEventMarker,
  AnimatorComponent,
  AnimatorConditionOperator,
  AnimatorController,
  AssetData,
  ProjectData,
} from '../../shared/types';
import {
  createAnimationState,
  createAnimatorController,
  createAnimatorParameter,
  createAnimatorTransition,
} from '../../engine/animation/AnimatorController';
import { createAnimator } from '../../engine/components';
import { groupSpriteFramesByNamingPattern } from '../../engine/assets';
import { Scene } from '../../engine/core/Scene';
import { createId, getAnimationClipDuration, getAnimationEventTime } from '../../shared/utils';
import type { AnimationActions } from './editorStoreTypes';
import { activeSceneIndex, countLabel, replaceById, replaceScene, type StoreContext } from './storeContext';

const KEY_TIME_TOLERANCE = 0.001;

const sortedByTime = (events: readonly AnimationEventMarker[]) => [...events].sort((a, b) => a.time - b.time);
const clamp = (value: number, min: number, max: number) => Math.min(max, Math.max(min, value));

/** A sprite clip's duration follows its frames, and frame-attached markers follow their frames' starts. */
function retimed(clip: AnimationClip): AnimationClip {
  if (clip.type !== 'sprite') return clip;
  const next = { ...clip, duration: getAnimationClipDuration(clip) };
  if (next.events) next.events = sortedByTime(next.events.map((event) => (event.frameId ? { ...event, time: getAnimationEventTime(next, event) } : event)));
  return next;
}

function conditionReset(type: string): { operator: AnimatorConditionOperator; value: boolean | number } {
  if (type === 'trigger') return { operator: 'set', value: 0 };
  if (type === 'bool') return { operator: 'equals', value: true };
  return { operator: 'greater', value: 0 };
}

/** The entity's animator after adding a clip (and making it the default when there was none). */
function animatorWithClip(animator: AnimatorComponent | undefined, clipId: string): AnimatorComponent {
  if (!animator) return { ...createAnimator(), clipIds: [clipId], defaultClipId: clipId };
  return {
    ...animator,
    clipIds: animator.clipIds.includes(clipId) ? animator.clipIds : [...animator.clipIds, clipId],
    defaultClipId: animator.defaultClipId ?? clipId,
  };
}

function clipBaseName(name: string): string {
  return name.replace(/\.[^.]*$/, '').replace(/[_-]?\d+$/, '').trim();
}

export function createAnimationActions(ctx: StoreContext): AnimationActions {
  const targetEntityId = (entityId?: string) => entityId ?? ctx.get().selectedIds[0];

  /** The document with the target entity's animator changed, when the entity exists in the active scene. */
  const withAnimator = (project: ProjectData, entityId: string | undefined, change: (animator: AnimatorComponent | undefined) => AnimatorComponent) => {
    if (entityId === undefined) return project;
    const index = activeSceneIndex(project);
    const scene = new Scene(project.scenes[index]);
    if (!scene.hasEntity(entityId)) return project;
    const entity = scene.getEntity(entityId);
    const animator = entity.components.find((component): component is AnimatorComponent => component.type === 'Animator');
    scene.updateComponent(entityId, change(animator));
    return replaceScene(project, index, scene.serialize());
  };

  const editClip = (clipId: string, key: string | null, change: (clip: AnimationClip) => AnimationClip) => {
    const { project } = ctx.get();
    const animations = replaceById(project.animations, clipId, change);
    if (animations) ctx.commit({ ...project, animations }, key);
  };

  const editController = (id: string, key: string | null, change: (controller: AnimatorController) => AnimatorController) => {
    const { project } = ctx.get();
    const animatorControllers = replaceById(project.animatorControllers, id, change);
    if (animatorControllers) ctx.commit({ ...project, animatorControllers }, key);
  };

  const controllerOf = (id: string) => ctx.get().project.animatorControllers.find((controller) => controller.id === id);

  const actions: AnimationActions = {
    createAnimationClip(entityId) {
      const { project } = ctx.get();
      const clip: AnimationClip = {
        id: `animation_${crypto.randomUUID()}`,
        name: `Clip ${project.animations.length + 1}`,
        duration: 1,
        loop: true,
        speed: 1,
        tracks: [],
        events: [],
      };
      const next = withAnimator({ ...project, animations: [...project.animations, clip] }, targetEntityId(entityId), (animator) =>
        animatorWithClip(animator, clip.id),
      );
      ctx.commit(next, null, { animationPreview: { clipId: clip.id, time: 0, playing: false } });
      ctx.log('info', `Animation ${clip.name} created`, 'Animation');
      return clip.id;
    },

    createSpriteAnimationClip(assetIds, entityId) {
      const { project } = ctx.get();
      const frameAssets = assetIds
        .map((id) => project.assets.find((asset) => asset.id === id))
        .filter((asset): asset is AssetData => asset !== undefined && (asset.type === 'sprite-frame' || asset.type === 'image'));
      const spriteClips = project.animations.filter((clip) => clip.type === 'sprite').length + 1;
      const derived = frameAssets.length > 0 ? clipBaseName(frameAssets[0].name) : '';
      const clip = retimed({
        id: createId('animation'),
        name: derived !== '' ? derived : `Sprite Clip ${spriteClips}`,
        type: 'sprite',
        fps: 12,
        playback: 'loop',
        loop: true,
        speed: 1,
        duration: 0,
        tracks: [],
        events: [],
        frames: frameAssets.map((asset) => ({ id: createId('animation_frame'), spriteAssetId: asset.id })),
      });
      const record: AssetData = {
        id: createId('asset'),
        name: `${clip.name}.anim`,
        type: 'animation',
        mimeType: 'application/x-velto-animation',
        src: '',
        size: 0,
        animationClipId: clip.id,
      };
      if (frameAssets[0]?.folderId) record.folderId = frameAssets[0].folderId;
      const withClip = { ...project, animations: [...project.animations, clip], assets: [...project.assets, record] };
      const next = withAnimator(withClip, targetEntityId(entityId), (animator) => animatorWithClip(animator, clip.id));
      ctx.commit(next, `animation:create:${clip.id}`, { animationPreview: { clipId: clip.id, time: 0, playing: false } });
      ctx.log('info', `Sprite animation ${clip.name} created`, 'Animation');
      return clip.id;
    },

    createAnimationsFromNamingPattern(assetIds) {
      const wanted = new Set(assetIds);
      const candidates = ctx
        .get()
        .project.assets.filter((asset) => wanted.has(asset.id) && (asset.type === 'sprite-frame' || asset.type === 'image'));
      const groups = groupSpriteFramesByNamingPattern(candidates.map((asset) => ({ id: asset.id, name: asset.name })));
      if (groups.length === 0) {
        ctx.log('warning', 'No numbered frame groups found. Use names such as player_walk_0, player_walk_1.', 'Animation');
        return [];
      }
      const ids = groups.map((group) => {
        const id = actions.createSpriteAnimationClip(group.frameIds);
        actions.updateAnimationClip(id, { name: group.name });
        return id;
      });
      ctx.log('info', `${countLabel(ids.length, 'animation')} created from frame names`, 'Animation');
      return ids;
    },

    updateAnimationClip(clipId, update) {
      const { project } = ctx.get();
      const animations = replaceById(project.animations, clipId, (clip) => {
        const merged: AnimationClip = { ...clip, ...update, id: clip.id };
        if (update.playback !== undefined) merged.loop = update.playback !== 'once';
        return retimed(merged);
      });
      if (!animations) return;
      const name = animations.find((clip) => clip.id === clipId)?.name;
      const assets = project.assets.map((asset) => (asset.animationClipId === clipId && name !== undefined ? { ...asset, name: `${name}.anim` } : asset));
      ctx.commit({ ...project, animations, assets }, `animation:update:${clipId}`);
    },

    addSpriteAnimationFrame(clipId, assetId, index) {
      editClip(clipId, `animation:add-frame:${clipId}`, (clip) => {
        if (clip.type !== 'sprite') return clip;
        const frames = [...(clip.frames ?? [])];
        const at = clamp(index ?? frames.length, 0, frames.length);
        frames.splice(at, 0, { id: createId('animation_frame'), spriteAssetId: assetId });
        return retimed({ ...clip, frames });
      });
    },

    updateSpriteAnimationFrame(clipId, frameId, duration) {
      editClip(clipId, `animation:frame-duration:${clipId}:${frameId}`, (clip) => {
        const frames = (clip.frames ?? []).map((frame) => {
          if (frame.id !== frameId) return frame;
          if (duration > 0) return { ...frame, duration };
          const { duration: _removed, ...rest } = frame;
          return rest;
        });
        return retimed({ ...clip, frames });
      });
    },

    moveSpriteAnimationFrame(clipId, from, to) {
      if (from === to) return;
      editClip(clipId, `animation:move-frame:${clipId}`, (clip) => {
        const frames = [...(clip.frames ?? [])];
        if (from < 0 || from >= frames.length) return clip;
        const [moved] = frames.splice(from, 1);
        frames.splice(clamp(to, 0, frames.length), 0, moved);
        return retimed({ ...clip, frames });
      });
    },

    removeSpriteAnimationFrame(clipId, frameId) {
      editClip(clipId, `animation:remove-frame:${clipId}:${frameId}`, (clip) => {
        const events = (clip.events ?? []).map((event) => {
          if (event.frameId !== frameId) return event;
          const { frameId: _detached, ...rest } = event;
          return { ...rest, time: getAnimationEventTime(clip, event) };
        });
        return retimed({ ...clip, events, frames: (clip.frames ?? []).filter((frame) => frame.id !== frameId) });
      });
    },

    addAnimationEvent(clipId, time, frameId) {
      const clip = ctx.get().project.animations.find((candidate) => candidate.id === clipId);
      if (!clip) return null;
      const marker: AnimationEventMarker = {
        id: createId('animation_event'),
        name: 'animationEvent',
        time: clamp(time, 0, getAnimationClipDuration(clip)),
      };
      if (frameId !== undefined) marker.frameId = frameId;
      editClip(clipId, `animation:add-event:${clipId}`, (current) => ({ ...current, events: sortedByTime([...(current.events ?? []), marker]) }));
      return marker.id;
    },

    updateAnimationEvent(clipId, eventId, update) {
      editClip(clipId, `animation:update-event:${clipId}:${eventId}`, (clip) => {
        const duration = getAnimationClipDuration(clip);
        const events = (clip.events ?? []).map((event) => {
          if (event.id !== eventId) return event;
          const merged = { ...event, ...update, id: event.id };
          if (typeof update.name === 'string') merged.name = update.name.trim();
          merged.time = clamp(merged.time, 0, duration);
          return merged;
        });
        return { ...clip, events: sortedByTime(events) };
      });
    },

    removeAnimationEvent(clipId, eventId) {
      editClip(clipId, `animation:remove-event:${clipId}:${eventId}`, (clip) => ({
        ...clip,
        events: (clip.events ?? []).filter((event) => event.id !== eventId),
      }));
    },

    addAnimationKeyframe(clipId, property, time, value) {
      editClip(clipId, null, (clip) => {
        const existing = clip.tracks.find((track) => track.property === property);
        const track = existing ?? { id: `track_${crypto.randomUUID()}`, property, keyframes: [] };
        const near = track.keyframes.findIndex((key) => Math.abs(key.time - time) <= KEY_TIME_TOLERANCE);
        const keyframes =
          near >= 0
            ? track.keyframes.map((key, index) => (index === near ? { ...key, value } : key))
            : [
                ...track.keyframes,
                { id: `key_${crypto.randomUUID()}`, time, value, interpolation: property === 'sprite.assetId' ? ('step' as const) : ('linear' as const) },
              ];
        const updated = { ...track, keyframes: keyframes.sort((a, b) => a.time - b.time) };
        const tracks = existing ? clip.tracks.map((candidate) => (candidate === existing ? updated : candidate)) : [...clip.tracks, updated];
        return { ...clip, tracks };
      });
    },

    deleteAnimationKeyframe(clipId, trackId, keyId) {
      editClip(clipId, null, (clip) => ({
        ...clip,
        tracks: clip.tracks.map((track) => (track.id === trackId ? { ...track, keyframes: track.keyframes.filter((key) => key.id !== keyId) } : track)),
      }));
    },

    createAnimatorController(entityId) {
      const { project } = ctx.get();
      const target = targetEntityId(entityId);
      const scene = project.scenes[activeSceneIndex(project)];
      const entity = target === undefined ? undefined : scene.entities.find((candidate) => candidate.id === target);
      const animator = entity?.components.find((component): component is AnimatorComponent => component.type === 'Animator');
      const startClip = animator?.defaultClipId ?? animator?.clipIds[0] ?? null;
      const controller = createAnimatorController(`Animator Controller ${project.animatorControllers.length + 1}`, startClip);
      if (startClip !== null) {
        const clip = project.animations.find((candidate) => candidate.id === startClip);
        controller.states[0].name = clip ? clip.name : 'Default';
      }
      const record: AssetData = {
        id: createId('asset'),
        name: `${controller.name}.controller`,
        type: 'animator-controller',
        mimeType: 'application/x-velto-animator-controller',
        src: '',
        size: 0,
        animatorControllerId: controller.id,
      };
      let next: ProjectData = {
        ...project,
        animatorControllers: [...project.animatorControllers, controller],
        assets: [...project.assets, record],
      };
      if (entity) {
        next = withAnimator(next, entity.id, (current) => {
          const base = current ?? createAnimator();
          const clipIds = startClip !== null && !base.clipIds.includes(startClip) ? [...base.clipIds, startClip] : base.clipIds;
          return { ...base, controllerId: controller.id, clipIds };
        });
      }
      ctx.commit(next, `animator-controller:create:${controller.id}`, { activeAnimatorControllerId: controller.id });
      ctx.log('info', `${controller.name} created`, 'Animation');
      return controller.id;
    },

    updateAnimatorController(id, update) {
      const { project } = ctx.get();
      const animatorControllers = replaceById(project.animatorControllers, id, (controller) => ({ ...controller, ...update, id }));
      if (!animatorControllers) return;
      const name = animatorControllers.find((controller) => controller.id === id)?.name ?? '';
      const assets = project.assets.map((asset) => (asset.animatorControllerId === id ? { ...asset, name: `${name}.controller` } : asset));
      ctx.commit({ ...project, animatorControllers, assets }, `animator-controller:update:${id}`);
    },

    addAnimatorState(controllerId, clipId = null) {
      const controller = controllerOf(controllerId);
      if (!controller) return null;
      const count = controller.states.length;
      const clip = clipId === null ? undefined : ctx.get().project.animations.find((candidate) => candidate.id === clipId);
      const name = clipId !== null ? (clip?.name ?? 'State') : `State ${count + 1}`;
      const state = createAnimationState(name, clipId, count);
      editController(controllerId, `animator-controller:add-state:${controllerId}`, (current) => ({
        ...current,
        states: [...current.states, state],
        defaultStateId: current.defaultStateId ?? state.id,
      }));
      return state.id;
    },

    updateAnimatorState(controllerId, stateId, update) {
      editController(controllerId, `animator-controller:state:${controllerId}:${stateId}`, (controller) => ({
        ...controller,
        states: controller.states.map((state) => (state.id === stateId ? { ...state, ...update, id: stateId } : state)),
      }));
    },

    removeAnimatorState(controllerId, stateId) {
      editController(controllerId, `animator-controller:remove-state:${controllerId}:${stateId}`, (controller) => {
        const states = controller.states.filter((state) => state.id !== stateId);
        return {
          ...controller,
          states,
          transitions: controller.transitions.filter((transition) => transition.fromStateId !== stateId && transition.toStateId !== stateId),
          defaultStateId: controller.defaultStateId === stateId ? (states[0]?.id ?? null) : controller.defaultStateId,
        };
      });
    },

    addAnimatorParameter(controllerId) {
      const controller = controllerOf(controllerId);
      if (!controller) return null;
      const parameter = createAnimatorParameter(`Parameter ${controller.parameters.length + 1}`);
      editController(controllerId, `animator-controller:add-parameter:${controllerId}`, (current) => ({
        ...current,
        parameters: [...current.parameters, parameter],
      }));
      return parameter.id;
    },

    updateAnimatorParameter(controllerId, parameterId, update) {
      editController(controllerId, `animator-controller:parameter:${controllerId}:${parameterId}`, (controller) => {
        const parameters = controller.parameters.map((parameter) => (parameter.id === parameterId ? { ...parameter, ...update, id: parameterId } : parameter));
        if (update.type === undefined) return { ...controller, parameters };
        const reset = conditionReset(update.type);
        const transitions = controller.transitions.map((transition) =>
          transition.conditions.some((condition) => condition.parameterId === parameterId)
            ? {
                ...transition,
                conditions: transition.conditions.map((condition) => (condition.parameterId === parameterId ? { ...condition, ...reset } : condition)),
              }
            : transition,
        );
        return { ...controller, parameters, transitions };
      });
    },

    removeAnimatorParameter(controllerId, parameterId) {
      editController(controllerId, `animator-controller:remove-parameter:${controllerId}:${parameterId}`, (controller) => ({
        ...controller,
        parameters: controller.parameters.filter((parameter) => parameter.id !== parameterId),
        transitions: controller.transitions.map((transition) => ({
          ...transition,
          conditions: transition.conditions.filter((condition) => condition.parameterId !== parameterId),
        })),
      }));
    },

    addAnimatorTransition(controllerId, fromStateId, toStateId) {
      const controller = controllerOf(controllerId);
      if (!controller || !controller.states.some((state) => state.id === toStateId)) return null;
      const transition = createAnimatorTransition(fromStateId, toStateId);
      editController(controllerId, `animator-controller:add-transition:${controllerId}`, (current) => ({
        ...current,
        transitions: [...current.transitions, transition],
      }));
      return transition.id;
    },

    updateAnimatorTransition(controllerId, transitionId, update) {
      editController(controllerId, `animator-controller:transition:${controllerId}:${transitionId}`, (controller) => ({
        ...controller,
        transitions: controller.transitions.map((transition) => (transition.id === transitionId ? { ...transition, ...update, id: transitionId } : transition)),
      }));
    },

    removeAnimatorTransition(controllerId, transitionId) {
      editController(controllerId, `animator-controller:remove-transition:${controllerId}:${transitionId}`, (controller) => ({
        ...controller,
        transitions: controller.transitions.filter((transition) => transition.id !== transitionId),
      }));
    },
  };
  return actions;
}
