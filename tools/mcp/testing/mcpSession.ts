// A real MCP client session with the server over stdio, for tests and benchmarks. The server runs
// from the sources (through tsx) unless VELTO_MCP_SERVER names a built bundle to run instead.
import { mkdtemp, rm, writeFile } from 'node:fs/promises';
import os from 'node:os';
import path from 'node:path';
import { Client } from '@modelcontextprotocol/sdk/client/index.js';
import { StdioClientTransport } from '@modelcontextprotocol/sdk/client/stdio.js';
import type { ProjectData } from '../../../src/shared/types';
import { projectFileText } from '../workspace';

const REPOSITORY_ROOT = path.resolve(path.dirname(new URL(import.meta.url).pathname), '..', '..', '..');

export interface ToolAnswer<T = unknown> {
  isError: boolean;
  text: string;
  /** The parsed JSON text of a successful answer. */
  json: T;
}

export interface McpSession {
  client: Client;
  projectPath: string;
  call<T = unknown>(name: string, args?: Record<string, unknown>): Promise<ToolAnswer<T>>;
  close(): Promise<void>;
}

function serverCommand(serverPath: string | undefined): { command: string; args: string[] } {
  if (serverPath) return { command: process.execPath, args: [serverPath] };
  return { command: process.execPath, args: ['--import', 'tsx', path.join(REPOSITORY_ROOT, 'tools', 'mcp', 'main.ts')] };
}

export async function writeWorkspace(projectPath: string, project: ProjectData): Promise<void> {
  await writeFile(projectPath, projectFileText(project));
}

/** Starts the server on a new workspace file holding `project` in a temporary folder. */
export async function startMcpSession(
  project: ProjectData,
  options: { serverPath?: string; env?: Record<string, string> } = {},
): Promise<McpSession> {
  const folder = await mkdtemp(path.join(os.tmpdir(), 'velto-mcp-'));
  const projectPath = path.join(folder, 'active-project.velto.json');
  await writeWorkspace(projectPath, project);
  const { command, args } = serverCommand(options.serverPath ?? process.env.VELTO_MCP_SERVER);
  const transport = new StdioClientTransport({
    command,
    args: [...args, '--project', projectPath],
    cwd: REPOSITORY_ROOT,
    env: { ...(process.env as Record<string, string>), ...options.env },
    stderr: 'inherit',
  });
  const client = new Client({ name: 'velto-test-client', version: '1.0.0' });
  await client.connect(transport);
  return {
    client,
    projectPath,
    async call<T>(name: string, args: Record<string, unknown> = {}) {
      const result = await client.callTool({ name, arguments: args });
      const content = result.content as { type: string; text?: string }[];
      const text = content.map((part) => part.text ?? '').join('');
      const isError = result.isError === true;
      return { isError, text, json: (isError ? undefined : JSON.parse(text)) as T };
    },
    async close() {
      await client.close();
      await rm(folder, { recursive: true, force: true });
    },
  };
}
