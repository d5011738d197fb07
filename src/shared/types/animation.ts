// Stored form of animation clips (property tracks and sprite frames) and their event markers.

export type AnimationClipType = 'property' | 'sprite';
export type AnimationPlaybackMode = 'once' | 'loop' | 'ping-pong';
export type AnimationInterpolation = 'linear' | 'step';

export const ANIMATION_PROPERTIES = [
  'transform.position.x',
  'transform.position.y',
  'transform.rotation',
  'transform.scale.x',
  'transform.scale.y',
  'sprite.alpha',
  'sprite.assetId',
] as const;

export type AnimationProperty = (typeof ANIMATION_PROPERTIES)[number];

export interface AnimationKeyframe {
  id: string;
  time: number;
  /** A number, or for "sprite.assetId" an asset id or null. */
  value: number | string | null;
  interpolation: AnimationInterpolation;
}

export interface AnimationTrack {
  id: string;
  property: AnimationProperty;
  /** Sorted by time. */
  keyframes: AnimationKeyframe[];
}

export interface SpriteAnimationFrame {
  id: string;
  spriteAssetId: string;
  /** Seconds; absent means the clip's frame rate decides. */
  duration?: number;
}

export interface AnimationEventMarker {
  id: string;
  name: string;
  time: number;
  /** While present, the marker's time follows the start of this frame. */
  frameId?: string;
  stringValue?: string;
  numberValue?: number;
  booleanValue?: boolean;
}

export interface AnimationClip {
  id: string;
  name: string;
  /** Absent means "property" (older documents). */
  type?: AnimationClipType;
  duration: number;
  /** Kept equal to (`playback` is not "once"). */
  loop: boolean;
  playback?: AnimationPlaybackMode;
  speed: number;
  fps?: number;
  tracks: AnimationTrack[];
  frames?: SpriteAnimationFrame[];
  /** Sorted by time. */
  events?: AnimationEventMarker[];
}
