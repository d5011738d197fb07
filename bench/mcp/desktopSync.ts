// External edit → editor store, end to end on the desktop host: an assistant's update_entity through
// the staged server, the host's watcher (it polls every 150 ms), the bridge event and the editor's
// Live controller. The baseline is the tool call's own answer (the edit written to the file), so
// the ratio shows what the trip into the editor adds.
import { mkdtemp, rm, writeFile } from 'node:fs/promises';
import os from 'node:os';
import path from 'node:path';
import type { Client } from '@modelcontextprotocol/sdk/client/index.js';
import { createStarterProject } from '../../src/engine/project/templates';
import { clickButton, connectAssistant, evaluateInStore, startMcpLive } from '../../e2e/support/editorPage';
import { EDITOR_URL, startDesktopHost, startXvfb, waitFor } from '../../e2e/support/desktop-host';

const ROUNDS = 10;
const COLD_STARTS = 3;

export interface DesktopSyncFigures {
  cold: { store: number[]; answer: number[] };
  warm: { store: number[]; answer: number[] };
}

export async function measureDesktopSync(): Promise<DesktopSyncFigures> {
  const folder = await mkdtemp(path.join(os.tmpdir(), 'velto-bench-mcp-'));
  const projectFile = path.join(folder, 'grove.velto');
  const project = createStarterProject();
  await writeFile(projectFile, `${JSON.stringify(project, null, 2)}\n`);
  const display = await startXvfb();
  const host = await startDesktopHost({ display, args: [projectFile] });
  let client: Client | undefined;
  try {
    const page = await host.connect(await host.waitForPage((target) => target.url === EDITOR_URL, 30000));
    await waitFor('the MCP Live button', () => page.evaluate<boolean>(`!!document.querySelector('.velto-mcp-live')`), 30000);
    await waitFor('the opened project', () => evaluateInStore<boolean>(page, `(state) => state.project.id === ${JSON.stringify(project.id)}`), 30000);
    // Cold means the first edit after Live started in a settled editor, not one that races the scene
    // view's start-up (WebGL on a software renderer takes seconds here).
    await waitFor('the scene view', async () => !(await page.evaluate<boolean>(`document.body.textContent.includes('Loading scene view')`)), 30000);
    await new Promise((resolve) => setTimeout(resolve, 1000));
    await startMcpLive(page);
    // The page notes, on the machine's clock, when a name first stood in the store.
    await evaluateInStore(page, `(state, store) => {
      window.__benchSeen = {};
      store.subscribe((next) => {
        for (const entity of next.project.scenes[0].entities) if (!(entity.name in window.__benchSeen)) window.__benchSeen[entity.name] = Date.now();
      });
    }`);
    ({ client } = await connectAssistant(page, 'velto-bench'));
    const player = project.scenes[0].entities.find((entity) => entity.name === 'Player')?.id as string;

    const round = async (name: string) => {
      const started = Date.now();
      const answer = await client!.callTool({ name: 'update_entity', arguments: { entityId: player, name } });
      const answered = Date.now();
      if (answer.isError) throw new Error(JSON.stringify(answer.content));
      const stored = await waitFor(`${name} in the editor store`, () => page.evaluate<number | null>(`window.__benchSeen[${JSON.stringify(name)}] ?? null`), 5000, 5);
      return { store: stored - started, answer: answered - started };
    };
    // A cold figure per start of Live: off, on, then the first edit.
    const cold = { store: [] as number[], answer: [] as number[] };
    for (let start = 0; start < COLD_STARTS; start += 1) {
      if (start > 0) {
        await clickButton(page, 'Stop MCP live project sync');
        await waitFor('Offline', () => page.evaluate<boolean>(`document.querySelector('.velto-mcp-live').getAttribute('aria-pressed') === 'false'`));
        await startMcpLive(page);
        await new Promise((resolve) => setTimeout(resolve, 500));
      }
      const figures = await round(`Player cold ${start}`);
      cold.store.push(figures.store);
      cold.answer.push(figures.answer);
    }
    const warm = { store: [] as number[], answer: [] as number[] };
    for (let index = 0; index < ROUNDS; index += 1) {
      const figures = await round(`Player ${index}`);
      warm.store.push(figures.store);
      warm.answer.push(figures.answer);
    }
    return { cold, warm };
  } finally {
    await client?.close();
    await host.stop();
    await display.stop();
    await rm(folder, { recursive: true, force: true });
  }
}
