import type { AssetData, EngineComponent, EntityData, ProjectData, SceneData } from '../../shared/types';
import { createScript, createTransform } from '../../engine/components/factories';
import { compileScriptAsset } from '../../script-workspace/compiler/compileScriptAsset';
import { GameRuntime, type GameRuntimeOptions, type RuntimeLogLevel } from '../GameRuntime';
import { ManualFrameSource } from '../frameSource';
import type { ScriptSourceLocation } from '../../shared/types';

// Small hand-built documents and a headless runtime for tests and benchmarks.

let counter = 0;
function nextId(prefix: string): string {
  counter += 1;
  return `${prefix}_${counter}`;
}

export function entity(name: string, components: EngineComponent[] = [], options: Partial<EntityData> = {}): EntityData {
  return {
    id: options.id ?? nextId('entity'),
    name,
    enabled: options.enabled ?? true,
    parentId: options.parentId ?? null,
    children: options.children ?? [],
    components: [createTransform(), ...components],
    ...(options.tags ? { tags: options.tags } : {}),
    ...(options.layer ? { layer: options.layer } : {}),
  };
}

export function scriptComponent(scriptAssetId: string | null, properties: Record<string, unknown> = {}) {
  return { ...createScript(scriptAssetId), properties } as EngineComponent;
}

// A scene whose top-level entities are those without a parent, in the given order.
export function scene(name: string, entities: EntityData[], id = nextId('scene')): SceneData {
  return {
    schemaVersion: 1,
    id,
    name,
    entities,
    rootEntityIds: entities.filter((candidate) => candidate.parentId === null).map((candidate) => candidate.id),
  };
}

export function attach(parent: EntityData, child: EntityData): void {
  child.parentId = parent.id;
  parent.children.push(child.id);
}

export function project(scenes: SceneData[], assets: AssetData[] = []): ProjectData {
  return {
    schemaVersion: 1,
    id: nextId('project'),
    name: 'Test Game',
    activeSceneId: scenes[0].id,
    settings: { width: 1280, height: 720, backgroundColor: '#171c19', gridSize: 32 },
    input: { actions: [] } as unknown as ProjectData['input'],
    scenes,
    assets,
    animations: [],
    animatorControllers: [],
    prefabs: [],
  };
}

export function scriptAssetRecord(name: string, fields: Partial<AssetData> = {}): AssetData {
  return {
    id: fields.id ?? nextId('asset'),
    name,
    type: 'script',
    mimeType: 'text/typescript',
    src: '',
    size: 0,
    ...fields,
  };
}

// A script asset compiled the way the editor compiles it.
export async function compiledScript(name: string, sourceText: string, id?: string): Promise<AssetData> {
  const compiled = await compileScriptAsset(scriptAssetRecord(name, { sourceText, ...(id ? { id } : {}) }));
  if (typeof compiled.compiledSource !== 'string') {
    throw new Error(`fixture script ${name} did not compile: ${(compiled.diagnostics ?? []).join('; ')}`);
  }
  return compiled;
}

export interface LogLine {
  level: RuntimeLogLevel;
  message: string;
  location?: ScriptSourceLocation;
}

export interface HeadlessGame {
  runtime: GameRuntime;
  frames: ManualFrameSource;
  logs: LogLine[];
  drawn: { scene: SceneData; delta: number }[];
  loaded: SceneData[];
  // Script-side messages collected through the global `record` helper, see `traceGlobal`.
  messages(level?: RuntimeLogLevel): string[];
}

export async function startHeadless(
  game: ProjectData,
  options: GameRuntimeOptions = {},
  sceneId = game.activeSceneId,
): Promise<HeadlessGame> {
  const frames = new ManualFrameSource(1000);
  const logs: LogLine[] = [];
  const drawn: { scene: SceneData; delta: number }[] = [];
  const loaded: SceneData[] = [];
  const runtime = new GameRuntime(
    game,
    sceneId,
    {
      onFrame: (frameScene, delta) => drawn.push({ scene: frameScene, delta }),
      onSceneLoaded: (loadedScene) => loaded.push(loadedScene),
      onLog: (level, message, location) => logs.push(location ? { level, message, location } : { level, message }),
    },
    { frameSource: frames, ...options },
  );
  await runtime.start(null);
  return {
    runtime,
    frames,
    logs,
    drawn,
    loaded,
    messages: (level) => logs.filter((line) => level === undefined || line.level === level).map((line) => line.message),
  };
}
