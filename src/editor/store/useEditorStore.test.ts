import { describe, expect, it, vi } from 'vitest';
import type { EditorState } from './editorStoreTypes';
import type { ProjectData, TilemapComponent, TransformComponent } from '../../shared/types';
import { Scene } from '../../engine/core/Scene';
import { createTilemap, createTransform } from '../../engine/components';
import { createStarterProject } from '../../engine/project/templates';
import { getTransform } from '../../shared/utils';
import { driveStore, entityNamed, sampleProject } from './testing/storeDriver';

function activeScene(state: EditorState) {
  return state.activeScene();
}

function idOf(state: EditorState, name: string): string {
  return entityNamed(activeScene(state), name).id;
}

function positionOf(state: EditorState, name: string) {
  return (getTransform(entityNamed(activeScene(state), name)) as TransformComponent).position;
}

interface UndoableCase {
  title: string;
  /** Selected before the edit. */
  select?: string;
  act(state: EditorState): void;
  changed(project: ProjectData, state: EditorState): boolean;
}

const undoable: UndoableCase[] = [
  { title: 'updateEntity', act: (s) => s.updateEntity(idOf(s, 'Other'), { name: 'Renamed' }), changed: (_, s) => activeScene(s).entities.some((e) => e.name === 'Renamed') },
  { title: 'moveEntity', act: (s) => s.moveEntity(idOf(s, 'Parent'), { x: 64, y: 64 }), changed: (_, s) => positionOf(s, 'Parent').x === 64 },
  { title: 'removeComponent', act: (s) => s.removeComponent(idOf(s, 'Parent'), 'SpriteRenderer'), changed: (_, s) => entityNamed(activeScene(s), 'Parent').components.length === 1 },
  { title: 'addScriptComponent', act: (s) => s.addScriptComponent(idOf(s, 'Other')), changed: (_, s) => entityNamed(activeScene(s), 'Other').components.some((c) => c.type === 'Script') },
  { title: 'createEmptyEntity', act: (s) => void s.createEmptyEntity(), changed: (_, s) => activeScene(s).entities.some((e) => e.name === 'Game Object') },
  { title: 'createTextEntity', act: (s) => void s.createTextEntity('Hi', { x: 0, y: 80 }), changed: (_, s) => activeScene(s).entities.some((e) => e.name === 'Text') },
  { title: 'deleteSelection', select: 'Parent', act: (s) => s.deleteSelection(), changed: (_, s) => !activeScene(s).entities.some((e) => e.name === 'Parent' || e.name === 'Child') },
  { title: 'reparentEntity', act: (s) => s.reparentEntity(idOf(s, 'Other'), idOf(s, 'Parent')), changed: (_, s) => entityNamed(activeScene(s), 'Other').parentId !== null },
  { title: 'createScene', act: (s) => s.createScene(), changed: (p) => p.scenes.length === 2 && p.scenes[1].name === 'Scene 2' },
  { title: 'duplicateActiveScene', act: (s) => s.duplicateActiveScene(), changed: (p) => p.scenes.length === 2 && p.scenes[1].name.endsWith(' Copy') },
  { title: 'updateSceneAmbientLight', act: (s) => s.updateSceneAmbientLight({ ambientIntensity: 4 }), changed: (_, s) => activeScene(s).settings?.ambientIntensity === 1 },
  { title: 'updateProjectLayers', act: (s) => s.updateProjectLayers([' Ground ', '', 'Ground', 'Enemy']), changed: (p) => p.settings.layers?.join() === 'Default,Ground,Enemy' },
  { title: 'updateCollisionPair', act: (s) => s.updateCollisionPair('A', 'B', false), changed: (p) => p.settings.collisionMatrix?.B?.A === false && p.settings.collisionMatrix?.A?.B === false },
  { title: 'updateAudioMixerSettings', act: (s) => s.updateAudioMixerSettings({ masterVolume: 2, busVolumes: { sfx: -1 } }), changed: (p) => p.settings.audioMixer?.masterVolume === 1 && p.settings.audioMixer.busVolumes.sfx === 0 },
  { title: 'createInputAction', act: (s) => s.createInputAction(' Dash '), changed: (p) => p.input.actions.some((a) => a.name === 'Dash' && a.bindings[0].kind === 'key') },
  { title: 'createAssetFolder', act: (s) => void s.createAssetFolder('Art'), changed: (p) => p.assetFolders?.[0]?.name === 'Art' },
  { title: 'createPhysicsMaterial', act: (s) => void s.createPhysicsMaterial(), changed: (p) => p.assets.some((a) => a.type === 'physics-material') },
  { title: 'createAnimationClip', act: (s) => void s.createAnimationClip(idOf(s, 'Other')), changed: (p, s) => p.animations.length === 1 && entityNamed(activeScene(s), 'Other').components.some((c) => c.type === 'Animator') },
  { title: 'createAnimatorController', act: (s) => void s.createAnimatorController(), changed: (p) => p.animatorControllers.length === 1 && p.assets.some((a) => a.name.endsWith('.controller')) },
  { title: 'createPrefabFromSelection', select: 'Parent', act: (s) => void s.createPrefabFromSelection(), changed: (p) => p.prefabs[0]?.entities.length === 2 },
];

describe('editor store: every edit is one undo step', () => {
  it.each(undoable)('$title changes the document, undo restores it and the selection, redo reapplies', ({ select, act, changed }) => {
    const { store } = driveStore({ project: sampleProject() });
    if (select) store.getState().selectEntity(idOf(store.getState(), select));
    const before = store.getState();
    act(before);
    const after = store.getState();
    expect(after.project).not.toBe(before.project);
    expect(changed(after.project, after)).toBe(true);
    expect(after.isDirty).toBe(true);
    expect(after.canUndo).toBe(true);

    after.undo();
    const undone = store.getState();
    expect(undone.project).toBe(before.project);
    expect(undone.selectedIds).toEqual(before.selectedIds);
    expect(undone.canRedo).toBe(true);
    undone.redo();
    expect(store.getState().project).toBe(after.project);
  });

  it('an edit leaves every untouched scene and entity record shared with the previous document', () => {
    const { store } = driveStore({ project: sampleProject() });
    store.getState().createScene();
    const before = store.getState().project;
    store.getState().setActiveScene(before.scenes[0].id);
    const s = store.getState();
    s.updateEntity(idOf(s, 'Other'), { name: 'Shared?' });
    const after = store.getState().project;
    expect(after.scenes[1]).toBe(before.scenes[1]);
    expect(entityNamed(after.scenes[0], 'Parent')).toBe(entityNamed(before.scenes[0], 'Parent'));
    expect(after.assets).toBe(before.assets);
  });

  it('an edit after undo, or after a failed edit, starts from the document as it is', () => {
    const { store } = driveStore({ project: sampleProject() });
    const s = store.getState();
    const other = idOf(s, 'Other');
    s.updateEntity(other, { name: 'First' });
    store.getState().undo();
    store.getState().updateEntity(idOf(store.getState(), 'Parent'), { name: 'Second' });
    const names = () => store.getState().activeScene().entities.map((e) => e.name);
    expect(names()).toContain('Other');
    expect(names()).not.toContain('First');
    expect(() => store.getState().reparentEntity(other, 'entity_missing')).not.toThrow();
    expect(() => store.getState().updateEntity('entity_missing', { name: 'x' })).toThrow('Entity entity_missing was not found');
    store.getState().updateEntity(other, { name: 'Third' });
    expect(names()).toEqual(expect.arrayContaining(['Second', 'Third', 'Child']));
    expect(store.getState().activeScene().entities.find((e) => e.id === other)?.parentId).toBeNull();
  });

  it('view and selection actions are never recorded', () => {
    const { store } = driveStore({ project: sampleProject() });
    const s = store.getState();
    s.selectEntity(idOf(s, 'Parent'));
    s.setGridVisible(false);
    s.setTransformTool('rotate');
    s.addConsole('info', 'hello');
    expect(store.getState()).toMatchObject({ canUndo: false, isDirty: false, gridVisible: false, transformTool: 'rotate' });
  });
});

describe('editor store: coalescing and transactions', () => {
  it('typing a name one character at a time within 500 ms is one step; a pause starts another', () => {
    const { store, clock } = driveStore({ project: sampleProject() });
    const id = idOf(store.getState(), 'Other');
    for (const name of ['O', 'Ok', 'Oka']) {
      store.getState().updateEntity(id, { name });
      clock.advance(300);
    }
    clock.advance(600);
    store.getState().updateEntity(id, { name: 'Okay' });
    store.getState().undo();
    expect(entityNamed(store.getState().activeScene(), 'Oka').id).toBe(id);
    store.getState().undo();
    expect(entityNamed(store.getState().activeScene(), 'Other').id).toBe(id);
    expect(store.getState().canUndo).toBe(false);
  });

  it('a two-second drag in a transaction is one step; a drag that ends where it began is none', () => {
    const { store, clock } = driveStore({ project: sampleProject() });
    const id = idOf(store.getState(), 'Parent');
    store.getState().beginHistoryTransaction();
    for (let i = 1; i <= 20; i += 1) {
      store.getState().moveEntity(id, { x: i * 32, y: 0 });
      clock.advance(100);
    }
    store.getState().endHistoryTransaction();
    expect(store.getState().canUndo).toBe(true);
    store.getState().undo();
    expect(positionOf(store.getState(), 'Parent')).toEqual({ x: 10, y: 20 });
    expect(store.getState().canUndo).toBe(false);

    store.getState().setSnapEnabled(false);
    const start = positionOf(store.getState(), 'Parent');
    store.getState().beginHistoryTransaction();
    store.getState().moveEntity(id, { x: 200, y: 200 });
    store.getState().moveEntity(id, start);
    store.getState().endHistoryTransaction();
    expect(store.getState().canUndo).toBe(false);
  });

  it('a new change after undo empties redo, a scene switch included', () => {
    const { store } = driveStore({ project: sampleProject() });
    store.getState().createScene();
    store.getState().undo();
    expect(store.getState().canRedo).toBe(true);
    store.getState().setActiveScene(store.getState().project.scenes[0].id);
    expect(store.getState().canRedo).toBe(false);
  });

  it('after 101 recorded changes only the last 100 can be undone', () => {
    const { store } = driveStore({ project: sampleProject() });
    const first = store.getState().project;
    for (let i = 0; i < 101; i += 1) store.getState().createScene();
    let undos = 0;
    while (store.getState().canUndo) {
      store.getState().undo();
      undos += 1;
    }
    expect(undos).toBe(100);
    expect(store.getState().project.scenes).toHaveLength(first.scenes.length + 1);
  });
});

describe('editor store: entity rules', () => {
  it.each([
    { snap: true, to: { x: 47, y: -17 }, stored: { x: 32, y: -32 } },
    { snap: true, to: { x: -16, y: 16 }, stored: { x: 0, y: 32 } },
    { snap: false, to: { x: 47.26, y: -17.04 }, stored: { x: 47.3, y: -17 } },
  ])('moving with snapping $snap to $to stores $stored', ({ snap, to, stored }) => {
    const { store } = driveStore({ project: sampleProject() });
    store.getState().setSnapEnabled(snap);
    store.getState().moveEntity(idOf(store.getState(), 'Parent'), to);
    expect(positionOf(store.getState(), 'Parent')).toEqual(stored);
  });

  it('removing the Transform changes and records nothing', () => {
    const { store } = driveStore({ project: sampleProject() });
    const before = store.getState().project;
    store.getState().removeComponent(idOf(store.getState(), 'Parent'), 'Transform');
    expect(store.getState().project).toBe(before);
    expect(store.getState().canUndo).toBe(false);
  });

  it('copy then paste twice lands 32 and 64 down-right; copying again resets the offset; pasted entities are plain', () => {
    const { store } = driveStore({ project: sampleProject() });
    const s = store.getState();
    s.selectEntity(idOf(s, 'Parent'));
    store.getState().copySelection();
    store.getState().pasteClipboard();
    const first = store.getState().selectedIds[0];
    store.getState().pasteClipboard();
    const second = store.getState().selectedIds[0];
    const scene = store.getState().activeScene();
    const at = (id: string) => getTransform(scene.entities.find((e) => e.id === id)!)!.position;
    expect(at(first)).toEqual({ x: 42, y: 52 });
    expect(at(second)).toEqual({ x: 74, y: 84 });
    expect(scene.entities.filter((e) => e.name === 'Child')).toHaveLength(3);
    expect(scene.entities.every((e) => e.prefab === undefined)).toBe(true);
    store.getState().selectEntity(idOf(store.getState(), 'Parent'));
    store.getState().copySelection();
    store.getState().pasteClipboard();
    const third = store.getState().selectedIds[0];
    expect(getTransform(store.getState().activeScene().entities.find((e) => e.id === third)!)!.position).toEqual({ x: 42, y: 52 });
    const messages = store.getState().consoleEntries.map((e) => e.message);
    expect(messages).toContain('1 object copied');
    expect(messages).toContain('1 object pasted');
  });

  it('duplicating a parent with its child selected copies the tree once, offset by 32, and selects the copy', () => {
    const { store } = driveStore({ project: sampleProject() });
    const s = store.getState();
    s.selectEntities([idOf(s, 'Parent'), idOf(s, 'Child')]);
    store.getState().duplicateSelection();
    const state = store.getState();
    expect(state.selectedIds).toHaveLength(1);
    expect(positionOf(state, 'Parent Copy')).toEqual({ x: 42, y: 52 });
    expect(state.activeScene().entities.filter((e) => e.name === 'Child Copy')).toHaveLength(1);
  });

  it('a sprite entity is sized from its asset and named after it', () => {
    const { store } = driveStore({ project: sampleProject() });
    const project = store.getState().project;
    store.getState().replaceProject({
      ...project,
      assets: [{ id: 'asset_a', name: 'hero.walk.png', type: 'image', mimeType: 'image/png', src: '', size: 0, width: 360, height: 90 }],
    });
    const id = store.getState().createSpriteEntity('asset_a', { x: 47, y: 0 });
    const entity = store.getState().activeScene().entities.find((e) => e.id === id)!;
    expect(entity.name).toBe('hero.walk');
    expect(entity.components.find((c) => c.type === 'SpriteRenderer')).toMatchObject({ size: { x: 180, y: 45 }, tint: '#fefefe' });
    expect(getTransform(entity)?.position).toEqual({ x: 32, y: 0 });
    expect(store.getState().selectedIds).toEqual([id]);
    expect(store.getState().consoleEntries.at(-1)).toMatchObject({ message: 'hero.walk added to scene', source: 'Hierarchy' });
  });

  it('a failed reparent leaves the document and reports the failure', () => {
    const { store } = driveStore({ project: sampleProject() });
    const before = store.getState().project;
    const s = store.getState();
    s.reparentEntity(idOf(s, 'Parent'), idOf(s, 'Child'));
    expect(store.getState().project).toBe(before);
    expect(store.getState().consoleEntries.at(-1)).toMatchObject({ level: 'error', message: 'An entity cannot be parented to itself or its descendants' });
  });

  it.each([
    { ids: ['a', 'b', 'a'], start: [], additive: false, result: ['a', 'b'] },
    { ids: ['a', 'b'], start: ['a', 'b', 'c'], additive: true, result: ['c'] },
    { ids: ['b', 'd'], start: ['a', 'b'], additive: true, result: ['a', 'b', 'd'] },
  ])('selectEntities($ids, additive $additive) from $start gives $result', ({ ids, start, additive, result }) => {
    const { store } = driveStore();
    store.getState().selectEntities(start);
    store.getState().selectEntities(ids, additive);
    expect(store.getState().selectedIds).toEqual(result);
  });

  it('selecting the primary again keeps the active collider; another entity clears it', () => {
    const { store } = driveStore();
    store.getState().selectEntity('a');
    store.getState().setActiveCollider('c1');
    store.getState().selectEntity('a');
    expect(store.getState().activeColliderId).toBe('c1');
    store.getState().selectEntity('b');
    expect(store.getState().activeColliderId).toBeNull();
  });
});

describe('editor store: tile painting', () => {
  function withTilemap() {
    const project = sampleProject();
    const scene = new Scene(project.scenes[0]);
    const map = scene.createEntity('Map', null, [createTransform({ x: 64, y: 0 }), createTilemap(4, 3)]);
    project.scenes = [scene.serialize()];
    const driver = driveStore({ project });
    return { ...driver, mapId: map.id };
  }
  const tiles = (state: EditorState, id: string) => {
    const tilemap = state.activeScene().entities.find((e) => e.id === id)!.components.find((c) => c.type === 'Tilemap') as TilemapComponent;
    return tilemap.layers.find((layer) => layer.id === tilemap.activeLayerId)!.tiles;
  };

  it('paints the cell under a world point on the active layer, erases it, ignores points outside, and undoes per stroke', () => {
    const { store, mapId } = withTilemap();
    const before = store.getState().project;
    store.getState().setSelectedTile(5);
    store.getState().beginHistoryTransaction();
    store.getState().paintTileAt(mapId, { x: 64 + 40, y: 70 });
    store.getState().paintTileAt(mapId, { x: 64 + 10, y: 10 });
    store.getState().endHistoryTransaction();
    // Cells are 32 px from the map's position (64, 0): (104, 70) is column 1, row 2; (74, 10) is column 0, row 0.
    const painted = tiles(store.getState(), mapId).flatMap((tile, index) => (tile === 5 ? [index] : []));
    expect(painted).toEqual([0, 2 * 4 + 1]);
    const painting = store.getState().project;
    store.getState().paintTileAt(mapId, { x: 0, y: 0 });
    expect(store.getState().project).toBe(painting);
    store.getState().setTilemapTool('erase');
    store.getState().paintTileAt(mapId, { x: 64 + 10, y: 10 });
    expect(tiles(store.getState(), mapId)[0]).toBe(-1);
    store.getState().undo();
    store.getState().undo();
    expect(store.getState().project).toBe(before);
  });

  it('fills the rectangle between two points, clipped to the map', () => {
    const { store, mapId } = withTilemap();
    store.getState().setSelectedTile(2);
    store.getState().fillTileRect(mapId, { x: 64 + 40, y: 40 }, { x: 64 + 1000, y: 1000 });
    const painted = tiles(store.getState(), mapId).flatMap((tile, index) => (tile === 2 ? [index] : []));
    expect(painted).toEqual([5, 6, 7, 9, 10, 11]);
  });
});

describe('editor store: scenes and input', () => {
  it('deleting the only scene warns and keeps it; deleting the second of three makes the first active', () => {
    const { store } = driveStore({ project: sampleProject() });
    store.getState().deleteActiveScene();
    expect(store.getState().consoleEntries.at(-1)?.message).toBe('A project must contain at least one scene');
    expect(store.getState().canUndo).toBe(false);
    store.getState().createScene();
    store.getState().createScene();
    const [first, second] = store.getState().project.scenes;
    store.getState().setActiveScene(second.id);
    store.getState().deleteActiveScene();
    expect(store.getState().project.scenes.map((s) => s.id)).not.toContain(second.id);
    expect(store.getState().project.activeSceneId).toBe(first.id);
  });

  it('activeScene throws when the active id names no scene', () => {
    const { store } = driveStore();
    store.getState().setActiveScene('scene_missing');
    expect(() => store.getState().activeScene()).toThrow('Active scene was not found');
  });

  it.each([
    { name: '   ', valid: false },
    { name: '9lives', valid: false },
    { name: 'jump', valid: false },
    { name: '_dash2', valid: true },
  ])('createInputAction("$name") adds an action: $valid', ({ name, valid }) => {
    const { store } = driveStore();
    const before = store.getState().project.input.actions.length;
    store.getState().createInputAction(name);
    expect(store.getState().project.input.actions.length - before).toBe(valid ? 1 : 0);
  });
});

describe('editor store: adopting, saving and the local workspace', () => {
  it('starts from the local workspace when one is stored, else from a starter project, and says so', () => {
    const stored = { ...sampleProject(), name: 'Stored' };
    expect(driveStore({ stored }).store.getState().project.name).toBe('Stored');
    const fresh = driveStore().store.getState();
    expect(fresh.project.scenes.length).toBeGreaterThan(0);
    expect(fresh.consoleEntries.map((e) => e.message)).toEqual(['Editor workspace ready']);
  });

  it('a broken local workspace starts a starter project with a recovery warning', () => {
    const state = driveStore({ stored: '{"not":"a project"}' }).store.getState();
    expect(state.consoleEntries[1]).toMatchObject({ level: 'warning', source: 'Project', message: 'Local workspace recovery failed: The local workspace is not a valid Velto project' });
  });

  it('replaceProject clears history, selection and flags and copies the document', () => {
    const { store } = driveStore({ project: sampleProject() });
    store.getState().createScene();
    store.getState().selectEntity('x');
    const next = createStarterProject();
    store.getState().replaceProject(next);
    const state = store.getState();
    expect(state.project).toEqual(next);
    expect(state.project).not.toBe(next);
    expect(state).toMatchObject({ selectedIds: [], canUndo: false, canRedo: false, isDirty: false });
    expect(state.consoleEntries.at(-1)?.message).toBe(`Project ${next.name} opened`);
  });

  it('saves to the local workspace and loads it back as a whole document', () => {
    const { store, storage } = driveStore({ project: sampleProject() });
    store.getState().createScene();
    store.getState().saveProject();
    expect(store.getState().isDirty).toBe(false);
    expect(store.getState().consoleEntries.at(-1)?.message).toBe('Project saved locally');
    expect(storage.load()).toEqual(store.getState().project);
    store.getState().createScene();
    expect(store.getState().loadSavedProject()).toBe(true);
    expect(store.getState().project.scenes).toHaveLength(2);
    expect(store.getState()).toMatchObject({ canUndo: false, isDirty: false });
  });

  it('a refused local write is reported and keeps the document dirty', async () => {
    const { store, keyValues } = driveStore({ project: sampleProject() });
    store.getState().createScene();
    keyValues.setItem = () => {
      throw new Error('Quota exceeded');
    };
    expect(await store.getState().saveDesktopProject()).toBe(false);
    expect(store.getState().isDirty).toBe(true);
    expect(store.getState().consoleEntries.at(-1)).toMatchObject({ level: 'error', message: 'Quota exceeded' });
  });

  it('without a stored workspace loadSavedProject warns', () => {
    const { store } = driveStore();
    expect(store.getState().loadSavedProject()).toBe(false);
    expect(store.getState().consoleEntries.at(-1)).toMatchObject({ level: 'warning', message: 'No local project save was found' });
  });

  it('a desktop save adopts the host’s assets as one undo step and clears the dirty flag', async () => {
    const { store, setBridge, storage } = driveStore({ project: sampleProject() });
    store.getState().createScene();
    const saveProjectFile = vi.fn(async ({ project }: { project: ProjectData }) => ({
      path: '/games/demo.velto',
      project: { ...project, assets: [{ id: 'asset_x', name: 'x.png', type: 'image' as const, mimeType: 'image/png', src: '', size: 0, sourcePath: 'assets/x.png' }] },
    }));
    setBridge({ saveProjectFile });
    expect(await store.getState().saveDesktopProject(true)).toBe(true);
    expect(saveProjectFile).toHaveBeenCalledWith(expect.objectContaining({ saveAs: true }));
    const state = store.getState();
    expect(state.project.assets[0].sourcePath).toBe('assets/x.png');
    expect(state.isDirty).toBe(false);
    expect(storage.load()?.assets[0].id).toBe('asset_x');
    expect(state.consoleEntries.at(-1)).toMatchObject({ source: 'Desktop', message: 'Project saved to /games/demo.velto; assets externalized beside the project file' });
    state.undo();
    expect(store.getState().project.assets).toEqual([]);
    expect(store.getState().project.scenes).toHaveLength(2);
  });

  it('a desktop save that returns the same assets adds no undo step', async () => {
    const { store, setBridge } = driveStore({ project: sampleProject() });
    store.getState().createScene();
    setBridge({ saveProjectFile: async ({ project }) => ({ path: '/p.velto', project: JSON.parse(JSON.stringify(project)) }) });
    const before = store.getState().project;
    expect(await store.getState().saveDesktopProject()).toBe(true);
    expect(store.getState().project).toBe(before);
    expect(store.getState().isDirty).toBe(false);
    store.getState().undo();
    expect(store.getState().project.scenes).toHaveLength(1);
  });

  it('an edit during a desktop save is kept and leaves the document dirty', async () => {
    const { store, setBridge } = driveStore({ project: sampleProject() });
    let finish: (value: { path: string; project: ProjectData }) => void = () => {};
    setBridge({ saveProjectFile: ({ project }) => new Promise((resolve) => (finish = () => resolve({ path: '/p.velto', project }))) });
    const saving = store.getState().saveDesktopProject();
    const s = store.getState();
    s.moveEntity(idOf(s, 'Parent'), { x: 320, y: 0 });
    finish({ path: '/p.velto', project: s.project });
    expect(await saving).toBe(true);
    expect(store.getState().isDirty).toBe(true);
    expect(positionOf(store.getState(), 'Parent')).toEqual({ x: 320, y: 0 });
  });

  it.each([
    { outcome: 'cancelled', answer: async () => null, result: false, message: undefined },
    { outcome: 'refused', answer: async () => Promise.reject('Disk full'), result: false, message: 'Disk full' },
  ])('a $outcome desktop save returns $result', async ({ answer, result, message }) => {
    const { store, setBridge } = driveStore({ project: sampleProject() });
    store.getState().createScene();
    setBridge({ saveProjectFile: answer });
    expect(await store.getState().saveDesktopProject()).toBe(result);
    expect(store.getState().isDirty).toBe(true);
    if (message) expect(store.getState().consoleEntries.at(-1)).toMatchObject({ level: 'error', source: 'Desktop', message });
  });
});

describe('editor store: console and play mode', () => {
  it('keeps the newest 300 entries', () => {
    const { store } = driveStore();
    for (let i = 0; i < 300; i += 1) store.getState().addConsole('info', `m${i}`, 'Test');
    const entries = store.getState().consoleEntries;
    expect(entries).toHaveLength(300);
    expect(entries[0].message).toBe('m0');
    expect(entries.at(-1)).toMatchObject({ message: 'm299', source: 'Test', timestamp: 1_000_000 });
    store.getState().clearConsole();
    expect(store.getState().consoleEntries).toEqual([]);
  });

  it.each([
    { from: 'editing', action: 'startPlay', to: 'playing', message: 'Play Mode started from an isolated scene snapshot' },
    { from: 'paused', action: 'startPlay', to: 'playing', message: 'Play Mode resumed' },
    { from: 'playing', action: 'startPlay', to: 'playing', message: null },
    { from: 'playing', action: 'pausePlay', to: 'paused', message: 'Play Mode paused' },
    { from: 'editing', action: 'pausePlay', to: 'editing', message: null },
    { from: 'paused', action: 'stopPlay', to: 'editing', message: null },
  ] as const)('$action from $from gives $to', ({ from, action, to, message }) => {
    const { store } = driveStore({ project: sampleProject() });
    store.setState({ playMode: from, selectedIds: ['x'] });
    const count = store.getState().consoleEntries.length;
    store.getState()[action]();
    expect(store.getState().playMode).toBe(to);
    const added = store.getState().consoleEntries.slice(count).map((e) => e.message);
    expect(added).toEqual(message ? [message] : []);
    expect(store.getState().canUndo).toBe(false);
  });
});
