// Finding scenes, entities and components of a project by id, with the messages a caller sees
// when an id names nothing. Structural changes go through the model's `Scene`.
import { isCollider2DType } from '../../src/engine/components';
import { Scene } from '../../src/engine/core';
import type { ComponentType, EngineComponent, EntityData, ProjectData, SceneData } from '../../src/shared/types';
import { findSceneEntity } from '../../src/shared/utils/transforms';

/** The scene of that id, or the project's active scene when no id is given. */
export function requireScene(project: ProjectData, sceneId?: string): SceneData {
  const id = sceneId ?? project.activeSceneId;
  const scene = project.scenes.find((candidate) => candidate.id === id);
  if (!scene) throw new Error(`Scene ${id} was not found`);
  return scene;
}

export function requireEntity(scene: SceneData, entityId: string): EntityData {
  const entity = findSceneEntity(scene, entityId);
  if (!entity) throw new Error(`Entity ${entityId} was not found in scene ${scene.name}`);
  return entity;
}

/** Applies `change` to a `Scene` built on the chosen scene and puts the result back into the project. */
export function changeScene<T>(project: ProjectData, sceneId: string | undefined, change: (scene: Scene, data: SceneData) => T): T {
  const data = requireScene(project, sceneId);
  const scene = new Scene(data);
  const answer = change(scene, data);
  const index = project.scenes.indexOf(data);
  project.scenes[index] = scene.serialize();
  return answer;
}

/** Types an entity may hold several of; each instance carries its own `id`. */
export function isMultiInstanceType(type: ComponentType): boolean {
  return type === 'Script' || isCollider2DType(type);
}

export function componentId(component: EngineComponent): string | undefined {
  const id = (component as { id?: unknown }).id;
  return typeof id === 'string' ? id : undefined;
}

/** The one component meant by a type and, for several-instance types, an id. */
export function requireComponent(entity: EntityData, type: ComponentType, id?: string): EngineComponent {
  const matches = entity.components.filter(
    (component) => component.type === type && (id === undefined || componentId(component) === id),
  );
  if (matches.length === 0) {
    throw new Error(id === undefined ? `Entity ${entity.name} has no ${type} component` : `Entity ${entity.name} has no ${type} component ${id}`);
  }
  if (matches.length > 1 && isMultiInstanceType(type)) {
    throw new Error(`Entity ${entity.name} has ${matches.length} ${type} components; give the componentId of one`);
  }
  return matches[0];
}
