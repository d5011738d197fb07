// Where a clip is after some elapsed playback time, and which sprite frame shows then. Shared by
// the runtime's animation system and the editor's timeline.
import type { AnimationClip, AnimationPlaybackMode, SpriteAnimationFrame } from '../../shared/types';
import {
  getAnimationClipDuration,
  getAnimationEventTime,
  getAnimationPlaybackMode,
  getSpriteFrameDuration,
} from '../../shared/utils/animationTiming';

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

type ClipFields = Pick<AnimationClip, 'type' | 'duration' | 'fps' | 'frames' | 'playback' | 'loop'> & Pick<Partial<AnimationClip>, 'events'>;

/**
 * A clip's derived timing worked out once: the runtime keeps one per clip instead of summing
 * frame durations several times per entity and frame.
 */
export interface ClipTiming {
  duration: number;
  mode: AnimationPlaybackMode;
  /** End times of the sprite frames; empty for property clips and sprite clips without frames. */
  frameEnds: number[];
  /** Clip-local times of the clip's event markers, in marker order. */
  eventTimes: number[];
}

export function clipTiming(clip: ClipFields): ClipTiming {
  const frameEnds: number[] = [];
  if (clip.type === 'sprite' && Array.isArray(clip.frames)) {
    let end = 0;
    for (const frame of clip.frames) {
      end += getSpriteFrameDuration(clip, frame);
      frameEnds.push(end);
    }
  }
  return {
    duration: getAnimationClipDuration(clip),
    mode: getAnimationPlaybackMode(clip),
    frameEnds,
    eventTimes: (clip.events ?? []).map((marker) => getAnimationEventTime(clip, marker)),
  };
}

/** The clip-local time at an elapsed playback time. */
export function localAnimationTime(timing: ClipTiming, elapsed: number): number {
  const duration = timing.duration;
  if (!(duration > 0)) return 0;
  const e = Number.isFinite(elapsed) ? Math.max(0, elapsed) : 0;
  switch (timing.mode) {
    case 'once':
      return Math.min(duration, e);
    case 'ping-pong': {
      const t = e % (2 * duration);
      return t <= duration ? t : 2 * duration - t;
    }
    case 'loop':
      return e % duration;
  }
}

/** Only "once" clips (and clips without length) complete. */
export function animationCompleted(timing: ClipTiming, elapsed: number): boolean {
  if (!(timing.duration > 0)) return true;
  return timing.mode === 'once' && Math.max(0, elapsed) >= timing.duration;
}

export function resolveAnimationTime(clip: ClipFields, elapsed: number): ResolvedAnimationTime {
  const timing = clipTiming(clip);
  const time = localAnimationTime(timing, elapsed);
  const e = Number.isFinite(elapsed) ? Math.max(0, elapsed) : 0;
  const reversed = timing.mode === 'ping-pong' && timing.duration > 0 && e % (2 * timing.duration) > timing.duration;
  return { time, completed: animationCompleted(timing, e), reversed };
}

/** The index of the frame at a clip-local time, or -1 without frames; the end shows the last frame. */
export function spriteFrameIndexAt(timing: ClipTiming, time: number): number {
  const ends = timing.frameEnds;
  if (ends.length === 0) return -1;
  const t = time >= timing.duration ? Math.max(0, timing.duration - Number.EPSILON) : time;
  for (let index = 0; index < ends.length; index += 1) if (ends[index] > t) return index;
  return ends.length - 1;
}

export function sampleSpriteAnimation(clip: ClipFields, elapsed: number): SampledSpriteFrame | null {
  const timing = clipTiming(clip);
  const index = spriteFrameIndexAt(timing, localAnimationTime(timing, elapsed));
  if (index < 0 || !clip.frames) return null;
  return { frame: clip.frames[index], index, startTime: index === 0 ? 0 : timing.frameEnds[index - 1], endTime: timing.frameEnds[index] };
}
