// The scene tools driven through the real editor store, the way the view drives
// them: presses, moves and releases in screen pixels.
import { describe, expect, it } from 'vitest';
import type { ProjectData, TilemapComponent, TransformComponent } from '../../shared/types';
import type { RenderObject } from '../../renderer/renderObject';
import { createAnchor, createSpriteRenderer, createTilemap, createTransform } from '../../engine/components';
import { createEmptyProject } from '../../engine/project/templates';
import { ProjectStorage } from '../../engine/project/ProjectStorage';
import { Scene } from '../../engine/core/Scene';
import { driveStore, entityNamed } from '../store/testing/storeDriver';
import { resolveWorldTransforms } from '../../shared/utils/transforms';
import { editorViewMapping } from './editorCamera';
import { pickEntity } from './picking';
import { SceneToolMachine, type ToolPointer } from './sceneTools';
import { sceneToolStore } from './sceneToolStore';

function project(): ProjectData {
  const base = createEmptyProject();
  const scene = new Scene(base.scenes[0]);
  const box = scene.createEntity('Box', null, [createTransform({ x: 0, y: 0 }), createSpriteRenderer(null, { x: 40, y: 40 })]);
  scene.createEntity('Lid', box.id, [createTransform({ x: 0, y: -30 }), createSpriteRenderer(null, { x: 20, y: 10 })]);
  scene.createEntity('Crate', null, [createTransform({ x: 200, y: 0 }), createSpriteRenderer(null, { x: 40, y: 40 })]);
  scene.createEntity('Map', null, [createTransform({ x: 0, y: 200 }), createTilemap(10, 2, { x: 32, y: 32 })]);
  base.scenes = [scene.serialize()];
  return ProjectStorage.parse(JSON.stringify(base));
}

/** Sprites measured the way the renderer records them: centred on their world position. */
function objectsOf(p: ProjectData): Map<string, RenderObject> {
  const scene = p.scenes[0];
  const transforms = resolveWorldTransforms(scene);
  const objects = new Map<string, RenderObject>();
  for (const entity of scene.entities) {
    const sprite = entity.components.find((c) => c.type === 'SpriteRenderer');
    const world = transforms.get(entity.id);
    if (sprite?.type !== 'SpriteRenderer' || !world) continue;
    objects.set(`${entity.id}:sprite`, {
      entityId: entity.id, kind: 'sprite', origin: 'center', anchor: { x: 0.5, y: 0.5 }, position: world.position,
      width: sprite.size.x * Math.abs(world.scale.x), height: sprite.size.y * Math.abs(world.scale.y), rotation: (world.rotation * Math.PI) / 180, sortingLayer: 0,
    });
  }
  return objects;
}

function setup() {
  const driver = driveStore({ project: project() });
  const { store } = driver;
  // A 1:1 view centred on the world origin: screen (400, 300) is world (0, 0).
  const camera = { position: { x: 0, y: 0 }, zoom: 1 };
  const mapping = editorViewMapping(camera, { width: 800, height: 300 * 2 });
  const machine = new SceneToolMachine({
    store: sceneToolStore(store),
    screenToWorld: mapping.toWorld,
    zoom: () => camera.zoom,
    renderObjects: () => objectsOf(store.getState().project),
    pick: (_screen, world) => pickEntity({ scene: store.getState().project.scenes[0], objects: objectsOf(store.getState().project).values(), worldPoint: world }),
    panBy: (delta) => {
      camera.position = { x: camera.position.x - delta.x, y: camera.position.y - delta.y };
    },
  });
  const at = (x: number, y: number) => mapping.toScreen({ x, y });
  const press = (x: number, y: number, extra: Partial<ToolPointer> = {}) => machine.pointerDown({ screen: at(x, y), button: 0, alt: false, additive: false, ...extra });
  const drag = (points: Array<[number, number]>) => {
    for (const [x, y] of points) {
      driver.clock.advance(700);
      machine.pointerMove(at(x, y));
    }
  };
  const release = (x: number, y: number) => machine.pointerUp(at(x, y));
  const entity = (name: string) => entityNamed(store.getState().project.scenes[0], name);
  const transform = (name: string) => entity(name).components.find((c): c is TransformComponent => c.type === 'Transform')!;
  return { store, machine, press, drag, release, entity, transform, camera, driver };
}

describe('scene tools', () => {
  it('a move-gizmo drag of two seconds is one undo step, snapped to the grid, x only', () => {
    const t = setup();
    t.store.getState().selectEntity(t.entity('Crate').id);
    t.press(230, 0); // on the x arrow, 30 px right of the centre
    expect(t.machine.state.mode).toBe('gizmo');
    t.drag([[240, 20], [260, 40], [297, -50]]);
    t.release(297, -50);
    expect(t.transform('Crate').position).toEqual({ x: 256, y: 0 });
    t.store.getState().undo();
    expect(t.transform('Crate').position).toEqual({ x: 200, y: 0 });
    expect(t.store.getState().canUndo).toBe(false);
  });

  it('a drag that ends where it started records nothing', () => {
    const t = setup();
    t.store.getState().setSnapEnabled(false);
    t.press(200, 0);
    t.drag([[260, 60], [200, 0]]);
    t.release(200, 0);
    expect(t.store.getState().selectedIds).toEqual([t.entity('Crate').id]);
    expect(t.store.getState().canUndo).toBe(false);
  });

  it('cancelling a drag puts the entity back and records nothing', () => {
    const t = setup();
    t.press(200, 0);
    t.drag([[300, 100]]);
    expect(t.transform('Crate').position).toEqual({ x: 288, y: 96 });
    t.machine.cancel();
    expect(t.transform('Crate').position).toEqual({ x: 200, y: 0 });
    expect(t.store.getState().canUndo).toBe(false);
    expect(t.machine.state.mode).toBe('idle');
  });

  it('dragging a selected parent with its selected child moves the parent only; the other selected entity moves too', () => {
    const t = setup();
    const ids = [t.entity('Box').id, t.entity('Lid').id, t.entity('Crate').id];
    t.store.getState().selectEntities(ids);
    t.press(200, 0);
    t.drag([[264, 32]]);
    t.release(264, 32);
    expect(t.transform('Box').position).toEqual({ x: 64, y: 32 });
    expect(t.transform('Lid').position).toEqual({ x: 0, y: -30 });
    // 264 snaps to the 32-pixel grid.
    expect(t.transform('Crate').position).toEqual({ x: 256, y: 32 });
  });

  it('rotates about the pivot and scales from the corner handle', () => {
    const t = setup();
    t.store.getState().selectEntity(t.entity('Crate').id);
    t.store.getState().setTransformTool('rotate');
    // Ring radius: 40 / 2 + 24 = 44.
    t.press(244, 0);
    t.drag([[200, 44]]);
    t.release(200, 44);
    expect(t.transform('Crate').rotation).toBeCloseTo(90, 9);
    t.store.getState().setTransformTool('scale');
    t.store.getState().updateComponent(t.entity('Crate').id, { ...t.transform('Crate'), rotation: 0 });
    t.press(220, 20);
    t.drag([[240, 30]]);
    t.release(240, 30);
    expect(t.transform('Crate').scale).toEqual({ x: 1.5, y: 1.25 });
  });

  it('paints a row of tiles as one undo step and pans with the middle button', () => {
    const t = setup();
    const map = t.entity('Map');
    t.store.getState().selectEntity(map.id);
    t.store.getState().setTilemapEditing(true);
    t.store.getState().setSelectedTile(4);
    t.press(5, 210);
    t.drag([[40, 210], [70, 215], [100, 220]]);
    t.release(100, 220);
    const tiles = () => (t.entity('Map').components.find((c) => c.type === 'Tilemap') as TilemapComponent).layers[0].tiles;
    expect(tiles().slice(0, 5)).toEqual([4, 4, 4, 4, -1]);
    t.store.getState().undo();
    expect(tiles().slice(0, 5)).toEqual([-1, -1, -1, -1, -1]);
    expect(t.store.getState().canUndo).toBe(false);

    t.machine.pointerDown({ screen: { x: 100, y: 100 }, button: 1, alt: false, additive: false });
    t.machine.pointerMove({ x: 130, y: 90 });
    t.machine.pointerUp({ x: 130, y: 90 });
    expect(t.camera.position).toEqual({ x: -30, y: 10 });
  });

  it('fills a rectangle on release, clipped to the grid', () => {
    const t = setup();
    t.store.getState().selectEntity(t.entity('Map').id);
    t.store.getState().setTilemapEditing(true);
    t.store.getState().setTilemapTool('rectangle');
    t.press(-50, 190);
    t.drag([[70, 250]]);
    t.release(70, 250);
    const tiles = (t.entity('Map').components.find((c) => c.type === 'Tilemap') as TilemapComponent).layers[0].tiles;
    expect(tiles.slice(0, 3)).toEqual([0, 0, 0]);
    expect(tiles.slice(10, 13)).toEqual([0, 0, 0]);
    expect(tiles[3]).toBe(-1);
  });

  it('drags an anchored UI entity by its offset in screen pixels, whatever the zoom', () => {
    const t = setup();
    const lid = t.entity('Lid');
    t.store.getState().updateComponent(lid.id, { ...createAnchor(), offset: { x: 5, y: 5 } });
    t.camera.zoom = 2;
    const machine = new SceneToolMachine({
      store: sceneToolStore(t.store),
      screenToWorld: (screen) => screen,
      zoom: () => 2,
      renderObjects: () => new Map(),
      pick: () => lid.id,
      panBy: () => undefined,
    });
    machine.pointerDown({ screen: { x: 100, y: 100 }, button: 0, alt: false, additive: false });
    expect(machine.state.mode).toBe('ui-anchor');
    machine.pointerMove({ x: 130, y: 90 });
    machine.pointerUp({ x: 130, y: 90 });
    expect(t.entity('Lid').components.find((c) => c.type === 'Anchor')).toMatchObject({ offset: { x: 35, y: -5 } });
    t.store.getState().undo();
    expect(t.entity('Lid').components.find((c) => c.type === 'Anchor')).toMatchObject({ offset: { x: 5, y: 5 } });
  });

  it('ignores presses outside editing', () => {
    const t = setup();
    t.store.getState().startPlay();
    t.press(200, 0);
    expect(t.machine.state.mode).toBe('idle');
  });
});
