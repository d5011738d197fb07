// The event markers and completions that one stretch of playback crosses. Elapsed times are
// unbounded (they keep growing over loops); markers sit at clip-local times.
import type { AnimationClip, AnimationEventMarker } from '../../shared/types';
import { getAnimationClipDuration, getAnimationEventTime, getAnimationPlaybackMode } from '../../shared/utils/animationTiming';
import { spriteFrameAt } from '../../engine/animation/SpriteAnimation';
import type { AnimationEvent } from './animationTypes';

export interface AnimationEventOccurrence {
  elapsed: number;
  event: AnimationEvent;
}

const NO_OCCURRENCES: readonly AnimationEventOccurrence[] = Object.freeze([]);

function eventPayload(clip: AnimationClip, marker: AnimationEventMarker, time: number, duration: number): AnimationEvent {
  const event: AnimationEvent = {
    name: marker.name,
    frame: spriteFrameAt(clip, duration, time)?.index ?? -1,
    normalizedTime: duration > 0 ? time / duration : 0,
  };
  if (marker.stringValue !== undefined) event.stringValue = marker.stringValue;
  if (marker.numberValue !== undefined) event.numberValue = marker.numberValue;
  if (marker.booleanValue !== undefined) event.booleanValue = marker.booleanValue;
  return event;
}

/** The occurrences in (from, to], plus one at 0 when `includeStart` is set and from is 0. */
export function collectAnimationEvents(
  clip: AnimationClip,
  fromElapsed: number,
  toElapsed: number,
  includeStart = false,
): readonly AnimationEventOccurrence[] {
  const markers = clip.events;
  if (!markers || markers.length === 0 || toElapsed < fromElapsed) return NO_OCCURRENCES;
  const duration = getAnimationClipDuration(clip);
  if (!(duration > 0)) return NO_OCCURRENCES;
  const counts = (o: number) => o >= 0 && o <= toElapsed && (o > fromElapsed || (includeStart && fromElapsed === 0 && o === 0));
  const found: AnimationEventOccurrence[] = [];
  const mode = getAnimationPlaybackMode(clip);
  for (const marker of markers) {
    const m = getAnimationEventTime(clip, marker);
    const add = (o: number) => {
      if (counts(o)) found.push({ elapsed: o, event: eventPayload(clip, marker, m, duration) });
    };
    if (mode === 'once') {
      add(m);
      continue;
    }
    const period = mode === 'ping-pong' ? 2 * duration : duration;
    const last = Math.floor(toElapsed / period) + 1;
    for (let k = Math.max(0, Math.floor(fromElapsed / period) - 1); k <= last; k += 1) {
      add(k * period + m);
      // The way back passes every marker strictly inside the clip a second time.
      if (mode === 'ping-pong' && m > 0 && m < duration) add(k * period + period - m);
    }
  }
  return found.length > 1 ? found.sort((a, b) => a.elapsed - b.elapsed) : found;
}

export function countAnimationCompletions(clip: AnimationClip, fromElapsed: number, toElapsed: number): number {
  const duration = getAnimationClipDuration(clip);
  if (!(duration > 0) || !(toElapsed > fromElapsed)) return 0;
  const mode = getAnimationPlaybackMode(clip);
  if (mode === 'once') return fromElapsed < duration && duration <= toElapsed ? 1 : 0;
  const period = mode === 'ping-pong' ? 2 * duration : duration;
  return Math.max(0, Math.floor(toElapsed / period) - Math.floor(fromElapsed / period));
}
