// Master and bus volumes and the mute switch behind `Audio`: seeded from the project's authored
// defaults, overridden by what the player saved, and saved again on every change.
import type { AudioBus, AudioMixerSettings } from '../../shared/types';
import type { SaveApi } from '../save/saveTypes';
import type { AudioMixerApi, MixerBus } from './audioTypes';

export const AUDIO_MIXER_SAVE_KEY = 'velto:audio-mixer';

const MIXER_BUSES: readonly MixerBus[] = ['music', 'sfx', 'ui'];

interface MixerState {
  masterVolume: number;
  busVolumes: Record<MixerBus, number>;
  muted: boolean;
}

function isMixerBus(bus: unknown): bus is MixerBus {
  return MIXER_BUSES.includes(bus as MixerBus);
}

function clampVolume(value: number): number {
  return Math.min(1, Math.max(0, value));
}

function volumeOr(value: unknown, fallback: number): number {
  return clampVolume(typeof value === 'number' && Number.isFinite(value) ? value : fallback);
}

function asRecord(value: unknown): Record<string, unknown> | undefined {
  return value !== null && typeof value === 'object' && !Array.isArray(value) ? (value as Record<string, unknown>) : undefined;
}

// Saved values win over authored ones field by field; anything missing or malformed falls back.
function initialState(settings: AudioMixerSettings | undefined, saved: unknown): MixerState {
  const savedRecord = asRecord(saved);
  const savedBuses = asRecord(savedRecord?.busVolumes);
  const authoredBuses = asRecord(settings?.busVolumes);
  const master = volumeOr(settings?.masterVolume, 1);
  const busVolumes = {} as Record<MixerBus, number>;
  for (const bus of MIXER_BUSES) busVolumes[bus] = volumeOr(savedBuses?.[bus], volumeOr(authoredBuses?.[bus], 1));
  const savedMuted = savedRecord?.muted;
  return {
    masterVolume: volumeOr(savedRecord?.masterVolume, master),
    busVolumes,
    muted: typeof savedMuted === 'boolean' ? savedMuted : settings?.muted === true,
  };
}

export class AudioMixer implements AudioMixerApi {
  readonly #save: SaveApi;
  readonly #state: MixerState;
  #refresh: (() => void) | null = null;

  constructor(settings: AudioMixerSettings | undefined, save: SaveApi) {
    this.#save = save;
    this.#state = initialState(settings, save.get(AUDIO_MIXER_SAVE_KEY));
  }

  setBusVolume(bus: MixerBus, value: number): void {
    if (!isMixerBus(bus) || typeof value !== 'number' || Number.isNaN(value)) return;
    this.#state.busVolumes[bus] = clampVolume(value);
    this.#changed();
  }

  getBusVolume(bus: MixerBus): number {
    return isMixerBus(bus) ? this.#state.busVolumes[bus] : 0;
  }

  setMasterVolume(value: number): void {
    if (typeof value !== 'number' || Number.isNaN(value)) return;
    this.#state.masterVolume = clampVolume(value);
    this.#changed();
  }

  getMasterVolume(): number {
    return this.#state.masterVolume;
  }

  setMuted(muted: boolean): void {
    this.#state.muted = muted === true;
    this.#changed();
  }

  isMuted(): boolean {
    return this.#state.muted;
  }

  /** Called after every change; the runtime points it at the current scene's audio system. */
  setRefreshCallback(callback: (() => void) | null): void {
    this.#refresh = callback;
  }

  /** The volume a sound on this bus plays at, before its own volume. */
  resolve(bus: AudioBus): number {
    const state = this.#state;
    if (state.muted) return 0;
    return isMixerBus(bus) ? state.masterVolume * state.busVolumes[bus] : state.masterVolume;
  }

  #changed(): void {
    const state = this.#state;
    this.#save.set(AUDIO_MIXER_SAVE_KEY, { masterVolume: state.masterVolume, busVolumes: { ...state.busVolumes }, muted: state.muted });
    this.#refresh?.();
  }
}
