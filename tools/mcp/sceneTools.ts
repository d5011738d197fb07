// Tools that change scenes and the entity hierarchy.
import type { McpServer } from '@modelcontextprotocol/sdk/server/mcp.js';
import { z } from 'zod';
import { createTransform } from '../../src/engine/components';
import { Scene } from '../../src/engine/core';
import type { TransformComponent } from '../../src/shared/types';
import { getTransform } from '../../src/shared/utils/transforms';
import { changeScene, requireEntity, requireScene } from './sceneAccess';
import { entityIdArg, registerJsonTool, sceneIdArg, vectorArg, type ServerContext } from './toolKit';
import { editWorkspaceProject } from './workspace';

export function registerSceneTools(server: McpServer, context: ServerContext): void {
  const edit = <T>(change: Parameters<typeof editWorkspaceProject<T>>[1]) => editWorkspaceProject(context.projectPath, change);

  registerJsonTool(
    server,
    'create_scene',
    'Adds an empty scene ("Scene <n>" when no name is given) and, unless activate is false, makes it the active scene. Answers {sceneId, name, activeSceneId}.',
    {
      name: z.string().trim().min(1).optional(),
      activate: z.boolean().optional().describe('Make it the active scene (default true)'),
    },
    ({ name, activate }) =>
      edit((project) => {
        const scene = Scene.create(name ?? `Scene ${project.scenes.length + 1}`).serialize();
        project.scenes.push(scene);
        if (activate !== false) project.activeSceneId = scene.id;
        return { sceneId: scene.id, name: scene.name, activeSceneId: project.activeSceneId };
      }),
  );

  registerJsonTool(
    server,
    'set_active_scene',
    'Makes the scene the active one (the scene tools default to and play_test starts in). Answers {activeSceneId}.',
    { sceneId: z.string().min(1) },
    ({ sceneId }) =>
      edit((project) => {
        project.activeSceneId = requireScene(project, sceneId).id;
        return { activeSceneId: project.activeSceneId };
      }),
  );

  registerJsonTool(
    server,
    'create_entity',
    'Adds an enabled entity with a Transform at position (local to the parent; (0, 0) when omitted), at the top level or as the last child of parentId. Answers {id, sceneId}.',
    { name: z.string().min(1), parentId: z.string().min(1).optional(), position: vectorArg.optional(), sceneId: sceneIdArg },
    ({ name, parentId, position, sceneId }) =>
      edit((project) =>
        changeScene(project, sceneId, (scene) => {
          const entity = scene.createEntity(name, parentId ?? null, [createTransform(position ? { ...position } : undefined)]);
          return { id: entity.id, sceneId: scene.id };
        }),
      ),
  );

  registerJsonTool(
    server,
    'update_entity',
    'Changes an entity: name, enabled (handed down to every descendant), tags, layer, the Transform (position, rotation in degrees clockwise, scale; all local) and parentId (null moves it to the top level; its local Transform is kept). Answers the updated entity.',
    {
      entityId: entityIdArg,
      sceneId: sceneIdArg,
      name: z.string().min(1).optional(),
      enabled: z.boolean().optional(),
      tags: z.array(z.string()).optional(),
      layer: z.string().min(1).optional(),
      parentId: z.string().min(1).nullable().optional(),
      position: vectorArg.optional(),
      rotation: z.number().finite().optional(),
      scale: vectorArg.optional(),
    },
    ({ entityId, sceneId, name, enabled, tags, layer, parentId, position, rotation, scale }) =>
      edit((project) =>
        changeScene(project, sceneId, (scene) => {
          const update = Object.fromEntries(Object.entries({ name, enabled, tags, layer }).filter(([, value]) => value !== undefined));
          scene.updateEntity(entityId, update);
          if (position || rotation !== undefined || scale) {
            const transform = getTransform(scene.getEntity(entityId)) as TransformComponent;
            scene.updateComponent(entityId, {
              ...transform,
              ...(position ? { position: { ...position } } : {}),
              ...(rotation !== undefined ? { rotation } : {}),
              ...(scale ? { scale: { ...scale } } : {}),
            });
          }
          if (parentId !== undefined) scene.reparent(entityId, parentId);
          return scene.getEntity(entityId);
        }),
      ),
  );

  registerJsonTool(
    server,
    'delete_entity',
    'Removes an entity with all its descendants. Answers {deleted: [ids]}.',
    { entityId: entityIdArg, sceneId: sceneIdArg },
    ({ entityId, sceneId }) =>
      edit((project) => {
        const before = new Set(requireScene(project, sceneId).entities.map((entity) => entity.id));
        requireEntity(requireScene(project, sceneId), entityId);
        return changeScene(project, sceneId, (scene) => {
          scene.delete(entityId);
          const after = new Set(scene.serialize().entities.map((entity) => entity.id));
          return { deleted: [...before].filter((id) => !after.has(id)) };
        });
      }),
  );
}
