// Reading and driving the editor page of the real host through page-level CDP.
import type { PageSession } from './desktop-host';
import { waitFor } from './desktop-host';

/**
 * Evaluates `body` (a function of the editor store's state and the store) in the page. The store
 * is found through the React fiber of the MCP Live button, the one top-bar control that holds it
 * as a property; the page keeps no global for tests.
 */
export function evaluateInStore<T>(page: PageSession, body: string): Promise<T> {
  return page.evaluate<T>(`(() => {
    const element = document.querySelector('.velto-mcp-live');
    if (!element) throw new Error('the MCP Live button is not shown');
    const key = Object.keys(element).find((name) => name.startsWith('__reactFiber$'));
    let fiber = key ? element[key] : null;
    while (fiber && !(fiber.memoizedProps && fiber.memoizedProps.store && fiber.memoizedProps.store.getState)) fiber = fiber.return;
    if (!fiber) throw new Error('no store above the MCP Live button');
    const store = fiber.memoizedProps.store;
    return (${body})(store.getState(), store);
  })()`);
}

/** Clicks the first button whose accessible name (aria-label, else text) is `name`. */
export async function clickButton(page: PageSession, name: string): Promise<void> {
  await waitFor(`the button "${name}"`, () =>
    page.evaluate<boolean>(`(() => {
      const button = [...document.querySelectorAll('button')].find((candidate) =>
        (candidate.getAttribute('aria-label') ?? candidate.textContent ?? '').trim() === ${JSON.stringify(name)} && !candidate.disabled);
      if (!button) return false;
      button.click();
      return true;
    })()`),
  );
}

export function consoleMessages(page: PageSession, source: string): Promise<string[]> {
  return evaluateInStore<string[]>(page, `(state) => state.consoleEntries.filter((entry) => entry.source === ${JSON.stringify(source)}).map((entry) => entry.message)`);
}
