// Property tracks sampled at a clip-local time and the clip's values written into an entity's
// records: the Transform's local placement and the first SpriteRenderer's image and alpha.
import type {
  AnimationClip,
  AnimationKeyframe,
  AnimationTrack,
  EntityData,
  SpriteRendererComponent,
  TransformComponent,
} from '../../shared/types';
import { getTransform } from '../../shared/utils/transforms';
import { clipTiming, localAnimationTime, spriteFrameIndexAt, type ClipTiming } from './SpriteAnimation';

type KeyValue = AnimationKeyframe['value'];

const MIN_SPAN = 0.0001;

function byTime(keyframes: readonly AnimationKeyframe[]): readonly AnimationKeyframe[] {
  for (let i = 1; i < keyframes.length; i += 1) {
    if (keyframes[i - 1].time > keyframes[i].time) return [...keyframes].sort((a, b) => a.time - b.time);
  }
  // Stored keys are kept sorted; a sorted list is read as it is instead of copied every frame.
  return keyframes;
}

/** The track's value at time t, or undefined when it has no keys. */
export function sampleAnimationTrack(track: Pick<AnimationTrack, 'keyframes'>, t: number): KeyValue | undefined {
  const keys = byTime(track.keyframes ?? []);
  if (keys.length === 0) return undefined;
  let found = -1;
  for (let i = 0; i < keys.length; i += 1) {
    if (keys[i].time >= t) {
      found = i;
      break;
    }
  }
  if (found < 0) return keys[keys.length - 1].value;
  const key = keys[found];
  const before = found === 0 ? key : keys[found - 1];
  // The earlier key's interpolation governs the span; before the first key its value holds.
  if (found === 0 || before.interpolation === 'step' || typeof before.value !== 'number' || typeof key.value !== 'number') {
    return t < key.time && found !== 0 ? before.value : key.value;
  }
  const s = Math.min(1, Math.max(0, (t - before.time) / Math.max(MIN_SPAN, key.time - before.time)));
  return before.value + (key.value - before.value) * s;
}

function firstSpriteRenderer(entity: EntityData): SpriteRendererComponent | undefined {
  const components = entity.components;
  for (let i = 0; i < components.length; i += 1) {
    if (components[i].type === 'SpriteRenderer') return components[i] as SpriteRendererComponent;
  }
  return undefined;
}

function writeTrackValue(
  property: AnimationTrack['property'],
  value: KeyValue,
  transform: TransformComponent | undefined,
  sprite: SpriteRendererComponent | undefined,
): void {
  if (property === 'sprite.assetId') {
    if (sprite && (typeof value === 'string' || value === null)) sprite.assetId = value;
    return;
  }
  if (typeof value !== 'number') return;
  switch (property) {
    case 'sprite.alpha':
      if (sprite) sprite.alpha = value;
      return;
    case 'transform.position.x':
      if (transform) transform.position.x = value;
      return;
    case 'transform.position.y':
      if (transform) transform.position.y = value;
      return;
    case 'transform.rotation':
      if (transform) transform.rotation = value;
      return;
    case 'transform.scale.x':
      if (transform) transform.scale.x = value;
      return;
    case 'transform.scale.y':
      if (transform) transform.scale.y = value;
      return;
  }
}

/**
 * Writes the clip's values at the elapsed playback time straight into the entity's records. The
 * writes change values only, never the scene's structure.
 */
export function applyAnimationClip(entity: EntityData, clip: AnimationClip, elapsed: number): void {
  applyAnimationClipWith(entity, clip, clipTiming(clip), elapsed);
}

/** `applyAnimationClip` with the clip's timing already worked out. */
export function applyAnimationClipWith(entity: EntityData, clip: AnimationClip, timing: ClipTiming, elapsed: number): void {
  const t = localAnimationTime(timing, elapsed);
  const sprite = firstSpriteRenderer(entity);
  if (sprite && clip.frames) {
    const index = spriteFrameIndexAt(timing, t);
    if (index >= 0) sprite.assetId = clip.frames[index].spriteAssetId;
  }
  const tracks = clip.tracks;
  if (!tracks || tracks.length === 0) return;
  const transform = getTransform(entity);
  for (const track of tracks) {
    const value = sampleAnimationTrack(track, t);
    if (value !== undefined) writeTrackValue(track.property, value, transform, sprite);
  }
}
