// Game audio through the page's own audio elements in headless Chromium: the mixer's volumes and
// the clamped rate on real sounds, pausing and resuming with the game, the warning for a missing
// asset, and the warning text when the autoplay policy refuses to play.
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { createAudioSource } from '../src/engine/components/factories';
import type { AssetData, AudioSourceComponent, ProjectData } from '../src/shared/types';
import { buildAudioHarness, openAudioHarness } from './audio-support/harnessPage';
import type { AudioHarness, SoundState } from './audio-support/harness/harness';
import { toneWavDataUrl } from './audio-support/wav';
import { fixtureEntity, fixtureProject } from './render-support/fixtures';
import type { StaticServer } from './support/web';

declare const harness: AudioHarness;

const tone = toneWavDataUrl(2);

function audioAsset(id: string): AssetData {
  return { id, name: `${id}.wav`, type: 'audio', mimeType: 'audio/wav', src: tone, size: tone.length };
}

function source(fields: Partial<AudioSourceComponent>): AudioSourceComponent {
  return { ...createAudioSource(), ...fields };
}

function audioProject(): ProjectData {
  const project = fixtureProject(
    'Audio Fixture',
    [
      fixtureEntity('Music', { x: 0, y: 0 }, [source({ assetId: 'asset_song', bus: 'music', volume: 0.8, loop: true, playbackRate: 10 })]),
      fixtureEntity('Click', { x: 0, y: 0 }, [source({ assetId: 'asset_click', bus: 'ui', volume: 1, playOnStart: false, playbackRate: 0.1 })]),
      fixtureEntity('Ghost', { x: 0, y: 0 }, [source({ assetId: 'asset_gone', bus: 'sfx' })]),
    ],
    { assets: [audioAsset('asset_song'), audioAsset('asset_click')] },
  );
  project.settings.audioMixer = { masterVolume: 0.5, busVolumes: { music: 1, sfx: 1, ui: 0.5 } };
  return project;
}

let built: { server: StaticServer; remove(): Promise<void> };

beforeAll(async () => {
  built = await buildAudioHarness();
});

afterAll(async () => {
  await built?.remove();
});

describe('game audio in Chromium', () => {
  it('plays at the volume the mixer resolves, with the rate clamped, and pauses and resumes with the game', async () => {
    const opened = await openAudioHarness(built.server.url, 'no-user-gesture-required');
    try {
      const { page } = opened;
      await page.evaluate((project) => harness.start(project), audioProject());
      await page.waitForFunction(() => harness.sounds()[0]?.currentTime > 0.05, undefined, { timeout: 10000 });
      const [music, click] = await page.evaluate(() => harness.sounds());
      expect(music).toMatchObject<Partial<SoundState>>({ volume: 0.4, loop: true, playbackRate: 4, paused: false, src: tone });
      expect(click).toMatchObject<Partial<SoundState>>({ volume: 0.25, loop: false, playbackRate: 0.25, paused: true, currentTime: 0 });
      expect(await page.evaluate(() => harness.logs())).toContain('warning: Ghost: audio asset is missing');

      await page.evaluate(() => harness.pause());
      const paused = await page.evaluate(() => harness.sounds().map((sound) => sound.paused));
      expect(paused).toEqual([true, true]);
      await page.evaluate(() => harness.resume());
      // Only the sound that had started plays again.
      await page.waitForFunction(() => !harness.sounds()[0].paused, undefined, { timeout: 5000 });
      expect(await page.evaluate(() => harness.sounds()[1].paused)).toBe(true);

      await page.evaluate(() => harness.stop());
      expect(await page.evaluate(() => harness.sounds().map((sound) => [sound.paused, sound.currentTime, sound.src]))).toEqual([
        [true, 0, ''],
        [true, 0, ''],
      ]);
      expect(opened.errors).toEqual([]);
    } finally {
      await opened.close();
    }
  });

  it('reports playback refused before any user gesture with the page\'s own reason', async () => {
    // Calls from the test count as user gestures, so the game starts by itself and the test only
    // listens until the warning has been written.
    const opened = await openAudioHarness(built.server.url, 'document-user-activation-required', { project: audioProject(), probe: tone });
    try {
      const { lines } = opened;
      const deadline = Date.now() + 10000;
      while (!lines.some((line) => line.includes('requires user interaction')) && Date.now() < deadline) {
        await new Promise((resolve) => setTimeout(resolve, 50));
      }
      const refusal = lines.find((line) => line.startsWith('refusal: '))?.slice('refusal: '.length);
      expect(refusal).toBeDefined();
      expect(refusal).not.toBe('played');
      const warnings = lines.filter((line) => line.startsWith('warning'));
      expect(warnings).toEqual(['warning: Ghost: audio asset is missing', `warning: Music: audio playback requires user interaction (${refusal})`]);
    } finally {
      await opened.close();
    }
  });
});
