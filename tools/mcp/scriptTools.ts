// Tools for game scripts: created and updated through the editor's script compiler, stored as the
// editor stores them, and attached to entities as new Script instances.
import type { McpServer } from '@modelcontextprotocol/sdk/server/mcp.js';
import { z } from 'zod';
import { createScript } from '../../src/engine/components';
import { BUILTIN_SCRIPTS } from '../../src/runtime/scripting/builtinScripts';
import { createCompiledScriptAsset, recompileScriptAsset, scriptFileName } from '../../src/script-workspace/scriptAssets';
import type { AssetData, ProjectData } from '../../src/shared/types';
import { changeScene } from './sceneAccess';
import { entityIdArg, registerJsonTool, sceneIdArg, vectorArg, type ServerContext } from './toolKit';
import { editWorkspaceProject } from './workspace';

function requireScriptAsset(project: ProjectData, assetId: string): AssetData {
  const asset = project.assets.find((candidate) => candidate.id === assetId);
  if (!asset) throw new Error(`Asset ${assetId} was not found`);
  if (asset.type !== 'script') throw new Error(`Asset ${asset.name} is not a script`);
  return asset;
}

const compileAnswer = (asset: AssetData) => ({ assetId: asset.id, name: asset.name, diagnostics: asset.diagnostics ?? [] });

export function registerScriptTools(server: McpServer, context: ServerContext): void {
  const edit = <T>(change: Parameters<typeof editWorkspaceProject<T>>[1]) => editWorkspaceProject(context.projectPath, change);

  registerJsonTool(
    server,
    'create_script',
    'Adds a TypeScript script asset (file name: the name with ".ts") and compiles it. Scripts import from "@engine/runtime" and export default a class extending Script (see the velto://scripting-api resource). A script that does not compile is still stored. Answers {assetId, name, diagnostics} (diagnostics empty when it compiles).',
    { name: z.string().trim().min(1), source: z.string() },
    ({ name, source }) =>
      edit(async (project) => {
        const fileName = scriptFileName(name);
        if (project.assets.some((asset) => asset.name.toLowerCase() === fileName.toLowerCase())) {
          throw new Error(`An asset named ${fileName} already exists`);
        }
        const asset = await createCompiledScriptAsset(name, source);
        project.assets.push(asset);
        return compileAnswer(asset);
      }),
  );

  registerJsonTool(
    server,
    'update_script',
    "Replaces a script asset's source and compiles it again. Answers {assetId, name, diagnostics}.",
    { assetId: z.string().min(1), source: z.string() },
    ({ assetId, source }) =>
      edit(async (project) => {
        const index = project.assets.indexOf(requireScriptAsset(project, assetId));
        const asset = await recompileScriptAsset(project.assets[index], source);
        project.assets[index] = asset;
        return compileAnswer(asset);
      }),
  );

  registerJsonTool(
    server,
    'attach_script',
    'Attaches a script asset (or a built-in script id such as "builtin:platformer-controller") to an entity as a new Script component, after its other scripts; properties sets inspector values by field name. Answers {componentId}.',
    {
      entityId: entityIdArg,
      assetId: z.string().min(1),
      properties: z
        .record(z.string(), z.union([z.number(), z.string(), z.boolean(), vectorArg, z.null()]))
        .optional()
        .describe('Inspector values by field name: numbers, texts, booleans, {x, y}, or ids of entities, prefabs and assets'),
      sceneId: sceneIdArg,
    },
    ({ entityId, assetId, properties, sceneId }) =>
      edit((project) => {
        if (!Object.hasOwn(BUILTIN_SCRIPTS, assetId)) requireScriptAsset(project, assetId);
        return changeScene(project, sceneId, (scene) => {
          const component = { ...createScript(assetId), properties: { ...(properties ?? {}) } };
          scene.updateComponent(entityId, component);
          return { componentId: component.id };
        });
      }),
  );
}
