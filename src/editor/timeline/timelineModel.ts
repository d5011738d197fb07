// The clip timeline's maths and texts, apart from React: property labels, where a time sits on a
// lane at a zoom and back, snapping to the scrub step, key moves, the value "Add key" captures and
// one display frame of preview playback.
import type { AnimationClip, AnimationKeyframe, AnimationProperty, EntityData } from '../../shared/types';
import { getAnimationClipDuration, getAnimationPlaybackMode } from '../../shared/utils/animationTiming';

export const PROPERTY_LABELS: Record<AnimationProperty, string> = {
  'transform.position.x': 'Position X',
  'transform.position.y': 'Position Y',
  'transform.rotation': 'Rotation',
  'transform.scale.x': 'Scale X',
  'transform.scale.y': 'Scale Y',
  'sprite.alpha': 'Sprite opacity',
  'sprite.assetId': 'Sprite frame',
};

/** The scrubber's step in seconds; key drags snap to it as well. */
export const TIME_STEP = 0.01;
/** Keys closer than this are the same key. */
export const SAME_KEY_TIME = 0.001;
export const TIMELINE_ZOOMS = [1, 2, 4, 8] as const;

/** A lane's drawn width: the visible width times the zoom. */
export function laneWidth(visibleWidth: number, zoom: number): number {
  return Math.max(0, visibleWidth) * Math.max(1, zoom);
}

/** Where a time sits on a lane: its fraction of the duration (never below 0.001 s), at most the lane's width. */
export function timeToPixels(time: number, duration: number, width: number): number {
  const fraction = Math.min(1, Math.max(0, time / Math.max(0.001, duration)));
  return fraction * width;
}

/** The time under a lane position, clamped to 0..duration. */
export function pixelsToTime(x: number, duration: number, width: number): number {
  if (width <= 0 || duration <= 0) return 0;
  return Math.min(duration, Math.max(0, (x / width) * duration));
}

/** A time rounded to the scrub step (or a frame of the given rate) and clamped to 0..duration. */
export function snapTime(time: number, duration: number, step = TIME_STEP): number {
  const snapped = Math.round(time / step) * step;
  return Math.min(Math.max(0, duration), Math.max(0, Math.round(snapped * 1e6) / 1e6));
}

/**
 * A track's keys after one key moves to a time: re-sorted, so a key dragged past its neighbours
 * takes its place among them; landing on another key (within 0.001 s) replaces that key.
 */
export function moveKeyframe(keys: readonly AnimationKeyframe[], keyId: string, time: number): AnimationKeyframe[] {
  const moving = keys.find((key) => key.id === keyId);
  if (!moving) return [...keys];
  const others = keys.filter((key) => key.id !== keyId && Math.abs(key.time - time) >= SAME_KEY_TIME);
  return [...others, { ...moving, time }].sort((a, b) => a.time - b.time);
}

/** The entity's current value of a property, as "Add key" stores it. */
export function currentPropertyValue(entity: EntityData | undefined, property: AnimationProperty): number | string | null {
  const transform = entity?.components.find((component) => component.type === 'Transform');
  const sprite = entity?.components.find((component) => component.type === 'SpriteRenderer');
  const t = transform?.type === 'Transform' ? transform : undefined;
  const s = sprite?.type === 'SpriteRenderer' ? sprite : undefined;
  switch (property) {
    case 'transform.position.x':
      return t?.position.x ?? 0;
    case 'transform.position.y':
      return t?.position.y ?? 0;
    case 'transform.rotation':
      return t?.rotation ?? 0;
    case 'transform.scale.x':
      return t?.scale.x ?? 1;
    case 'transform.scale.y':
      return t?.scale.y ?? 1;
    case 'sprite.alpha':
      return s?.alpha ?? 1;
    case 'sprite.assetId':
      return s?.assetId ?? null;
    default: {
      const unknown: never = property;
      return unknown;
    }
  }
}

export interface PlaybackState {
  time: number;
  playing: boolean;
  direction: 1 | -1;
}

/** One display frame of preview playback: dt is capped at 0.05 s; the clip's playback mode decides the wrap. */
export function stepPreview(clip: AnimationClip, state: PlaybackState, elapsed: number): PlaybackState {
  const dt = Math.min(0.05, Math.max(0, elapsed));
  const duration = getAnimationClipDuration(clip);
  if (duration <= 0) return { time: 0, playing: false, direction: state.direction };
  let time = state.time + dt * clip.speed * state.direction;
  let direction = state.direction;
  switch (getAnimationPlaybackMode(clip)) {
    case 'loop':
      if (time >= duration) time %= duration;
      break;
    case 'ping-pong':
      if (time >= duration) {
        time = Math.max(0, duration - (time - duration));
        direction = -1;
      } else if (time <= 0) {
        time = Math.min(duration, -time);
        direction = 1;
      }
      break;
    case 'once':
      if (time >= duration) return { time: duration, playing: false, direction: 1 };
      break;
    default:
      break;
  }
  return { time, playing: true, direction };
}

/** The clips the tab lists: the one selected entity's animator clips, else every clip of the project. */
export function listedClips(clips: readonly AnimationClip[], selected: EntityData | undefined): AnimationClip[] {
  const animator = selected?.components.find((component) => component.type === 'Animator');
  if (animator?.type !== 'Animator') return [...clips];
  return animator.clipIds.map((id) => clips.find((clip) => clip.id === id)).filter((clip): clip is AnimationClip => clip !== undefined);
}

export const formatSeconds = (time: number, decimals = 2) => `${time.toFixed(decimals)}s`;
