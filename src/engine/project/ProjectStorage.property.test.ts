// Random and mutated documents fed to the parser: it returns a valid document or throws one of the
// fixed messages (or the JSON reader's), never anything else.
import fc from 'fast-check';
import { describe, expect, it } from 'vitest';
import type { ProjectData } from '../../shared/types';
import { cloneValue } from '../../shared/utils';
import { validateSceneData } from '../core';
import { isProjectData } from './isProjectData';
import { ProjectStorage } from './ProjectStorage';
import { createEmptyProject, createStarterProject, createTopDownProject } from './templates';

const FIXED_MESSAGES: RegExp[] = [
  /^This file is not a valid Velto project$/,
  /^Project name cannot be empty$/,
  /^A project must contain at least one scene$/,
  /^Project resolution must be at least 320 × 180$/,
  /^Project contains duplicate (scene|asset|asset folder) IDs$/,
  /^Project references an active scene that does not exist$/,
  /^Scene contains duplicate entity IDs$/,
  /^Entity .* (is missing Transform|references a missing parent|references a missing child|has an inconsistent parent relationship|contains a parent cycle)$/s,
  /^Scene contains an invalid root entity .*$/s,
];

function expectParsedOrFixedFailure(text: string): void {
  let parsed: ProjectData;
  try {
    parsed = ProjectStorage.parse(text);
  } catch (error) {
    if (error instanceof SyntaxError) return;
    expect(error).toBeInstanceOf(Error);
    expect(error).not.toBeInstanceOf(TypeError);
    const message = (error as Error).message;
    expect(FIXED_MESSAGES.some((pattern) => pattern.test(message)), message).toBe(true);
    return;
  }
  expect(isProjectData(parsed)).toBe(true);
  for (const scene of parsed.scenes) validateSceneData(scene);
  // The result is what any later load would see again.
  expect(() => ProjectStorage.parse(JSON.stringify(parsed))).not.toThrow();
}

const seeds = [createEmptyProject(), createStarterProject(), createTopDownProject()].map((project) => {
  // A richer seed: a prefab, a sprite clip with events and a tilemap, so mutations reach those paths too.
  const copy = cloneValue(project);
  const scene = copy.scenes[0];
  copy.prefabs.push({ schemaVersion: 1, id: 'prefab_1', name: 'P', rootEntityId: scene.entities[0].id, entities: cloneValue(scene.entities.slice(0, 2)) });
  copy.animations.push({
    id: 'animation_s',
    name: 'Run',
    type: 'sprite',
    duration: 1,
    loop: true,
    speed: 1,
    tracks: [],
    frames: [{ id: 'f1', spriteAssetId: 'a' }, { id: 'f2', spriteAssetId: 'b', duration: 0.2 }],
    events: [{ id: 'e', name: 'step', time: 0.1, frameId: 'f2' }],
  });
  scene.entities[0].components.push({ type: 'Tilemap', columns: 2, rows: 1, tiles: [1, -1] } as never);
  copy.assetFolders = [{ id: 'folder_a', name: 'A', parentId: null }];
  return copy;
});

type Json = unknown;

/** Replaces (or removes) the value found by following `steps` from the root: each step picks a member by index. */
function mutate(root: Json, steps: number[], replacement: Json, remove: boolean): Json {
  if (steps.length === 0 || root === null || typeof root !== 'object') return replacement;
  const container = root as Record<string, Json> | Json[];
  const keys = Object.keys(container);
  if (keys.length === 0) return replacement;
  const key = keys[steps[0] % keys.length];
  if (steps.length === 1) {
    if (remove) {
      if (Array.isArray(container)) container.splice(Number(key), 1);
      else delete (container as Record<string, Json>)[key];
    } else {
      (container as Record<string, Json>)[key] = replacement;
    }
    return root;
  }
  (container as Record<string, Json>)[key] = mutate((container as Record<string, Json>)[key], steps.slice(1), replacement, remove);
  return root;
}

const mutation = fc.record({
  steps: fc.array(fc.nat(40), { minLength: 1, maxLength: 9 }),
  replacement: fc.oneof(
    fc.jsonValue({ maxDepth: 2 }),
    fc.constantFrom(null, '', ' ', 0, -1, 1e9, [], {}, 'Transform', '__proto__', 'entity_x', true),
  ),
  remove: fc.boolean(),
});

describe('ProjectStorage.parse on hostile input', () => {
  it('mutated documents give a valid document or a fixed message', () => {
    fc.assert(
      fc.property(fc.nat(seeds.length - 1), fc.array(mutation, { minLength: 1, maxLength: 6 }), (seedIndex, mutations) => {
        let doc: Json = cloneValue(seeds[seedIndex]);
        for (const { steps, replacement, remove } of mutations) doc = mutate(doc, steps, cloneValue(replacement), remove);
        expectParsedOrFixedFailure(JSON.stringify(doc) ?? 'null');
      }),
      { numRuns: 1500 },
    );
  });

  it('random documents that pass the shape test give a valid document or a fixed message', () => {
    const anyJson = fc.jsonValue({ maxDepth: 4 });
    const shaped = fc.record({
      schemaVersion: fc.constant(1),
      id: fc.string(),
      name: fc.string(),
      activeSceneId: fc.constantFrom('scene_1', 'scene_2', ''),
      settings: fc.oneof(anyJson, fc.record({ width: fc.oneof(fc.integer(), anyJson), height: fc.oneof(fc.integer(), anyJson) })),
      input: anyJson,
      scenes: fc.array(
        fc.oneof(
          anyJson,
          fc.record({
            id: fc.constantFrom('scene_1', 'scene_2'),
            entities: fc.array(
              fc.oneof(
                anyJson,
                fc.record({
                  id: fc.constantFrom('a', 'b', 'c'),
                  parentId: fc.constantFrom(null, 'a', 'b', 'z'),
                  children: fc.oneof(anyJson, fc.array(fc.constantFrom('a', 'b', 'c'))),
                  tags: anyJson,
                  layer: anyJson,
                  components: fc.oneof(anyJson, fc.array(fc.oneof(anyJson, fc.record({ type: fc.constantFrom('Transform', 'Tilemap', 'UIButton', 'Animator', 'CapsuleCollider2D', 'Camera2D') }, { requiredKeys: ['type'] }).chain((base) => fc.dictionary(fc.string(), anyJson).map((extra) => ({ ...extra, ...base })))))),
                }),
              ),
            ),
            rootEntityIds: fc.oneof(anyJson, fc.array(fc.constantFrom('a', 'b', 'c'))),
            settings: anyJson,
          }),
        ),
      ),
      assets: fc.array(anyJson),
      assetFolders: anyJson,
      animations: anyJson,
      animatorControllers: anyJson,
      prefabs: anyJson,
    });
    fc.assert(
      fc.property(shaped, (doc) => expectParsedOrFixedFailure(JSON.stringify(doc))),
      { numRuns: 800 },
    );
  });

  it('cut-off and arbitrary text fails with the JSON reader or a fixed message', () => {
    const text = JSON.stringify(seeds[1]);
    fc.assert(
      fc.property(fc.oneof(fc.nat(text.length).map((end) => text.slice(0, end)), fc.string()), (input) => {
        expectParsedOrFixedFailure(input);
      }),
      { numRuns: 500 },
    );
  });
});
