// Runs in headless Chromium: the editor store on a 5,000-entity project. Each
// edit is timed from a performance mark before the action to one after it (the
// store notifies its subscribers before the action returns), against a bare
// store that makes the same path copy of the document with the same subscribers.
import { create } from 'zustand';
import { createEditorStore } from '../../../src/editor/store/createEditorStore';
import { createMemoryStorage, ProjectStorage } from '../../../src/engine/project/ProjectStorage';
import { createEmptyProject } from '../../../src/engine/project/templates';
import { createSpriteRenderer, createTransform } from '../../../src/engine/components/factories';
import type { EntityData, ProjectData, TransformComponent } from '../../../src/shared/types';

const ENTITIES = 5000;
const EDITS = 300;
const SESSION_EDITS = 1000;
const SUBSCRIBERS = 24;
// The page's clock is coarsened to 0.1 ms: warm figures time batches of calls and divide.
const BATCH = 10;

interface Timing {
  coldMs: number;
  medianMs: number;
  p95Ms: number;
}

/** The first call on its own (cold), then batches of `BATCH` calls, each sample the mean call of a batch. */
function sampled(label: string, calls: number, run: (index: number) => void): Timing {
  const cold = timed(label, () => run(0));
  const warm: number[] = [];
  for (let start = 1; start + BATCH <= calls; start += BATCH) {
    warm.push(
      timed(label, () => {
        for (let i = start; i < start + BATCH; i += 1) run(i);
      }) / BATCH,
    );
  }
  warm.sort((a, b) => a - b);
  return { coldMs: cold, medianMs: warm[Math.floor(warm.length / 2)], p95Ms: warm[Math.floor(warm.length * 0.95)] };
}

let markCount = 0;
/** Times one call through performance marks, as the DevTools timeline would show it. */
function timed(label: string, run: () => void): number {
  markCount += 1;
  const start = `${label}-start-${markCount}`;
  const end = `${label}-end-${markCount}`;
  performance.mark(start);
  run();
  performance.mark(end);
  const measure = performance.measure(label, start, end);
  performance.clearMarks(start);
  performance.clearMarks(end);
  performance.clearMeasures(label);
  return measure.duration;
}

function bigProject(): ProjectData {
  const project = createEmptyProject();
  const scene = project.scenes[0];
  const entities: EntityData[] = [...scene.entities];
  const roots = [...scene.rootEntityIds];
  for (let i = 0; i < ENTITIES; i += 1) {
    const id = `entity_bench_${i}`;
    entities.push({
      id,
      name: `Sprite ${i}`,
      enabled: true,
      parentId: null,
      children: [],
      tags: [],
      layer: 'Default',
      components: [createTransform({ x: (i % 100) * 40, y: Math.floor(i / 100) * 40 }), createSpriteRenderer(null)],
    });
    roots.push(id);
  }
  project.scenes = [{ ...scene, entities, rootEntityIds: roots }];
  return ProjectStorage.parse(JSON.stringify(project));
}

/** Panels subscribe with selectors; these stand in for a hierarchy, an inspector and a title. */
function subscribe<S>(store: { subscribe(listener: (state: S, previous: S) => void): () => void }, pick: (state: S, index: number) => unknown): void {
  for (let i = 0; i < SUBSCRIBERS; i += 1) {
    let last: unknown;
    store.subscribe((state) => {
      const value = pick(state, i);
      if (value !== last) last = value;
    });
  }
}

function transformOf(entity: EntityData): TransformComponent {
  return entity.components.find((component): component is TransformComponent => component.type === 'Transform') as TransformComponent;
}

function measureEditor(project: ProjectData) {
  const store = createEditorStore({ storage: new ProjectStorage(createMemoryStorage()), bridge: () => undefined });
  store.getState().replaceProject(project);
  store.getState().setSnapEnabled(false);
  subscribe(store, (state, i) => state.project.scenes[0].entities[i]);
  const edit = sampled('editor-field-edit', EDITS, (i) => {
    const entity = store.getState().project.scenes[0].entities[1 + (i % ENTITIES)];
    const transform = transformOf(entity);
    store.getState().updateComponent(entity.id, { ...transform, position: { x: transform.position.x + 1, y: transform.position.y } });
  });
  // The history keeps the last 100 edits: 91 undos and as many redos stay within it.
  const undo = sampled('editor-undo', 91, () => store.getState().undo());
  const redo = sampled('editor-redo', 91, () => store.getState().redo());
  return { edit, undo, redo };
}

/** The least any store must do for the same edit: copy the entity, its scene's list, the scene and the document. */
function measureBare(project: ProjectData) {
  const store = create<{ project: ProjectData }>()(() => ({ project }));
  subscribe(store, (state, i) => state.project.scenes[0].entities[i]);
  return sampled('bare-field-edit', EDITS, (i) => {
        const current = store.getState().project;
        const scene = current.scenes[0];
        const index = 1 + (i % ENTITIES);
        const entity = scene.entities[index];
        const transform = transformOf(entity);
        const entities = [...scene.entities];
        entities[index] = {
          ...entity,
          components: entity.components.map((component) =>
            component === transform ? { ...transform, position: { x: transform.position.x + 1, y: transform.position.y } } : component,
          ),
        };
        store.setState({ project: { ...current, scenes: [{ ...scene, entities }] } });
  });
}

function heapUsed(): number {
  (globalThis as { gc?: () => void }).gc?.();
  return (performance as unknown as { memory: { usedJSHeapSize: number } }).memory.usedJSHeapSize;
}

function measureMemory() {
  const before = heapUsed();
  const project = bigProject();
  const withDocument = heapUsed();
  const store = createEditorStore({ storage: new ProjectStorage(createMemoryStorage()), bridge: () => undefined });
  store.getState().replaceProject(project);
  store.getState().setSnapEnabled(false);
  const start = heapUsed();
  for (let i = 0; i < SESSION_EDITS; i += 1) {
    const entity = store.getState().project.scenes[0].entities[1 + ((i * 37) % ENTITIES)];
    store.getState().moveEntity(entity.id, { x: i, y: i });
  }
  const after = heapUsed();
  return { documentBytes: withDocument - before, growthBytes: after - start, documentJsonBytes: JSON.stringify(store.getState().project).length };
}

async function runEditorBenchmark() {
  const project = bigProject();
  const editor = measureEditor(project);
  const bare = measureBare(project);
  const memory = measureMemory();
  return { editor, bare, memory };
}

(window as unknown as { runEditorBenchmark: typeof runEditorBenchmark }).runEditorBenchmark = runEditorBenchmark;
