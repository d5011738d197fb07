// The Velto MCP server: 22 tools and 2 resources over the workspace file.
import { McpServer } from '@modelcontextprotocol/sdk/server/mcp.js';
import { registerComponentTools } from './componentTools';
import { registerGameTools } from './gameTools';
import { registerPrefabTools } from './prefabTools';
import { registerReadTools } from './readTools';
import { registerSceneTools } from './sceneTools';
import { loadScriptingApiMarkdown } from './scriptingApiText';
import { registerScriptTools } from './scriptTools';
import type { ServerContext } from './toolKit';
import { projectFileText, readWorkspaceProject } from './workspace';

export const SERVER_NAME = 'velto';
export const SERVER_VERSION = '0.5.0';

export function createVeltoMcpServer(context: ServerContext): McpServer {
  const server = new McpServer(
    { name: SERVER_NAME, version: SERVER_VERSION },
    {
      instructions:
        "Velto's open project, through the editor's workspace file. Scene tools act on the active scene unless a sceneId is given; every edit is checked and written whole, and a failed call changes nothing. With MCP Live on in the editor, changes appear there at once.",
    },
  );
  registerReadTools(server, context);
  registerSceneTools(server, context);
  registerComponentTools(server, context);
  registerScriptTools(server, context);
  registerPrefabTools(server, context);
  registerGameTools(server, context);

  server.registerResource(
    'project',
    'velto://project',
    { title: 'Workspace project', description: 'The open project document as JSON', mimeType: 'application/json' },
    async (uri) => ({
      contents: [{ uri: uri.href, mimeType: 'application/json', text: projectFileText(await readWorkspaceProject(context.projectPath)) }],
    }),
  );
  server.registerResource(
    'scripting-api',
    'velto://scripting-api',
    { title: 'Scripting API', description: 'The game scripting API reference as Markdown', mimeType: 'text/markdown' },
    async (uri) => ({ contents: [{ uri: uri.href, mimeType: 'text/markdown', text: await loadScriptingApiMarkdown() }] }),
  );
  return server;
}
