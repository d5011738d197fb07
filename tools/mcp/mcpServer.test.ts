// The MCP server driven by the SDK's own client over stdio, on a real workspace file.
import { mkdtemp, readFile, rm, stat, writeFile, mkdir } from 'node:fs/promises';
import os from 'node:os';
import path from 'node:path';
import { afterAll, beforeAll, beforeEach, describe, expect, it } from 'vitest';
import { createTilemap } from '../../src/engine/components';
import { createEmptyProject, createStarterProject, ProjectStorage } from '../../src/engine/project';
import type { EntityData, ProjectData, ScriptComponent, TilemapComponent } from '../../src/shared/types';
import { startMcpSession, writeWorkspace, type McpSession } from './testing/mcpSession';

const LOGGING_SCRIPT = `import { Script, Debug, property } from "@engine/runtime";

export default class Walker extends Script {
    @property() speed = 2;

    start() {
        Debug.log("walker ready", this.entity.name);
    }

    update(delta: number) {
        void delta;
        this.transform.translate({ x: this.speed, y: 0 });
    }
}
`;

let runtimeFolder: string;
let session: McpSession;
let base: ProjectData;

async function workspaceText(): Promise<string> {
  return readFile(session.projectPath, 'utf8');
}

async function workspace(): Promise<ProjectData> {
  return ProjectStorage.parse(await workspaceText());
}

function named(project: ProjectData, name: string): EntityData {
  const scene = project.scenes.find((candidate) => candidate.id === project.activeSceneId) as ProjectData['scenes'][number];
  return scene.entities.find((entity) => entity.name === name) as EntityData;
}

beforeAll(async () => {
  // A stand-in for the built game page: build_web copies whatever the folder holds.
  runtimeFolder = await mkdtemp(path.join(os.tmpdir(), 'velto-mcp-runtime-'));
  await writeFile(path.join(runtimeFolder, 'index.html'), '<!doctype html><title>game</title>\n');
  await mkdir(path.join(runtimeFolder, 'assets'));
  await writeFile(path.join(runtimeFolder, 'assets', 'game.js'), 'console.log("game");\n');
  base = createStarterProject();
  session = await startMcpSession(base, { env: { VELTO_RUNTIME_TEMPLATE_DIRECTORY: runtimeFolder } });
});

afterAll(async () => {
  await session?.close();
  await rm(runtimeFolder, { recursive: true, force: true });
});

beforeEach(async () => {
  await writeWorkspace(session.projectPath, base);
});

describe('the server offers', () => {
  it('exactly the 22 tools and 2 resources, each tool with a description and an argument schema', async () => {
    const { tools } = await session.client.listTools();
    expect(tools.map((tool) => tool.name).sort()).toEqual(
      [
        'get_project', 'list_scenes', 'get_scene', 'get_entity', 'list_assets', 'validate_project', 'create_scene',
        'set_active_scene', 'create_entity', 'update_entity', 'delete_entity', 'add_component', 'update_component',
        'remove_component', 'create_script', 'update_script', 'attach_script', 'create_prefab', 'instantiate_prefab',
        'paint_tiles', 'build_web', 'play_test',
      ].sort(),
    );
    for (const tool of tools) {
      expect(tool.description, tool.name).toBeTruthy();
      expect(tool.inputSchema.type, tool.name).toBe('object');
    }
    const { resources } = await session.client.listResources();
    expect(resources.map((resource) => resource.uri).sort()).toEqual(['velto://project', 'velto://scripting-api']);
  });

  it('the project and the scripting API as resources', async () => {
    const project = await session.client.readResource({ uri: 'velto://project' });
    expect(JSON.parse((project.contents[0] as { text: string }).text)).toMatchObject({ id: base.id, name: 'Liminal Grove' });
    const api = await session.client.readResource({ uri: 'velto://scripting-api' });
    const markdown = (api.contents[0] as { text: string }).text;
    expect(api.contents[0].mimeType).toBe('text/markdown');
    for (const heading of ['## Script', '## RuntimeEntity', '## Vector2', '## Debug']) expect(markdown).toContain(heading);
    expect(markdown).toMatch(/`translate\(offset: Vector2Like, local = false\): void`/);
  });
});

describe('reading tools', () => {
  it('describe the project, its scenes, entities and assets', async () => {
    const scene = base.scenes[0];
    const project = await session.call<{ name: string; activeSceneId: string; scenes: unknown[] }>('get_project');
    expect(project.json).toMatchObject({ name: 'Liminal Grove', activeSceneId: scene.id, scenes: [{ id: scene.id, name: 'Main Scene', entityCount: 6 }] });
    expect((await session.call('list_scenes')).json).toEqual({ activeSceneId: scene.id, scenes: [{ id: scene.id, name: 'Main Scene', entityCount: 6 }] });
    expect((await session.call<{ rootEntityIds: string[] }>('get_scene')).json.rootEntityIds).toEqual(scene.rootEntityIds);
    const player = named(base, 'Player');
    expect((await session.call<EntityData>('get_entity', { entityId: player.id })).json).toMatchObject({ id: player.id, name: 'Player', layer: 'Player' });
    expect((await session.call('list_assets')).json).toEqual([
      expect.objectContaining({ name: 'Player Animator.controller', type: 'animator-controller' }),
    ]);
    expect((await session.call('list_assets', { type: 'script' })).json).toEqual([]);
    expect((await session.call('validate_project')).json).toEqual({ valid: true, problems: [] });
  });

  it('validation names a file the loader rejects and a script reference to nothing', async () => {
    await writeFile(session.projectPath, '{"schemaVersion": 1');
    const broken = await session.call<{ valid: boolean; problems: { message: string }[] }>('validate_project');
    expect(broken.json.valid).toBe(false);
    const dangling = structuredClone(base);
    const player = named(dangling, 'Player');
    (player.components.find((component) => component.type === 'Script') as ScriptComponent).scriptAssetId = 'asset_gone';
    await writeWorkspace(session.projectPath, dangling);
    const answer = await session.call<{ valid: boolean; problems: { level: string; message: string }[] }>('validate_project');
    expect(answer.json.valid).toBe(false);
    expect(answer.json.problems).toEqual([{ level: 'error', message: `Entity Player (${player.id}) in scene Main Scene uses script asset_gone, which does not exist` }]);
  });
});

describe('editing tools', () => {
  it('create, update and delete entities in the active scene through the scene operations', async () => {
    const world = named(base, 'World');
    const created = await session.call<{ id: string; sceneId: string }>('create_entity', { name: 'Crate', parentId: world.id, position: { x: 40, y: -8 } });
    expect(created.isError).toBe(false);
    let project = await workspace();
    const crate = named(project, 'Crate');
    expect(crate).toMatchObject({ id: created.json.id, parentId: world.id, enabled: true, layer: 'Default' });
    expect(crate.components[0]).toMatchObject({ type: 'Transform', position: { x: 40, y: -8 } });
    expect(named(project, 'World').children).toContain(crate.id);

    const updated = await session.call<EntityData>('update_entity', {
      entityId: crate.id, name: 'Big Crate', tags: ['Loot'], rotation: 45, scale: { x: 2, y: 2 }, parentId: null,
    });
    expect(updated.json).toMatchObject({ name: 'Big Crate', tags: ['Loot'], parentId: null });
    project = await workspace();
    expect(project.scenes[0].rootEntityIds).toContain(crate.id);
    expect(named(project, 'Big Crate').components[0]).toMatchObject({ position: { x: 40, y: -8 }, rotation: 45, scale: { x: 2, y: 2 } });

    const environment = named(base, 'Environment');
    const deleted = await session.call<{ deleted: string[] }>('delete_entity', { entityId: environment.id });
    expect(deleted.json.deleted.sort()).toEqual([environment.id, named(base, 'Ground').id].sort());
    project = await workspace();
    expect(project.scenes[0].entities.map((entity) => entity.name)).not.toContain('Ground');
    expect(named(project, 'World').children).not.toContain(environment.id);
  });

  it('add, update and remove components completed with their defaults', async () => {
    const spawn = named(base, 'Spawn Point');
    const added = await session.call<{ component: { type: string; bodyType: string; gravityScale: number } }>('add_component', {
      entityId: spawn.id, type: 'Rigidbody2D', fields: { bodyType: 'kinematic' },
    });
    expect(added.json.component).toMatchObject({ type: 'Rigidbody2D', bodyType: 'kinematic', enabled: true });
    const box = await session.call<{ componentId: string }>('add_component', { entityId: spawn.id, type: 'BoxCollider2D' });
    const second = await session.call<{ componentId: string }>('add_component', { entityId: spawn.id, type: 'BoxCollider2D' });
    expect(box.json.componentId).not.toBe(second.json.componentId);

    const changed = await session.call('update_component', { entityId: spawn.id, type: 'BoxCollider2D', componentId: box.json.componentId, fields: { isTrigger: true } });
    expect(changed.json).toMatchObject({ id: box.json.componentId, isTrigger: true });
    await session.call('update_component', { entityId: spawn.id, type: 'SpriteRenderer', fields: { tint: '#ff0000' } });
    let entity = named(await workspace(), 'Spawn Point');
    expect(entity.components.map((component) => component.type)).toEqual(['Transform', 'SpriteRenderer', 'Rigidbody2D', 'BoxCollider2D', 'BoxCollider2D']);
    expect(entity.components[1]).toMatchObject({ tint: '#ff0000', alpha: 0.9 });

    expect((await session.call('remove_component', { entityId: spawn.id, type: 'BoxCollider2D', componentId: second.json.componentId })).json).toEqual({ removed: 1 });
    expect((await session.call('remove_component', { entityId: spawn.id, type: 'Rigidbody2D' })).json).toEqual({ removed: 1 });
    entity = named(await workspace(), 'Spawn Point');
    expect(entity.components.map((component) => component.type)).toEqual(['Transform', 'SpriteRenderer', 'BoxCollider2D']);
  });

  it('scenes are created, made active and used by default', async () => {
    const created = await session.call<{ sceneId: string; name: string; activeSceneId: string }>('create_scene', {});
    expect(created.json).toMatchObject({ name: 'Scene 2', activeSceneId: created.json.sceneId });
    await session.call('create_entity', { name: 'Only Here' });
    let project = await workspace();
    expect(project.scenes[1].entities.map((entity) => entity.name)).toEqual(['Only Here']);
    expect((await session.call('set_active_scene', { sceneId: base.scenes[0].id })).json).toEqual({ activeSceneId: base.scenes[0].id });
    project = await workspace();
    expect(project.activeSceneId).toBe(base.scenes[0].id);
  });

  it('prefabs are stored from an entity tree and instantiated with new ids', async () => {
    const environment = named(base, 'Environment');
    const prefab = await session.call<{ prefabId: string; name: string; entityCount: number }>('create_prefab', { entityId: environment.id });
    expect(prefab.json).toMatchObject({ name: 'Environment', entityCount: 2 });
    const placed = await session.call<{ id: string }>('instantiate_prefab', { prefabId: prefab.json.prefabId, position: { x: 300, y: 10 } });
    const project = await workspace();
    const root = project.scenes[0].entities.find((entity) => entity.id === placed.json.id) as EntityData;
    expect(root).toMatchObject({ name: 'Environment', parentId: null, prefab: { prefabId: prefab.json.prefabId, sourceEntityId: environment.id } });
    expect(root.components[0]).toMatchObject({ position: { x: 300, y: 10 } });
    expect(root.children).toHaveLength(1);
    expect(project.prefabs).toHaveLength(1);
  });

  it('tiles are painted and erased on a tilemap layer', async () => {
    const project = structuredClone(base);
    const ground = named(project, 'Ground');
    ground.components.push(createTilemap(4, 3));
    await writeWorkspace(session.projectPath, project);
    const painted = await session.call<{ layerId: string; painted: number }>('paint_tiles', {
      entityId: ground.id, tile: 5, cells: [{ column: 0, row: 0 }, { column: 3, row: 2 }, { column: 9, row: 9 }],
    });
    expect(painted.json.painted).toBe(2);
    await session.call('paint_tiles', { entityId: ground.id, tile: -1, cells: [{ column: 3, row: 2 }] });
    const tilemap = named(await workspace(), 'Ground').components.find((component) => component.type === 'Tilemap') as TilemapComponent;
    expect(tilemap.layers[0].tiles[0]).toBe(5);
    expect(tilemap.layers[0].tiles[11]).toBe(-1);
  });

  it('sees a write made by someone else at its next call', async () => {
    const other = createEmptyProject();
    await writeWorkspace(session.projectPath, other);
    expect((await session.call<{ name: string }>('get_project')).json.name).toBe('Untitled Game');
    const camera = named(other, 'Main Camera');
    await session.call('update_entity', { entityId: camera.id, name: 'Eye' });
    const project = await workspace();
    expect(project.id).toBe(other.id);
    expect(named(project, 'Eye').id).toBe(camera.id);
  });
});

describe('a call that fails', () => {
  const player = () => named(base, 'Player');
  const cases: [string, string, () => Record<string, unknown>, RegExp][] = [
    ['unknown scene', 'get_scene', () => ({ sceneId: 'scene_missing' }), /Scene scene_missing was not found/],
    ['unknown entity', 'get_entity', () => ({ entityId: 'entity_missing' }), /Entity entity_missing was not found/],
    ['missing name', 'create_entity', () => ({}), /name/],
    ['unknown parent', 'create_entity', () => ({ name: 'Orphan', parentId: 'entity_missing' }), /Entity entity_missing was not found/],
    ['position not a vector', 'create_entity', () => ({ name: 'Bad', position: { x: 'left', y: 0 } }), /position/],
    ['unknown entity to delete', 'delete_entity', () => ({ entityId: 'entity_missing' }), /entity_missing was not found/],
    ['parent cycle', 'update_entity', () => ({ entityId: named(base, 'World').id, parentId: player().id }), /cannot be parented to itself or its descendants/],
    ['unknown active scene', 'set_active_scene', () => ({ sceneId: 'scene_missing' }), /Scene scene_missing was not found/],
    ['second Rigidbody2D', 'add_component', () => ({ entityId: player().id, type: 'Rigidbody2D' }), /already has a Rigidbody2D component/],
    ['unknown component type', 'add_component', () => ({ entityId: player().id, type: 'Jetpack' }), /type/],
    ['component not there', 'update_component', () => ({ entityId: player().id, type: 'Light2D', fields: {} }), /has no Light2D component/],
    ['Transform removed', 'remove_component', () => ({ entityId: player().id, type: 'Transform' }), /Transform is required and cannot be removed/],
    ['script of no asset', 'attach_script', () => ({ entityId: player().id, assetId: 'asset_missing' }), /Asset asset_missing was not found/],
    ['script asset that is no script', 'update_script', () => ({ assetId: base.assets[0].id, source: '' }), /is not a script/],
    ['prefab of no entity', 'create_prefab', () => ({ entityId: 'entity_missing' }), /Entity entity_missing was not found/],
    ['unknown prefab', 'instantiate_prefab', () => ({ prefabId: 'prefab_missing' }), /Prefab prefab_missing was not found/],
    ['tiles on no tilemap', 'paint_tiles', () => ({ entityId: player().id, tile: 1, cells: [{ column: 0, row: 0 }] }), /has no Tilemap component/],
    ['relative build folder', 'build_web', () => ({ outputDirectory: 'builds' }), /absolute path/],
    ['zero frames', 'play_test', () => ({ frames: 0 }), /frames/],
  ];

  it.each(cases)('%s (%s) answers a tool error and leaves the file byte for byte unchanged', async (_what, tool, args, message) => {
    const before = await workspaceText();
    const modified = (await stat(session.projectPath)).mtimeMs;
    const answer = await session.call(tool, args());
    expect(answer.isError).toBe(true);
    expect(answer.text).toMatch(message);
    expect(await workspaceText()).toBe(before);
    expect((await stat(session.projectPath)).mtimeMs).toBe(modified);
  });

  it('on a workspace file that is not a project, changes nothing and says why', async () => {
    await writeFile(session.projectPath, '{"schemaVersion": 2}\n');
    const answer = await session.call('create_entity', { name: 'Lost' });
    expect(answer).toMatchObject({ isError: true, text: 'The workspace file does not hold a valid project: This file is not a valid Velto project' });
    expect(await workspaceText()).toBe('{"schemaVersion": 2}\n');
  });
});

describe('scripts and play-testing', () => {
  it('creates a script compiled as the editor stores it, attaches it and plays it headless', async () => {
    const created = await session.call<{ assetId: string; name: string; diagnostics: string[] }>('create_script', { name: 'Walker', source: LOGGING_SCRIPT });
    expect(created.json).toMatchObject({ name: 'Walker.ts', diagnostics: [] });
    let project = await workspace();
    const asset = project.assets.find((candidate) => candidate.id === created.json.assetId);
    expect(asset).toMatchObject({
      type: 'script', mimeType: 'text/typescript', sourceText: LOGGING_SCRIPT, size: LOGGING_SCRIPT.length, diagnostics: [],
      scriptProperties: [{ name: 'speed', label: 'Speed', type: 'number', defaultValue: 2 }],
      sourceMap: expect.objectContaining({ sources: ['velto://scripts/Walker.ts'] }),
    });
    expect(asset?.src).toBe(`data:text/typescript;charset=utf-8,${encodeURIComponent(LOGGING_SCRIPT)}`);
    expect(asset?.compiledSource).toContain('walker ready');

    const spawn = named(base, 'Spawn Point');
    const attached = await session.call<{ componentId: string }>('attach_script', { entityId: spawn.id, assetId: created.json.assetId, properties: { speed: 3 } });
    project = await workspace();
    expect(named(project, 'Spawn Point').components.at(-1)).toMatchObject({ type: 'Script', id: attached.json.componentId, scriptAssetId: created.json.assetId, properties: { speed: 3 } });

    const played = await session.call<{ logs: { level: string; message: string }[]; entities: { id: string; name: string; position: { x: number; y: number } }[] }>('play_test', { frames: 10 });
    expect(played.json.logs).toContainEqual({ level: 'info', message: 'walker ready Spawn Point' });
    // The starting position (120, 140) plus 3 px in each of the ten frames.
    expect(played.json.entities.find((entity) => entity.id === spawn.id)).toEqual({ id: spawn.id, name: 'Spawn Point', position: { x: 150, y: 140 } });
  });

  it('plays with the runtime\'s physics: the platformer\'s Player falls and lands on the Ground', async () => {
    const played = await session.call<{ entities: { name: string; position: { x: number; y: number } }[] }>('play_test', { frames: 120 });
    const player = played.json.entities.find((entity) => entity.name === 'Player');
    // The capsule (100 px tall) rests on the ground's top edge at y = 230 - 72 / 2 = 194.
    expect(player?.position.x).toBe(-120);
    expect(player?.position.y).toBeGreaterThan(140);
    expect(player?.position.y).toBeLessThan(146);
  });

  it('a script that does not compile is stored with its diagnostics, and update_script mends it', async () => {
    const broken = await session.call<{ assetId: string; diagnostics: string[] }>('create_script', { name: 'Broken.ts', source: 'export default class Broken {' });
    expect(broken.isError).toBe(false);
    expect(broken.json.diagnostics).toEqual(["'}' expected."]);
    let asset = (await workspace()).assets.find((candidate) => candidate.id === broken.json.assetId);
    expect(asset).toMatchObject({ name: 'Broken.ts', diagnostics: ["'}' expected."] });
    expect(asset?.compiledSource).toBeUndefined();
    expect((await session.call('create_script', { name: 'broken', source: '' })).text).toBe('An asset named broken.ts already exists');

    const mended = await session.call<{ diagnostics: string[] }>('update_script', { assetId: broken.json.assetId, source: 'export default class Broken {}\n' });
    expect(mended.json.diagnostics).toEqual([]);
    asset = (await workspace()).assets.find((candidate) => candidate.id === broken.json.assetId);
    expect(asset?.compiledSource).toContain('class Broken');
  });

  it('builds the project for the web into a managed folder and lists its files', async () => {
    const output = await mkdtemp(path.join(os.tmpdir(), 'velto-mcp-web-'));
    try {
      const built = await session.call<{ target: string; outputPath: string; files: string[] }>('build_web', { outputDirectory: output });
      expect(built.isError).toBe(false);
      expect(built.json).toMatchObject({ target: 'web', outputPath: path.join(output, 'liminal-grove-web') });
      expect(built.json.files).toEqual(expect.arrayContaining(['.velto-build', 'index.html', 'assets/game.js', 'project.json', 'build-config.json']));
      const packaged = JSON.parse(await readFile(path.join(built.json.outputPath, 'project.json'), 'utf8'));
      expect(packaged.id).toBe(base.id);
    } finally {
      await rm(output, { recursive: true, force: true });
    }
  });
});
