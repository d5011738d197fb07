// Plays one scene's AudioSource components at the volume the mixer resolves. Only sources present
// when the scene starts get a sound; the system is rebuilt for every scene.
import type { AssetData, AudioBus, AudioSourceComponent, SceneData } from '../../shared/types';
import { findSceneEntity } from '../../shared/utils/transforms';
import type { RuntimeLogLevel } from '../runtimeLog';
import type { PlayableSound, SoundFactory } from './audioTypes';

export interface AudioSystemOptions {
  scene: SceneData;
  assets: readonly AssetData[];
  mixer: { resolve(bus: AudioBus): number };
  createSound: SoundFactory;
  log(level: RuntimeLogLevel, message: string): void;
}

interface SceneSound {
  sound: PlayableSound;
  component: AudioSourceComponent;
}

const MIN_RATE = 0.25;
const MAX_RATE = 4;

function finiteOr(value: unknown, fallback: number): number {
  return typeof value === 'number' && Number.isFinite(value) ? value : fallback;
}

function firstAudioSource(components: SceneData['entities'][number]['components']): AudioSourceComponent | undefined {
  return components.find((component) => component.type === 'AudioSource') as AudioSourceComponent | undefined;
}

function refusalReason(reason: unknown): string {
  const message = reason instanceof Error ? reason.message : typeof reason === 'string' ? reason : '';
  return message !== '' ? message : 'blocked';
}

export class AudioSystem {
  readonly #options: AudioSystemOptions;
  readonly #sounds = new Map<string, SceneSound>();

  constructor(options: AudioSystemOptions) {
    this.#options = options;
  }

  start(): void {
    const { scene, assets, createSound, log } = this.#options;
    if (!createSound) return;
    for (const entity of scene.entities) {
      const component = firstAudioSource(entity.components);
      if (!component || !component.enabled || !component.assetId) continue;
      const asset = assets.find((candidate) => candidate.id === component.assetId && candidate.type === 'audio');
      if (!asset) {
        log('warning', `${entity.name}: audio asset is missing`);
        continue;
      }
      const sound = createSound(asset.src);
      sound.loop = component.loop === true;
      sound.playbackRate = Math.min(MAX_RATE, Math.max(MIN_RATE, finiteOr(component.playbackRate, 1)));
      this.#sounds.set(entity.id, { sound, component });
      this.#applyVolume({ sound, component });
      if (component.playOnStart) this.play(entity.id);
    }
  }

  refreshVolumes(): void {
    for (const entry of this.#sounds.values()) this.#applyVolume(entry);
  }

  // A paused sound continues; a finished one starts over (the platform's play does both).
  play(entityId: string): void {
    const entry = this.#sounds.get(entityId);
    if (!entry) return;
    let playing: Promise<void>;
    try {
      playing = entry.sound.play();
    } catch (reason) {
      playing = Promise.reject(reason);
    }
    playing.catch((reason: unknown) => this.#reportRefusal(entityId, reason));
  }

  pauseAll(): void {
    for (const { sound } of this.#sounds.values()) sound.pause();
  }

  resumeAll(): void {
    for (const [entityId, { sound }] of this.#sounds) {
      if (sound.currentTime > 0 && !sound.ended) this.play(entityId);
    }
  }

  destroy(): void {
    for (const { sound } of this.#sounds.values()) {
      sound.pause();
      sound.currentTime = 0;
      sound.detach();
    }
    this.#sounds.clear();
  }

  #applyVolume({ sound, component }: SceneSound): void {
    const volume = finiteOr(component.volume, 1) * this.#options.mixer.resolve(component.bus);
    sound.volume = Math.min(1, Math.max(0, volume));
  }

  #reportRefusal(entityId: string, reason: unknown): void {
    // A play cut short by pause or by leaving the scene is no refusal.
    if (reason instanceof Error && reason.name === 'AbortError') return;
    const name = findSceneEntity(this.#options.scene, entityId)?.name ?? entityId;
    this.#options.log('warning', `${name}: audio playback requires user interaction (${refusalReason(reason)})`);
  }
}
