// Tools that add, change and remove components. New and changed components are completed by the
// loader's own component rules (the factory's defaults overlaid by the given fields), so a partial
// record becomes a whole one exactly as it would on load.
import type { McpServer } from '@modelcontextprotocol/sdk/server/mcp.js';
import { z } from 'zod';
import { completeComponent } from '../../src/engine/components';
import { COMPONENT_TYPES } from '../../src/shared/types';
import { changeScene, componentId, isMultiInstanceType, requireComponent } from './sceneAccess';
import { entityIdArg, registerJsonTool, sceneIdArg, type ServerContext } from './toolKit';
import { editWorkspaceProject } from './workspace';

const componentTypeArg = z.enum(COMPONENT_TYPES).describe('Component type, e.g. "SpriteRenderer", "Rigidbody2D", "BoxCollider2D"');
const fieldsArg = z.record(z.string(), z.unknown()).describe('Component fields to set; the rest keep their defaults or current values');
const componentIdArg = z.string().min(1).optional().describe('For Script and collider components: which instance');

/** The given fields without the ones that identify the component (its type and instance id are not the caller's to change). */
function settableFields(fields: Record<string, unknown> | undefined): Record<string, unknown> {
  const { type: _type, id: _id, ...rest } = fields ?? {};
  return rest;
}

export function registerComponentTools(server: McpServer, context: ServerContext): void {
  const edit = <T>(change: Parameters<typeof editWorkspaceProject<T>>[1]) => editWorkspaceProject(context.projectPath, change);

  registerJsonTool(
    server,
    'add_component',
    'Adds a component of the type with its default values overlaid by fields. An entity holds any number of Script and collider components (each gets its own id) and at most one of every other type. Answers {componentId?, component}.',
    { entityId: entityIdArg, type: componentTypeArg, fields: fieldsArg.optional(), sceneId: sceneIdArg },
    ({ entityId, type, fields, sceneId }) =>
      edit((project) =>
        changeScene(project, sceneId, (scene) => {
          const entity = scene.getEntity(entityId);
          if (!isMultiInstanceType(type) && entity.components.some((component) => component.type === type)) {
            throw new Error(`Entity ${entity.name} already has a ${type} component`);
          }
          const component = completeComponent({ ...settableFields(fields), type });
          scene.updateComponent(entityId, component);
          const id = componentId(component);
          return { ...(id && isMultiInstanceType(type) ? { componentId: id } : {}), component };
        }),
      ),
  );

  registerJsonTool(
    server,
    'update_component',
    'Sets fields of an existing component (a Script or collider is chosen by componentId when the entity has several). Answers the updated component.',
    { entityId: entityIdArg, type: componentTypeArg, componentId: componentIdArg, fields: fieldsArg, sceneId: sceneIdArg },
    ({ entityId, type, componentId: id, fields, sceneId }) =>
      edit((project) =>
        changeScene(project, sceneId, (scene) => {
          const existing = requireComponent(scene.getEntity(entityId), type, id);
          const component = completeComponent({ ...existing, ...settableFields(fields), type });
          scene.updateComponent(entityId, component);
          return component;
        }),
      ),
  );

  registerJsonTool(
    server,
    'remove_component',
    'Removes the component of that type (for Script and collider components only the one with componentId when given, else every one of the type). The Transform cannot be removed. Answers {removed}.',
    { entityId: entityIdArg, type: componentTypeArg, componentId: componentIdArg, sceneId: sceneIdArg },
    ({ entityId, type, componentId: id, sceneId }) =>
      edit((project) =>
        changeScene(project, sceneId, (scene) => {
          const entity = scene.getEntity(entityId);
          const present = entity.components.some(
            (component) => component.type === type && (id === undefined || componentId(component) === id),
          );
          if (!present && type !== 'Transform') requireComponent(entity, type, id);
          const before = entity.components.length;
          scene.removeComponent(entityId, type, id);
          return { removed: before - scene.getEntity(entityId).components.length };
        }),
      ),
  );
}
