// Tear-down when a game page really unloads. A page put into the back-forward
// cache also gets "pagehide" (with `persisted` set) and may be shown again, so
// that one keeps its game: it is frozen while cached and runs on when restored.

/** Calls `tearDown` once, on the first "pagehide" that ends the page for good. */
export function onPageUnload(view: Window | null | undefined, tearDown: () => void): void {
  if (!view) return;
  const handle = (event: PageTransitionEvent) => {
    if (event.persisted) return;
    view.removeEventListener('pagehide', handle);
    tearDown();
  };
  view.addEventListener('pagehide', handle);
}
