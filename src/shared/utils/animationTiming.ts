// Derived timing of animation clips, shared by the loader, the animation editors and the runtime.
import type { AnimationClip, AnimationEventMarker, AnimationPlaybackMode, SpriteAnimationFrame } from '../types';

/** Frames shorter than this would stall playback; 1/240 s is the shortest frame that still shows. */
const MIN_FRAME_DURATION = 1 / 240;
const DEFAULT_FPS = 12;

function finiteOr(value: unknown, fallback: number): number {
  return typeof value === 'number' && Number.isFinite(value) ? value : fallback;
}

type ClipTiming = Pick<AnimationClip, 'type' | 'duration' | 'fps' | 'frames'>;

export function getSpriteFrameDuration(clip: Pick<AnimationClip, 'fps'>, frame: Pick<SpriteAnimationFrame, 'duration'>): number {
  const stored = frame.duration;
  const duration =
    typeof stored === 'number' && Number.isFinite(stored) ? stored : 1 / Math.max(1, finiteOr(clip.fps, 0) || DEFAULT_FPS);
  return Math.max(MIN_FRAME_DURATION, duration);
}

export function getAnimationClipDuration(clip: ClipTiming): number {
  const frames = clip.frames;
  if (clip.type === 'sprite' && Array.isArray(frames) && frames.length > 0) {
    let total = 0;
    for (const frame of frames) total += getSpriteFrameDuration(clip, frame);
    return total;
  }
  return Math.max(0, finiteOr(clip.duration, 0));
}

export function getAnimationPlaybackMode(clip: Pick<AnimationClip, 'playback' | 'loop'>): AnimationPlaybackMode {
  if (clip.playback !== undefined) return clip.playback;
  return clip.loop ? 'loop' : 'once';
}

export function getAnimationEventTime(clip: ClipTiming, marker: Pick<AnimationEventMarker, 'frameId' | 'time'>): number {
  const frames = clip.frames;
  if (marker.frameId !== undefined && clip.type === 'sprite' && Array.isArray(frames)) {
    const index = frames.findIndex((frame) => frame.id === marker.frameId);
    if (index >= 0) {
      let start = 0;
      for (let i = 0; i < index; i += 1) start += getSpriteFrameDuration(clip, frames[i]);
      return start;
    }
  }
  const duration = getAnimationClipDuration(clip);
  return Math.min(duration, Math.max(0, finiteOr(marker.time, 0)));
}
