import { describe, expect, it } from 'vitest';
import type { AudioMixerSettings } from '../../shared/types';
import { SaveSystem } from '../save/SaveSystem';
import type { SaveData } from '../save/saveTypes';
import { AUDIO_MIXER_SAVE_KEY, AudioMixer } from './AudioMixer';

async function mixerWith(settings: AudioMixerSettings | undefined, saved: SaveData = {}) {
  const persisted: SaveData[] = [];
  const save = new SaveSystem({ load: async () => saved, persist: (data) => persisted.push(structuredClone(data)) });
  await save.load();
  return { mixer: new AudioMixer(settings, save), save, persisted };
}

const authored: AudioMixerSettings = { masterVolume: 0.5, busVolumes: { music: 1, sfx: 0.6, ui: 0.2 } };

describe('AudioMixer', () => {
  it('resolves master times bus, master alone for "master", and 0 for every bus while muted', async () => {
    const { mixer } = await mixerWith(authored);
    expect(['master', 'music', 'sfx', 'ui'].map((bus) => mixer.resolve(bus as 'music'))).toEqual([0.5, 0.5, 0.3, 0.1]);
    mixer.setMuted(true);
    expect(['master', 'music', 'sfx', 'ui'].map((bus) => mixer.resolve(bus as 'music'))).toEqual([0, 0, 0, 0]);
    mixer.setMuted(false);
    expect(mixer.resolve('sfx')).toBeCloseTo(0.3, 12);
  });

  it.each([
    [2, 1],
    [-0.5, 0],
    [0.25, 0.25],
  ])('setting the music bus to %s stores %s and saves the whole mixer', async (value, stored) => {
    const { mixer, persisted } = await mixerWith(authored);
    let refreshed = 0;
    mixer.setRefreshCallback(() => {
      refreshed += 1;
    });
    mixer.setBusVolume('music', value);
    expect(mixer.getBusVolume('music')).toBe(stored);
    expect(refreshed).toBe(1);
    expect(persisted.at(-1)?.[AUDIO_MIXER_SAVE_KEY]).toEqual({ masterVolume: 0.5, busVolumes: { music: stored, sfx: 0.6, ui: 0.2 }, muted: false });
  });

  it('the player\'s saved values win over the authored defaults, field by field, clamped', async () => {
    const saved = { [AUDIO_MIXER_SAVE_KEY]: { masterVolume: 3, busVolumes: { sfx: 0.1, ui: 'loud' }, muted: true } };
    const { mixer } = await mixerWith(authored, saved);
    expect([mixer.getMasterVolume(), mixer.getBusVolume('music'), mixer.getBusVolume('sfx'), mixer.getBusVolume('ui'), mixer.isMuted()]).toEqual([
      1,
      1,
      0.1,
      0.2,
      true,
    ]);
  });

  it('starts at full volume, unmuted, without authored settings', async () => {
    const { mixer } = await mixerWith(undefined);
    expect([mixer.getMasterVolume(), mixer.getBusVolume('ui'), mixer.isMuted(), mixer.resolve('music')]).toEqual([1, 1, false, 1]);
  });
});
