// MCP Live and the build window on the real desktop host under Xvfb: the editor's Live button, an
// assistant's tool calls through the staged server started from the editor's own client
// configuration, editor edits reaching the workspace file, and a web build made from the window.
import { existsSync } from 'node:fs';
import { mkdir, mkdtemp, readdir, readFile, realpath, rm, writeFile } from 'node:fs/promises';
import os from 'node:os';
import path from 'node:path';
import type { Client } from '@modelcontextprotocol/sdk/client/index.js';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { createStarterProject } from '../src/engine/project/templates';
import type { EntityData, ProjectData } from '../src/shared/types';
import { clickButton, connectAssistant, consoleMessages, evaluateInStore, startMcpLive, type McpClientConfiguration } from './support/editorPage';
import {
  EDITOR_URL,
  nativeWindows,
  pressKeys,
  startDesktopHost,
  startXvfb,
  typeText,
  veltoExecutable,
  waitFor,
  type DesktopHost,
  type PageSession,
  type XvfbDisplay,
} from './support/desktop-host';

let display: XvfbDisplay;
let host: DesktopHost;
let page: PageSession;
let folder: string;
let client: Client;
let workspace: string;

async function callTool<T>(name: string, args: Record<string, unknown>): Promise<T> {
  const result = await client.callTool({ name, arguments: args });
  const text = (result.content as { text: string }[])[0].text;
  if (result.isError) throw new Error(`${name}: ${text}`);
  return JSON.parse(text) as T;
}

const entityNames = () => evaluateInStore<string[]>(page, `(state) => state.project.scenes.find((scene) => scene.id === state.project.activeSceneId).entities.map((entity) => entity.name)`);

beforeAll(async () => {
  const server = path.join(path.dirname(veltoExecutable()), 'resources', 'dist-mcp', 'velto-mcp.mjs');
  if (!existsSync(server)) throw new Error(`${server} is missing; build with "make build"`);
  folder = await realpath(await mkdtemp(path.join(os.tmpdir(), 'velto-e2e-mcp-')));
  const projectFile = path.join(folder, 'grove.velto');
  await writeFile(projectFile, `${JSON.stringify(createStarterProject(), null, 2)}\n`);
  display = await startXvfb();
  host = await startDesktopHost({ display, args: [projectFile] });
  page = await host.connect(await host.waitForPage((target) => target.url === EDITOR_URL, 30000));
  await waitFor('the editor with the MCP Live button', () => page.evaluate<boolean>(`!!document.querySelector('.velto-mcp-live')`), 30000);
  await waitFor('the opened project', async () => (await entityNames()).includes('Player'));
});

afterAll(async () => {
  await client?.close();
  await host?.stop();
  await display?.stop();
  if (folder) await rm(folder, { recursive: true, force: true });
});

describe('MCP Live on the desktop', () => {
  it('turns Live on from the button before the project name and starts the server from the shown configuration', async () => {
    const placement = await page.evaluate<string[]>(
      `[...document.querySelector('.velto-menubar-project').children].map((child) => child.className)`,
    );
    expect(placement.slice(0, 2)).toEqual(['velto-mcp-live', 'velto-menubar-name']);
    await startMcpLive(page);
    expect(await page.evaluate('document.querySelector(".velto-mcp-live").textContent')).toBe('MCPLive');
    expect(await consoleMessages(page, 'MCP')).toContain('MCP Live started for the active project');
    await page.screenshot(path.join('test-results', 'desktop-mcp-live-on.png'));

    ({ client, workspace } = await connectAssistant(page, 'velto-e2e-assistant'));
    expect((await client.listTools()).tools).toHaveLength(22);
  });

  it('shows an assistant\'s tool call in the editor and logs where it came from', async () => {
    const created = await callTool<{ id: string }>('create_entity', { name: 'Assistant Crate', position: { x: 64, y: 32 } });
    await waitFor('the new entity in the editor store', async () => (await entityNames()).includes('Assistant Crate'), 5000);
    const entity = await evaluateInStore<EntityData>(page, `(state) => state.project.scenes[0].entities.find((entity) => entity.name === 'Assistant Crate')`);
    expect(entity.id).toBe(created.id);
    expect(entity.components[0]).toMatchObject({ type: 'Transform', position: { x: 64, y: 32 } });
    expect(await consoleMessages(page, 'MCP')).toContain(`MCP Live loaded external changes from ${workspace}`);
  });

  it('sends an editor edit to the workspace file after the debounce, where the assistant sees it', async () => {
    const crate = await evaluateInStore<string>(page, `(state) => state.project.scenes[0].entities.find((entity) => entity.name === 'Assistant Crate').id`);
    await evaluateInStore(page, `(state) => state.updateEntity(${JSON.stringify(crate)}, { name: 'Renamed in the editor' })`);
    const inFile = await waitFor('the edit in the workspace file', async () => {
      const project = JSON.parse(await readFile(workspace, 'utf8')) as ProjectData;
      return project.scenes[0].entities.find((entity) => entity.id === crate)?.name === 'Renamed in the editor' ? project : null;
    }, 5000);
    expect(inFile.scenes[0].entities.map((entity) => entity.name)).toContain('Renamed in the editor');
    expect((await callTool<EntityData>('get_entity', { entityId: crate })).name).toBe('Renamed in the editor');
    // The host's own write does not come back as an external change.
    expect((await consoleMessages(page, 'MCP')).filter((line) => line.startsWith('MCP Live loaded'))).toHaveLength(1);
  });
});

describe('the MCP setup dialog on the desktop', () => {
  it('opens from the native Help menu with the client configuration to copy', async () => {
    const main = await waitFor('the main window', async () => (await nativeWindows(display)).find((window) => window.title.includes('Velto') && window.width > 900));
    // Alt enters the menu bar, Left wraps round to Help, Down opens it and Up wraps to its last item.
    for (const key of ['alt', 'Left', 'Down', 'Up', 'Return']) await pressKeys(display, main.id, key);
    await waitFor('the setup dialog', () => page.evaluate<boolean>(`!!document.querySelector('[role="dialog"][aria-label="Velto MCP Server"] .velto-mcp-config')`));
    const shown = await page.evaluate<string>(`document.querySelector('.velto-mcp-config').value`);
    const config = JSON.parse(shown) as McpClientConfiguration;
    expect(config.mcpServers.velto.args.slice(1)).toEqual(['--project', workspace]);
    expect(config.mcpServers.velto.args[0]).toBe(path.join(path.dirname(veltoExecutable()), 'resources', 'dist-mcp', 'velto-mcp.mjs'));
    await page.screenshot(path.join('test-results', 'desktop-mcp-setup.png'));
    await clickButton(page, 'Done');
    await waitFor('the dialog to close', async () => !(await page.evaluate<boolean>(`!!document.querySelector('[role="dialog"]')`)));
  });
});

describe('the build window on the desktop', () => {
  it('builds the web target into a chosen folder and shows the result', async () => {
    const output = path.join(folder, 'builds');
    await mkdir(output);
    const main = await waitFor('the main window', async () => (await nativeWindows(display)).find((window) => window.title.includes('Velto') && window.width > 900));
    await pressKeys(display, main.id, 'ctrl+shift+b');
    await waitFor('the build window', () => page.evaluate<boolean>(`!!document.querySelector('[role="dialog"][aria-label="Build Project"]')`));
    await clickButton(page, 'Choose a folder…');
    const dialog = await waitFor('the folder dialog', async () => (await nativeWindows(display)).find((window) => window.title.startsWith('Choose build output directory')));
    await pressKeys(display, dialog.id, 'ctrl+a');
    await typeText(display, dialog.id, output);
    await pressKeys(display, dialog.id, 'Return');
    await waitFor('the chosen folder', () => page.evaluate<boolean>(`document.querySelector('.velto-build-folder').textContent.includes(${JSON.stringify(output)})`), 10000);
    await page.screenshot(path.join('test-results', 'desktop-build-window.png'));

    await clickButton(page, 'Build');
    const shown = await waitFor('the build result', () => page.evaluate<string | null>(`document.querySelector('.velto-build-success')?.textContent ?? null`), 60000);
    const root = path.join(output, 'liminal-grove-web');
    expect(shown).toContain(`Build complete: ${root} · 1 asset`);
    expect(shown).toContain(path.join(root, 'index.html'));
    expect((await readdir(root)).sort()).toEqual(expect.arrayContaining(['.velto-build', 'build-config.json', 'index.html', 'project.json']));
    expect(await consoleMessages(page, 'Builder')).toEqual(['Building Liminal Grove for web…', `web build completed: ${root}`]);
    await page.screenshot(path.join('test-results', 'desktop-build-done.png'));
  });
});
