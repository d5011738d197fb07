// Load and edit figures of the project model on large generated projects: 5,000 entities in 10
// scenes (and 10,000 in 20), 300 assets and 50 clips. The cold figure is the first parse in a
// fresh process, as a user meets it when opening a project; warm figures are medians over
// repeated runs in this process.
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { performance } from 'node:perf_hooks';
import type { AnimationClip, AssetData, EngineComponent, ProjectData, SceneData, SpriteRendererComponent } from '../../src/shared/types';
import {
  createAnimator,
  createBoxCollider2D,
  createRigidbody2D,
  createScript,
  createSpriteRenderer,
  createTextRenderer,
  createTransform,
} from '../../src/engine/components';
import { Scene } from '../../src/engine/core';
import { createStarterProject, normalizeProjectData, ProjectStorage } from '../../src/engine/project';
import { createId } from '../../src/shared/utils';
import { median, reportAgainstTarget } from '../support/figures';

const ENTITIES_PER_SCENE = 500;
const ASSETS = 300;
const CLIPS = 50;

function componentsFor(index: number, assetIds: string[]): EngineComponent[] {
  const sprite = createSpriteRenderer(assetIds[index % assetIds.length], { x: 32 + (index % 7), y: 32 });
  switch (index % 4) {
    case 0:
      return [sprite, createRigidbody2D('dynamic'), createBoxCollider2D(), createScript('builtin:platformer-controller')];
    case 1:
      return [sprite, createAnimator()];
    case 2:
      return [createTextRenderer(`Label ${index}`)];
    default:
      return [sprite, createRigidbody2D('static'), createBoxCollider2D({ x: 128, y: 16 })];
  }
}

function generateScene(sceneIndex: number, assetIds: string[]): SceneData {
  const scene = Scene.create(`Level ${sceneIndex + 1}`);
  // Groups of ten: one parent and nine children, so the hierarchy checks have real work.
  let parent: string | null = null;
  for (let i = 0; i < ENTITIES_PER_SCENE; i += 1) {
    const position = createTransform({ x: (i % 50) * 40, y: Math.floor(i / 50) * 40 });
    const entity = scene.createEntity(`Entity ${i}`, i % 10 === 0 ? null : parent, [position, ...componentsFor(i, assetIds)]);
    if (i % 10 === 0) parent = entity.id;
  }
  return scene.serialize();
}

function generateProject(sceneCount: number): ProjectData {
  const base = createStarterProject();
  const assets: AssetData[] = Array.from({ length: ASSETS }, (_, i) => ({
    id: createId('asset'),
    name: `sprite_${i}.png`,
    type: 'image',
    mimeType: 'image/png',
    src: `data:image/png;base64,${'A'.repeat(64)}`,
    size: 48,
    width: 32,
    height: 32,
  }));
  const assetIds = assets.map((asset) => asset.id);
  const clips: AnimationClip[] = Array.from({ length: CLIPS }, (_, i) => ({
    id: createId('animation'),
    name: `Clip ${i}`,
    type: 'sprite',
    duration: 0,
    loop: true,
    speed: 1,
    fps: 12,
    tracks: [],
    frames: Array.from({ length: 8 }, (_, f) => ({ id: createId('animation_frame'), spriteAssetId: assetIds[(i + f) % ASSETS] })),
    events: [{ id: createId('animation_event'), name: 'step', time: 0.1 }],
  }));
  const scenes = Array.from({ length: sceneCount }, (_, i) => generateScene(i, assetIds));
  return { ...base, activeSceneId: scenes[0].id, scenes, assets: [...base.assets, ...assets], animations: [...base.animations, ...clips] };
}

function measure(runs: number, work: () => void): { median: number; max: number } {
  for (let i = 0; i < 5; i += 1) work();
  const samples: number[] = [];
  for (let i = 0; i < runs; i += 1) {
    const start = performance.now();
    work();
    samples.push(performance.now() - start);
  }
  return { median: median(samples), max: Math.max(...samples) };
}

/** One editor step: a Scene around the edited scene, one operation, the result taken back into a new document. */
function editScene(project: ProjectData, sceneIndex: number, edit: (scene: Scene, entityId: string) => void): ProjectData {
  const data = project.scenes[sceneIndex];
  const scene = new Scene(data);
  edit(scene, data.entities[250].id);
  const scenes = project.scenes.slice();
  scenes[sceneIndex] = scene.serialize();
  return { ...project, scenes };
}

const fmt = (ms: number) => `${ms.toFixed(2)} ms`;

const here = path.dirname(new URL(import.meta.url).pathname);
const work = mkdtempSync(path.join(tmpdir(), 'velto-model-bench-'));

/** The first parse of the text in a new process, three processes, the median. */
function coldParse(projectText: string, name: string): number {
  const file = path.join(work, name);
  writeFileSync(file, projectText);
  const samples = Array.from({ length: 3 }, () =>
    Number(execFileSync(process.execPath, ['--import', 'tsx', path.join(here, 'coldParse.ts'), file], { encoding: 'utf8' }).trim()),
  );
  return median(samples);
}

const text = JSON.stringify(generateProject(10));
const largeText = JSON.stringify(generateProject(20));
let cold5000: number;
let cold10000: number;
try {
  cold5000 = coldParse(text, 'project-5000.velto');
  cold10000 = coldParse(largeText, 'project-10000.velto');
} finally {
  rmSync(work, { recursive: true, force: true });
}
const loaded = ProjectStorage.parse(text);
const entityCount = loaded.scenes.reduce((sum, scene) => sum + scene.entities.length, 0);
console.log(
  `project: ${entityCount} entities in ${loaded.scenes.length} scenes, ${loaded.assets.length} assets, ` +
    `${loaded.animations.length} clips, ${(text.length / 1e6).toFixed(1)} MB of JSON`,
);

reportAgainstTarget('cold, first ProjectStorage.parse in a fresh process, 5,000 entities', cold5000, 150, fmt(cold5000), ' ms');
reportAgainstTarget('cold, first ProjectStorage.parse in a fresh process, 10,000 entities', cold10000, 250, fmt(cold10000), ' ms');
const jsonOnly = measure(20, () => JSON.parse(text));
const parse = measure(20, () => ProjectStorage.parse(text));
const largeParse = measure(10, () => ProjectStorage.parse(largeText));
const normalizeOnly = measure(20, () => normalizeProjectData(loaded));
console.log(`JSON.parse alone (the floor):             median ${fmt(jsonOnly.median)}, max ${fmt(jsonOnly.max)}`);
console.log(`ProjectStorage.parse (parse + normalise): median ${fmt(parse.median)}, max ${fmt(parse.max)}; ratio to JSON.parse ${(parse.median / jsonOnly.median).toFixed(2)}`);
console.log(`ProjectStorage.parse of 10,000 entities:  median ${fmt(largeParse.median)}, max ${fmt(largeParse.max)}`);
console.log(`normalizeProjectData of a document:      median ${fmt(normalizeOnly.median)}, max ${fmt(normalizeOnly.max)}`);

let renamed = loaded;
const rename = measure(200, () => {
  renamed = editScene(loaded, 3, (scene, id) => scene.updateEntity(id, { name: 'Renamed' }));
});
let updated = loaded;
const update = measure(200, () => {
  updated = editScene(loaded, 3, (scene, id) => {
    const sprite = scene.getEntity(id).components.find((c) => c.type === 'SpriteRenderer') as SpriteRendererComponent;
    scene.updateComponent(id, { ...sprite, tint: '#ff0000' });
  });
});
reportAgainstTarget('Scene rename on a 500-entity scene, median', rename.median, 3, `median ${fmt(rename.median)}, max ${fmt(rename.max)}`, ' ms');
reportAgainstTarget('Scene updateComponent on the same scene, median', update.median, 3, `median ${fmt(update.median)}, max ${fmt(update.max)}`, ' ms');

function sharing(next: ProjectData): string {
  const otherScenes = next.scenes.every((scene, i) => i === 3 || scene === loaded.scenes[i]);
  const assets = next.assets === loaded.assets && next.assets.every((asset, i) => asset === loaded.assets[i]);
  const clips = next.animations === loaded.animations && next.animations.every((clip, i) => clip === loaded.animations[i]);
  return `other scenes shared: ${otherScenes}, assets shared: ${assets}, clips shared: ${clips}`;
}
console.log(`after rename: ${sharing(renamed)}`);
console.log(`after updateComponent: ${sharing(updated)}`);
