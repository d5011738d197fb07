import { describe, expect, it } from 'vitest';
import type { Camera2DComponent, EntityData, ProjectData, TransformComponent } from '../../shared/types';
import { DEFAULT_INPUT_CONFIGURATION, DEFAULT_LAYERS } from '../../shared/types';
import { cloneValue } from '../../shared/utils';
import { Scene } from '../core';
import { normalizeProjectData } from './normalizeProjectData';
import {
  createEmptyProject,
  createProjectFromTemplate,
  createStarterProject,
  createTopDownProject,
  PROJECT_TEMPLATES,
} from './templates';

const byName = (project: ProjectData, name: string) => project.scenes[0].entities.find((e) => e.name === name) as EntityData;
const component = <T>(entity: EntityData, type: string) => entity.components.find((c) => c.type === type) as T;
const position = (entity: EntityData) => component<TransformComponent>(entity, 'Transform').position;
const parentName = (project: ProjectData, entity: EntityData) =>
  project.scenes[0].entities.find((e) => e.id === entity.parentId)?.name ?? null;

const builders: [string, () => ProjectData][] = [
  ['empty', createEmptyProject],
  ['platformer', createStarterProject],
  ['topdown', createTopDownProject],
];

describe('templates', () => {
  it('lists the three templates in order', () => {
    expect(PROJECT_TEMPLATES.map((t) => [t.id, t.name])).toEqual([
      ['empty', 'Empty Project'],
      ['platformer', 'Platformer'],
      ['topdown', 'Top-down Game'],
    ]);
  });

  it.each([
    ['empty', 'Untitled Game'],
    ['topdown', 'Neon Arena'],
    ['platformer', 'Liminal Grove'],
    ['anything else', 'Liminal Grove'],
  ])('createProjectFromTemplate(%s) builds %s', (id, name) => {
    expect(createProjectFromTemplate(id).name).toBe(name);
  });

  it.each(builders)('%s: shared settings, one active scene, new ids each time', (_id, build) => {
    const project = build();
    expect(project.schemaVersion).toBe(1);
    expect(project.settings).toMatchObject({ width: 1280, height: 720, gridSize: 32, layers: [...DEFAULT_LAYERS] });
    expect(project.input).toEqual(DEFAULT_INPUT_CONFIGURATION);
    expect(project.input).not.toBe(DEFAULT_INPUT_CONFIGURATION);
    expect(project.scenes).toHaveLength(1);
    expect(project.activeSceneId).toBe(project.scenes[0].id);
    expect(project.prefabs).toEqual([]);
    expect(build().id).not.toBe(project.id);
    expect(() => new Scene(project.scenes[0])).not.toThrow();
  });

  it('the platformer holds the described tree, bodies and animation', () => {
    const project = createStarterProject();
    const names = project.scenes[0].entities.map((e) => [e.name, parentName(project, e)]);
    expect(names).toEqual([
      ['World', null],
      ['Environment', 'World'],
      ['Ground', 'Environment'],
      ['Player', 'World'],
      ['Spawn Point', 'World'],
      ['Main Camera', null],
    ]);
    const ground = byName(project, 'Ground');
    expect(position(ground)).toEqual({ x: 0, y: 230 });
    expect(ground).toMatchObject({ layer: 'Ground', tags: ['Ground', 'Terrain'] });
    expect(ground.components.map((c) => c.type)).toEqual(['Transform', 'SpriteRenderer', 'Rigidbody2D', 'BoxCollider2D']);
    expect(component(ground, 'SpriteRenderer')).toMatchObject({ size: { x: 680, y: 72 }, tint: '#3b4841', sortingLayer: -1 });

    const player = byName(project, 'Player');
    expect(position(player)).toEqual({ x: -120, y: 120 });
    expect(component(player, 'CapsuleCollider2D')).toMatchObject({ name: 'Main Body', size: { x: 68, y: 100 } });
    expect(component(player, 'Script')).toMatchObject({ scriptAssetId: 'builtin:platformer-controller' });
    expect(component(player, 'Animator')).toMatchObject({
      controllerId: project.animatorControllers[0].id,
      clipIds: project.animations.map((clip) => clip.id),
      defaultClipId: project.animations[0].id,
    });
    expect(component(byName(project, 'Spawn Point'), 'SpriteRenderer')).toMatchObject({ tint: '#f0a45d', alpha: 0.9 });
    expect(component<Camera2DComponent>(byName(project, 'Main Camera'), 'Camera2D')).toMatchObject({
      followTargetId: player.id,
      followSmoothing: 6,
    });

    expect(project.animations.map((clip) => [clip.name, clip.duration, clip.loop, clip.tracks[0].keyframes.map((k) => k.value)])).toEqual([
      ['Idle', 0.8, true, [1, 0.96, 1]],
      ['Walk', 0.3, true, [1, 0.9, 1]],
      ['Jump', 0.35, false, [1, 1.08, 1]],
    ]);
    expect(project.animations.every((clip) => clip.type === undefined && clip.fps === undefined)).toBe(true);
    const controller = project.animatorControllers[0];
    expect(controller.states.map((s) => [s.name, s.position.x])).toEqual([
      ['Idle', 220],
      ['Walk', 390],
      ['Jump', 560],
    ]);
    expect(controller.defaultStateId).toBe(controller.states[0].id);
    expect(project.assets).toEqual([
      expect.objectContaining({ name: 'Player Animator.controller', type: 'animator-controller', animatorControllerId: controller.id }),
    ]);
  });

  it('the top-down arena has four walls around a weightless player and a bounded camera', () => {
    const project = createTopDownProject();
    expect(project.scenes[0].name).toBe('Arena');
    expect(project.settings.backgroundColor).toBe('#151a1d');
    const walls = ['North Wall', 'South Wall', 'West Wall', 'East Wall'].map((name) => byName(project, name));
    expect(walls.map((wall) => [position(wall), component<{ size: unknown }>(wall, 'BoxCollider2D').size])).toEqual([
      [{ x: 0, y: -300 }, { x: 900, y: 48 }],
      [{ x: 0, y: 300 }, { x: 900, y: 48 }],
      [{ x: -450, y: 0 }, { x: 48, y: 648 }],
      [{ x: 450, y: 0 }, { x: 48, y: 648 }],
    ]);
    const player = byName(project, 'Player');
    expect(component(player, 'Rigidbody2D')).toMatchObject({ bodyType: 'dynamic', gravityScale: 0 });
    expect(component(player, 'CircleCollider2D')).toMatchObject({ radius: 34 });
    expect(component(byName(project, 'Main Camera'), 'Camera2D')).toMatchObject({
      followTargetId: player.id,
      followSmoothing: 7,
      bounds: { enabled: true, min: { x: -250, y: -120 }, max: { x: 250, y: 120 } },
    });
    expect(project.animations.map((clip) => clip.name)).toEqual(['Idle', 'Walk']);
  });
});

describe('round trip', () => {
  it.each(builders)('%s normalises to a document that normalises to itself, leaving its input alone', (_id, build) => {
    const template = build();
    const before = cloneValue(template);
    const once = normalizeProjectData(template);
    expect(template).toEqual(before);
    const twice = normalizeProjectData(JSON.parse(JSON.stringify(once)) as ProjectData);
    expect(twice).toEqual(once);
    expect(once.animations.every((clip) => clip.fps === 12 && clip.type === 'property')).toBe(true);
  });
});
