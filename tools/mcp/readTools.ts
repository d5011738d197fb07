// Tools that only read the workspace project.
import type { McpServer } from '@modelcontextprotocol/sdk/server/mcp.js';
import { z } from 'zod';
import { ProjectStorage } from '../../src/engine/project';
import { BUILTIN_SCRIPTS } from '../../src/runtime/scripting/builtinScripts';
import type { AssetData, ProjectData, ScriptComponent, SpriteRendererComponent } from '../../src/shared/types';
import { entityIdArg, registerJsonTool, sceneIdArg, type ServerContext } from './toolKit';
import { readFile } from 'node:fs/promises';
import { messageOf, readWorkspaceProject } from './workspace';
import { requireEntity, requireScene } from './sceneAccess';

export function sceneSummaries(project: ProjectData) {
  return project.scenes.map((scene) => ({ id: scene.id, name: scene.name, entityCount: scene.entities.length }));
}

/** An asset without its content (data URLs and compiled code can be megabytes). */
function assetSummary(asset: AssetData) {
  return {
    id: asset.id,
    name: asset.name,
    type: asset.type,
    mimeType: asset.mimeType,
    size: asset.size,
    folderId: asset.folderId ?? null,
    ...(asset.type === 'script' ? { compiled: typeof asset.compiledSource === 'string', diagnostics: asset.diagnostics ?? [] } : {}),
  };
}

export interface Problem {
  level: 'error' | 'warning';
  message: string;
}

/** What would keep the project from playing as intended: scripts that do not compile and references to nothing. */
export function projectProblems(project: ProjectData): Problem[] {
  const problems: Problem[] = [];
  const assets = new Map(project.assets.map((asset) => [asset.id, asset]));
  for (const asset of project.assets) {
    if (asset.type !== 'script') continue;
    const diagnostics = asset.diagnostics ?? [];
    if (diagnostics.length > 0) problems.push({ level: 'error', message: `Script ${asset.name} does not compile: ${diagnostics.join('\n')}` });
    else if (typeof asset.compiledSource !== 'string') problems.push({ level: 'warning', message: `Script ${asset.name} has not been compiled` });
  }
  for (const scene of project.scenes) {
    for (const entity of scene.entities) {
      const where = `Entity ${entity.name} (${entity.id}) in scene ${scene.name}`;
      for (const component of entity.components) {
        if (component.type === 'Script') {
          const id = (component as ScriptComponent).scriptAssetId;
          if (id === null) problems.push({ level: 'warning', message: `${where} has a Script component without a script` });
          else if (!Object.hasOwn(BUILTIN_SCRIPTS, id) && assets.get(id)?.type !== 'script') {
            problems.push({ level: 'error', message: `${where} uses script ${id}, which does not exist` });
          }
        } else if (component.type === 'SpriteRenderer') {
          const id = (component as SpriteRendererComponent).assetId;
          if (id !== null && !assets.has(id)) problems.push({ level: 'warning', message: `${where} draws asset ${id}, which does not exist` });
        }
      }
    }
  }
  return problems;
}

export function registerReadTools(server: McpServer, context: ServerContext): void {
  const read = () => readWorkspaceProject(context.projectPath);

  registerJsonTool(
    server,
    'get_project',
    'The open project: {id, name, activeSceneId, scenes: [{id, name, entityCount}], settings: {width, height, gridSize, backgroundColor, layers}, assetCount, prefabs: [{id, name}]}.',
    {},
    async () => {
      const project = await read();
      const { width, height, gridSize, backgroundColor, layers } = project.settings;
      return {
        id: project.id,
        name: project.name,
        activeSceneId: project.activeSceneId,
        scenes: sceneSummaries(project),
        settings: { width, height, gridSize, backgroundColor, layers },
        assetCount: project.assets.length,
        prefabs: (project.prefabs ?? []).map((prefab) => ({ id: prefab.id, name: prefab.name })),
      };
    },
  );

  registerJsonTool(server, 'list_scenes', 'Every scene: {activeSceneId, scenes: [{id, name, entityCount}]}.', {}, async () => {
    const project = await read();
    return { activeSceneId: project.activeSceneId, scenes: sceneSummaries(project) };
  });

  registerJsonTool(
    server,
    'get_scene',
    'One whole scene record (entities with all their components, rootEntityIds, settings).',
    { sceneId: sceneIdArg },
    async ({ sceneId }) => requireScene(await read(), sceneId),
  );

  registerJsonTool(
    server,
    'get_entity',
    'One entity record with its components, parentId and children.',
    { entityId: entityIdArg, sceneId: sceneIdArg },
    async ({ entityId, sceneId }) => requireEntity(requireScene(await read(), sceneId), entityId),
  );

  registerJsonTool(
    server,
    'list_assets',
    'The assets without their content: [{id, name, type, mimeType, size, folderId}], scripts also with compiled and diagnostics. Optionally only one type ("image", "script", ...).',
    { type: z.string().min(1).optional().describe('Only assets of this type') },
    async ({ type }) => {
      const project = await read();
      return project.assets.filter((asset) => type === undefined || asset.type === type).map(assetSummary);
    },
  );

  registerJsonTool(
    server,
    'validate_project',
    'Checks the workspace project: {valid, problems: [{level, message}]}. A file the loader rejects, scripts that do not compile and references to missing scripts are errors; uncompiled scripts and missing sprite assets are warnings.',
    {},
    async () => {
      let project: ProjectData;
      try {
        project = ProjectStorage.parse(await readFile(context.projectPath, 'utf8'));
      } catch (error) {
        return { valid: false, problems: [{ level: 'error', message: messageOf(error) }] };
      }
      const problems = projectProblems(project);
      return { valid: !problems.some((problem) => problem.level === 'error'), problems };
    },
  );
}
