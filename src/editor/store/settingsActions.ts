// Project-wide settings: physics layers, the collision matrix and the audio mixer.
import type { AudioMixerSettings } from '../../shared/types';
import type { SettingsActions } from './editorStoreTypes';
import type { StoreContext } from './storeContext';

const DEFAULT_MIXER: AudioMixerSettings = { masterVolume: 1, busVolumes: { music: 1, sfx: 1, ui: 1 }, muted: false };

function volume(value: number): number {
  return Number.isFinite(value) ? Math.min(1, Math.max(0, value)) : 1;
}

/** "Default" first, then the given names trimmed, blanks and repeats dropped. */
export function layerList(names: readonly string[]): string[] {
  const result = ['Default'];
  for (const name of names) {
    const trimmed = name.trim();
    if (trimmed !== '' && !result.includes(trimmed)) result.push(trimmed);
  }
  return result;
}

export function createSettingsActions(ctx: StoreContext): SettingsActions {
  return {
    updateProjectLayers(names) {
      const { project } = ctx.get();
      ctx.commit({ ...project, settings: { ...project.settings, layers: layerList(names) } }, 'project:layers');
    },

    updateCollisionPair(a, b, value) {
      const { project } = ctx.get();
      const matrix = { ...project.settings.collisionMatrix };
      matrix[a] = { ...matrix[a], [b]: value };
      matrix[b] = { ...matrix[b], [a]: value };
      ctx.commit({ ...project, settings: { ...project.settings, collisionMatrix: matrix } }, `project:collision:${a}:${b}`);
    },

    updateAudioMixerSettings(update) {
      const { project } = ctx.get();
      const stored = project.settings.audioMixer ?? DEFAULT_MIXER;
      const buses = { ...DEFAULT_MIXER.busVolumes, ...stored.busVolumes, ...update.busVolumes };
      const mixer: AudioMixerSettings = {
        masterVolume: volume(update.masterVolume ?? stored.masterVolume),
        busVolumes: { music: volume(buses.music), sfx: volume(buses.sfx), ui: volume(buses.ui) },
        muted: update.muted ?? stored.muted ?? false,
      };
      ctx.commit({ ...project, settings: { ...project.settings, audioMixer: mixer } }, 'project:audioMixer');
    },
  };
}
