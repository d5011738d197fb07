// The audio mixer as scripts see it (`Audio`) and the playback facility the audio system uses.
import type { AudioBus } from '../../shared/types';

/** The buses with their own volume; "master" scales them all. */
export type MixerBus = Exclude<AudioBus, 'master'>;

/** What scripts see as `Audio`. Volumes are 0..1. */
export interface AudioMixerApi {
  setBusVolume(bus: MixerBus, value: number): void;
  getBusVolume(bus: MixerBus): number;
  setMasterVolume(value: number): void;
  getMasterVolume(): number;
  setMuted(muted: boolean): void;
  isMuted(): boolean;
}

/** One playable sound made from an asset's data. */
export interface PlayableSound {
  volume: number;
  loop: boolean;
  playbackRate: number;
  /** Seconds into the sound. */
  currentTime: number;
  readonly ended: boolean;
  /** Rejects when the platform refuses to play (for example before any user gesture). */
  play(): Promise<void>;
  pause(): void;
  /** Lets go of the sound's data. */
  detach(): void;
}

/** Makes a sound from an asset's `src`; null where the platform has no audio playback. */
export type SoundFactory = ((src: string) => PlayableSound) | null;
