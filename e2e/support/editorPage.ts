// Reading and driving the editor page of the real host through page-level CDP.
import { Client } from '@modelcontextprotocol/sdk/client/index.js';
import { StdioClientTransport } from '@modelcontextprotocol/sdk/client/stdio.js';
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

/** Presses the MCP Live button and waits until it shows Live. */
export async function startMcpLive(page: PageSession): Promise<void> {
  await clickButton(page, 'Start MCP live project sync');
  await waitFor('MCP Live', () => page.evaluate<boolean>(`document.querySelector('.velto-mcp-live')?.getAttribute('aria-pressed') === 'true'`));
}

export interface McpClientConfiguration {
  mcpServers: { velto: { command: string; args: string[]; env: Record<string, string> } };
}

/**
 * An assistant's MCP client, started exactly as the editor's setup dialog tells one to: the
 * `command`, `args` and `env` of the configuration that `get_mcp_config` answers.
 */
export async function connectAssistant(page: PageSession, name: string): Promise<{ client: Client; workspace: string; configuration: McpClientConfiguration }> {
  const answer = await page.invoke<{ available: boolean; projectPath: string; config: McpClientConfiguration | null }>('get_mcp_config', { project: null });
  if (!answer.ok) throw new Error(answer.value);
  if (!answer.value.available || !answer.value.config) throw new Error('the MCP server is not staged; build with "make build"');
  const { command, args, env } = answer.value.config.mcpServers.velto;
  const client = new Client({ name, version: '1.0.0' });
  await client.connect(new StdioClientTransport({ command, args, env: { ...(process.env as Record<string, string>), ...env }, stderr: 'inherit' }));
  return { client, workspace: answer.value.projectPath, configuration: answer.value.config };
}
