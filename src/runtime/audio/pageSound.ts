// Sounds of a web page: one audio element per sound.
import type { PlayableSound, SoundFactory } from './audioTypes';

function audioElementSound(src: string): PlayableSound {
  const element = new Audio(src);
  element.preload = 'auto';
  return Object.assign(element, {
    detach(): void {
      element.removeAttribute('src');
      element.load();
    },
  });
}

/** Audio elements where the page has them; nothing in Node or a worker. */
export function pageSoundFactory(): SoundFactory {
  return typeof Audio === 'function' ? audioElementSound : null;
}
