// @vitest-environment jsdom
import { describe, expect, it } from 'vitest';
import { onPageUnload } from './pageUnload';

function hide(persisted: boolean): void {
  window.dispatchEvent(new PageTransitionEvent('pagehide', { persisted }));
}

describe('onPageUnload', () => {
  it.each([
    { name: 'an unload tears down once', hides: [false, false], tearDowns: 1 },
    { name: 'a page kept in the back-forward cache keeps its game', hides: [true], tearDowns: 0 },
    { name: 'an unload after a stay in the cache still tears down', hides: [true, true, false], tearDowns: 1 },
  ])('$name', ({ hides, tearDowns }) => {
    let count = 0;
    onPageUnload(window, () => {
      count += 1;
    });
    for (const persisted of hides) hide(persisted);
    expect(count).toBe(tearDowns);
    hide(false);
  });
});
