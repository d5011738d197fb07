// Small clip records for animation tests and benchmarks.
import type { AnimationClip, AnimationEventMarker, AnimationKeyframe, AnimationPlaybackMode, AnimationProperty, SpriteAnimationFrame } from '../../../shared/types';

export function propertyClip(duration: number, playback: AnimationPlaybackMode, extra: Partial<AnimationClip> = {}): AnimationClip {
  return { id: 'animation_prop', name: 'Move', type: 'property', duration, loop: playback !== 'once', playback, speed: 1, tracks: [], ...extra };
}

export function spriteClip(frameCount: number, playback: AnimationPlaybackMode, extra: Partial<AnimationClip> = {}): AnimationClip {
  const frames: SpriteAnimationFrame[] = [];
  for (let i = 0; i < frameCount; i += 1) frames.push({ id: `animation_frame_${i}`, spriteAssetId: `asset_frame_${i}` });
  return { id: 'animation_sprite', name: 'Run', type: 'sprite', duration: 0, loop: playback !== 'once', playback, speed: 1, fps: 12, tracks: [], frames, ...extra };
}

export function marker(name: string, time: number, extra: Partial<AnimationEventMarker> = {}): AnimationEventMarker {
  return { id: `animation_event_${name}`, name, time, ...extra };
}

export function key(time: number, value: AnimationKeyframe['value'], interpolation: AnimationKeyframe['interpolation'] = 'linear'): AnimationKeyframe {
  return { id: `key_${time}`, time, value, interpolation };
}

export function track(property: AnimationProperty, keyframes: AnimationKeyframe[]) {
  return { id: `track_${property}`, property, keyframes };
}
