// The event markers and completions that one stretch of playback crosses. Elapsed times are
// unbounded (they keep growing over loops); markers sit at clip-local times.
import type { AnimationClip, AnimationEventMarker } from '../../shared/types';
import { clipTiming, spriteFrameIndexAt, type ClipTiming } from '../../engine/animation/SpriteAnimation';
import type { AnimationEvent } from './animationTypes';

export interface AnimationEventOccurrence {
  elapsed: number;
  event: AnimationEvent;
}

const NO_OCCURRENCES: readonly AnimationEventOccurrence[] = Object.freeze([]);

function eventPayload(marker: AnimationEventMarker, time: number, timing: ClipTiming): AnimationEvent {
  const event: AnimationEvent = {
    name: marker.name,
    frame: spriteFrameIndexAt(timing, time),
    normalizedTime: timing.duration > 0 ? time / timing.duration : 0,
  };
  if (marker.stringValue !== undefined) event.stringValue = marker.stringValue;
  if (marker.numberValue !== undefined) event.numberValue = marker.numberValue;
  if (marker.booleanValue !== undefined) event.booleanValue = marker.booleanValue;
  return event;
}

// Adds the occurrence at elapsed o when it lies in (from, to], or at 0 when the start counts. A
// plain function rather than a closure: this runs for every animated entity every frame.
function withOccurrence(
  found: AnimationEventOccurrence[] | undefined,
  o: number,
  from: number,
  to: number,
  atStart: boolean,
  marker: AnimationEventMarker,
  markerTime: number,
  timing: ClipTiming,
): AnimationEventOccurrence[] | undefined {
  if (o < 0 || o > to || !(o > from || (atStart && o === 0))) return found;
  const list = found ?? [];
  list.push({ elapsed: o, event: eventPayload(marker, markerTime, timing) });
  return list;
}

/** The occurrences in (from, to], plus one at 0 when `includeStart` is set and from is 0. */
export function collectAnimationEvents(
  clip: AnimationClip,
  fromElapsed: number,
  toElapsed: number,
  includeStart = false,
): readonly AnimationEventOccurrence[] {
  if (!clip.events || clip.events.length === 0) return NO_OCCURRENCES;
  return collectAnimationEventsWith(clip, clipTiming(clip), fromElapsed, toElapsed, includeStart);
}

/** `collectAnimationEvents` with the clip's timing already worked out. */
export function collectAnimationEventsWith(
  clip: AnimationClip,
  timing: ClipTiming,
  fromElapsed: number,
  toElapsed: number,
  includeStart = false,
): readonly AnimationEventOccurrence[] {
  const markers = clip.events;
  const duration = timing.duration;
  if (!markers || markers.length === 0 || toElapsed < fromElapsed || !(duration > 0)) return NO_OCCURRENCES;
  const atStart = includeStart && fromElapsed === 0;
  let found: AnimationEventOccurrence[] | undefined;
  const period = timing.mode === 'ping-pong' ? 2 * duration : duration;
  const firstCycle = Math.max(0, Math.floor(fromElapsed / period) - 1);
  const lastCycle = Math.floor(toElapsed / period) + 1;
  for (let index = 0; index < markers.length; index += 1) {
    const m = timing.eventTimes[index];
    if (timing.mode === 'once') {
      found = withOccurrence(found, m, fromElapsed, toElapsed, atStart, markers[index], m, timing);
      continue;
    }
    for (let k = firstCycle; k <= lastCycle; k += 1) {
      found = withOccurrence(found, k * period + m, fromElapsed, toElapsed, atStart, markers[index], m, timing);
      // The way back passes every marker strictly inside the clip a second time.
      if (timing.mode === 'ping-pong' && m > 0 && m < duration) {
        found = withOccurrence(found, k * period + period - m, fromElapsed, toElapsed, atStart, markers[index], m, timing);
      }
    }
  }
  if (!found) return NO_OCCURRENCES;
  return found.length > 1 ? found.sort((a, b) => a.elapsed - b.elapsed) : found;
}

export function countAnimationCompletions(clip: AnimationClip, fromElapsed: number, toElapsed: number): number {
  return countAnimationCompletionsWith(clipTiming(clip), fromElapsed, toElapsed);
}

/** `countAnimationCompletions` with the clip's timing already worked out. */
export function countAnimationCompletionsWith(timing: ClipTiming, fromElapsed: number, toElapsed: number): number {
  const duration = timing.duration;
  if (!(duration > 0) || !(toElapsed > fromElapsed)) return 0;
  if (timing.mode === 'once') return fromElapsed < duration && duration <= toElapsed ? 1 : 0;
  const period = timing.mode === 'ping-pong' ? 2 * duration : duration;
  return Math.max(0, Math.floor(toElapsed / period) - Math.floor(fromElapsed / period));
}
