// Where a clip is after some elapsed playback time, and which sprite frame shows then. Shared by
// the runtime's animation system and the editor's timeline.
import type { AnimationClip, SpriteAnimationFrame } from '../../shared/types';
import { getAnimationClipDuration, getAnimationPlaybackMode, getSpriteFrameDuration } from '../../shared/utils/animationTiming';

export interface ResolvedAnimationTime {
  /** Clip-local time in seconds, 0..duration. */
  time: number;
  /** A "once" clip reached its end (or the clip has no length). */
  completed: boolean;
  /** A ping-pong clip is on its way back. */
  reversed: boolean;
}

export interface SampledSpriteFrame {
  frame: SpriteAnimationFrame;
  index: number;
  startTime: number;
  endTime: number;
}

type ClipTiming = Pick<AnimationClip, 'type' | 'duration' | 'fps' | 'frames' | 'playback' | 'loop'>;

export function resolveAnimationTime(clip: ClipTiming, elapsed: number): ResolvedAnimationTime {
  const duration = getAnimationClipDuration(clip);
  if (!(duration > 0)) return { time: 0, completed: true, reversed: false };
  const e = Number.isFinite(elapsed) ? Math.max(0, elapsed) : 0;
  switch (getAnimationPlaybackMode(clip)) {
    case 'once':
      return { time: Math.min(duration, e), completed: e >= duration, reversed: false };
    case 'ping-pong': {
      const t = e % (2 * duration);
      return t <= duration ? { time: t, completed: false, reversed: false } : { time: 2 * duration - t, completed: false, reversed: true };
    }
    case 'loop':
      return { time: e % duration, completed: false, reversed: false };
  }
}

// The frame at a clip-local time; the end of the clip shows the last frame, not the first.
export function spriteFrameAt(clip: Pick<AnimationClip, 'type' | 'fps' | 'frames'>, duration: number, time: number): SampledSpriteFrame | null {
  const frames = clip.frames;
  if (clip.type !== 'sprite' || !frames || frames.length === 0) return null;
  const t = time >= duration ? Math.max(0, duration - Number.EPSILON) : time;
  let start = 0;
  for (let index = 0; index < frames.length; index += 1) {
    const end = start + getSpriteFrameDuration(clip, frames[index]);
    if (end > t) return { frame: frames[index], index, startTime: start, endTime: end };
    start = end;
  }
  const last = frames.length - 1;
  return { frame: frames[last], index: last, startTime: start - getSpriteFrameDuration(clip, frames[last]), endTime: start };
}

export function sampleSpriteAnimation(clip: ClipTiming, elapsed: number): SampledSpriteFrame | null {
  if (clip.type !== 'sprite' || !clip.frames || clip.frames.length === 0) return null;
  return spriteFrameAt(clip, getAnimationClipDuration(clip), resolveAnimationTime(clip, elapsed).time);
}
