// A page that plays a project with the real GameRuntime and the page's audio elements. The
// sounds the audio system makes are kept so tests can read their state.
import { AudioSystem } from '../../../src/runtime/audio/AudioSystem';
import type { PlayableSound } from '../../../src/runtime/audio/audioTypes';
import { pageSoundFactory } from '../../../src/runtime/audio/pageSound';
import { GameRuntime } from '../../../src/runtime/GameRuntime';
import type { ProjectData } from '../../../src/shared/types';

export interface SoundState {
  volume: number;
  loop: boolean;
  playbackRate: number;
  paused: boolean;
  currentTime: number;
  src: string;
}

let runtime: GameRuntime | null = null;
let sounds: (PlayableSound & HTMLAudioElement)[] = [];
const logs: string[] = [];

const harness = {
  async start(project: ProjectData): Promise<void> {
    const makeSound = pageSoundFactory();
    if (!makeSound) throw new Error('this page has no audio playback');
    runtime = new GameRuntime(
      project,
      project.activeSceneId,
      {
        onFrame: () => {},
        onLog: (level, message) => {
          logs.push(`${level}: ${message}`);
          console.info(`${level}: ${message}`);
        },
      },
      {
        systems: {
          createAudio: (context) => {
            const audio = new AudioSystem({
              scene: context.scene,
              assets: context.assets,
              mixer: context.audioMixer,
              createSound: (src) => {
                const sound = makeSound(src) as PlayableSound & HTMLAudioElement;
                sounds.push(sound);
                return sound;
              },
              log: context.log,
            });
            context.audioMixer.setRefreshCallback(() => audio.refreshVolumes());
            return audio;
          },
        },
      },
    );
    await runtime.start(document.body);
  },
  pause: () => runtime?.pause(),
  resume: () => runtime?.resume(),
  stop: () => runtime?.stop(),
  logs: () => [...logs],
  sounds: (): SoundState[] =>
    sounds.map((sound) => ({
      volume: sound.volume,
      loop: sound.loop,
      playbackRate: sound.playbackRate,
      paused: sound.paused,
      currentTime: sound.currentTime,
      src: sound.getAttribute('src') ?? '',
    })),
  // What the page itself is told when it plays a sound without a user gesture.
  refusal: (src: string) =>
    new Audio(src).play().then(
      () => 'played',
      (error: unknown) => (error instanceof Error ? error.message : String(error)),
    ),
};

Object.assign(window, { harness });

// A project handed in before the page loaded starts without any call from the test, so no user
// gesture reaches the page first. The page's own refusal is taken first, for comparison.
const autostart = (window as { veltoAutostart?: { project: ProjectData; probe: string } }).veltoAutostart;
if (autostart) {
  void harness.refusal(autostart.probe).then((reason) => {
    console.info(`refusal: ${reason}`);
    return harness.start(autostart.project);
  });
}
export type AudioHarness = typeof harness;
