// How every tool answers: JSON text on success, a tool error (isError) with the reason on failure.
// Argument checks are the zod schemas; the SDK turns a failed check into a tool error as well.
import type { McpServer } from '@modelcontextprotocol/sdk/server/mcp.js';
import type { CallToolResult } from '@modelcontextprotocol/sdk/types.js';
import { z } from 'zod';
import { messageOf } from './workspace';

export interface ServerContext {
  /** The workspace file named after "--project". */
  projectPath: string;
  /** The built standalone game page that web builds copy. */
  runtimeFolder: string;
}

export function jsonAnswer(value: unknown): CallToolResult {
  return { content: [{ type: 'text', text: JSON.stringify(value, null, 2) }] };
}

export function toolError(message: string): CallToolResult {
  return { isError: true, content: [{ type: 'text', text: message }] };
}

export function registerJsonTool<Shape extends z.ZodRawShape>(
  server: McpServer,
  name: string,
  description: string,
  shape: Shape,
  run: (args: z.infer<z.ZodObject<Shape>>) => unknown,
): void {
  server.registerTool(name, { description, inputSchema: shape }, (async (args: z.infer<z.ZodObject<Shape>>) => {
    try {
      return jsonAnswer(await run(args));
    } catch (error) {
      return toolError(messageOf(error));
    }
  }) as never);
}

// Argument pieces shared by several tools.
export const sceneIdArg = z.string().min(1).optional().describe("Scene id; the project's active scene when omitted");
export const entityIdArg = z.string().min(1).describe('Entity id');
export const vectorArg = z.object({ x: z.number().finite(), y: z.number().finite() }).strict();
