// Entry of the MCP server, started by an MCP client as
//   <node or bun> velto-mcp.mjs --project <workspace file>
// with VELTO_RUNTIME_TEMPLATE_DIRECTORY naming the built game page that web builds copy.
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { StdioServerTransport } from '@modelcontextprotocol/sdk/server/stdio.js';
import { createVeltoMcpServer } from './server';

export function projectArgument(argv: readonly string[]): string | null {
  const index = argv.indexOf('--project');
  const value = index >= 0 ? argv[index + 1] : undefined;
  return value ? path.resolve(value) : null;
}

/** The runtime folder from the environment, else "dist-runtime" beside the server's own folder. */
function runtimeFolder(): string {
  const configured = process.env.VELTO_RUNTIME_TEMPLATE_DIRECTORY;
  if (configured) return configured;
  return path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', 'dist-runtime');
}

async function main(): Promise<void> {
  const projectPath = projectArgument(process.argv.slice(2));
  if (!projectPath) {
    process.stderr.write('usage: velto-mcp.mjs --project <workspace file>\n');
    process.exit(2);
  }
  const server = createVeltoMcpServer({ projectPath, runtimeFolder: runtimeFolder() });
  await server.connect(new StdioServerTransport());
}

main().catch((error: unknown) => {
  process.stderr.write(`${error instanceof Error ? error.message : String(error)}\n`);
  process.exit(1);
});
