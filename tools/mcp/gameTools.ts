// Tools that run the project: a web build into a folder, and a headless play-test.
import { readdir } from 'node:fs/promises';
import path from 'node:path';
import type { McpServer } from '@modelcontextprotocol/sdk/server/mcp.js';
import { z } from 'zod';
import { buildWeb } from '../builder/sidecar/webTarget.mjs';
import { playTest } from './playTest';
import { registerJsonTool, sceneIdArg, type ServerContext } from './toolKit';
import { readWorkspaceProject } from './workspace';

// An hour of game time at 60 frames per second: enough for any check, bounded so a call ends.
const MAX_PLAY_TEST_FRAMES = 216_000;

async function filesBelow(root: string, relative = ''): Promise<string[]> {
  const entries = await readdir(path.join(root, relative), { withFileTypes: true });
  const files: string[] = [];
  for (const entry of entries.sort((a, b) => a.name.localeCompare(b.name))) {
    const child = relative ? `${relative}/${entry.name}` : entry.name;
    if (entry.isDirectory()) files.push(...(await filesBelow(root, child)));
    else files.push(child);
  }
  return files;
}

export function registerGameTools(server: McpServer, context: ServerContext): void {
  registerJsonTool(
    server,
    'build_web',
    'Builds the project as a static web game (HTML + JavaScript) into a managed folder "<app name>-web" inside outputDirectory (an absolute path; a folder Velto did not create is never overwritten). Answers {target, outputPath, includedAssetCount, artifactPaths, files}.',
    {
      outputDirectory: z.string().min(1).refine((value) => path.isAbsolute(value), 'outputDirectory must be an absolute path'),
      appName: z.string().optional(),
      width: z.number().int().min(320).max(7680).optional(),
      height: z.number().int().min(180).max(4320).optional(),
      fullscreen: z.boolean().optional(),
      resizable: z.boolean().optional(),
    },
    async ({ outputDirectory, appName, width, height, fullscreen, resizable }) => {
      const project = await readWorkspaceProject(context.projectPath);
      const options = {
        target: 'web',
        outputDirectory,
        width: width ?? project.settings.width,
        height: height ?? project.settings.height,
        fullscreen: fullscreen ?? false,
        resizable: resizable ?? true,
        appName: appName ?? '',
        orientation: 'auto',
        iconAssetId: null,
      };
      const result = buildWeb(project, options, context.runtimeFolder);
      return { ...result, files: await filesBelow(result.outputPath) };
    },
  );

  registerJsonTool(
    server,
    'play_test',
    'Plays the project headless on the game runtime for the given number of fixed 1/60-second frames, starting in the scene given or the active scene. Answers {frames, sceneId, sceneName, logs: [{level, message}], entities: [{id, name, position: {x, y}}]} with world positions after the last frame.',
    { frames: z.number().int().min(1).max(MAX_PLAY_TEST_FRAMES), sceneId: sceneIdArg },
    async ({ frames, sceneId }) => playTest(await readWorkspaceProject(context.projectPath), frames, sceneId),
  );
}
