import { describe, expect, it } from 'vitest';
import type { ProjectData, TilemapComponent } from '../../shared/types';
import { createStarterProject } from '../../engine/project/templates';
import { createTilemap, createTransform } from '../../engine/components';
import { Scene } from '../../engine/core/Scene';
import { beginTileStroke, paintStrokeCell } from './tileStroke';

function projectWithTilemap(autotile = false): { project: ProjectData; entityId: string } {
  const project = createStarterProject();
  const scene = new Scene(project.scenes.find((s) => s.id === project.activeSceneId)!);
  const tilemap = createTilemap(4, 3, { x: 32, y: 32 });
  if (autotile) tilemap.layers[0].autotile = { enabled: true, baseTile: 0, ruleTiles: Array.from({ length: 16 }, (_, mask) => 100 + mask) };
  const entity = scene.createEntity('Map', null, [createTransform({ x: 100, y: 0 }), tilemap]);
  const scenes = project.scenes.map((s) => (s.id === scene.id ? scene.serialize() : s));
  return { project: { ...project, scenes }, entityId: entity.id };
}

function tiles(project: ProjectData, entityId: string): number[] {
  const entity = project.scenes.find((s) => s.id === project.activeSceneId)!.entities.find((e) => e.id === entityId)!;
  return (entity.components.find((c) => c.type === 'Tilemap') as TilemapComponent).layers[0].tiles;
}

describe('tile brush stroke', () => {
  it('paints the cells under the pointer, leaves the document it started from untouched, and shares every other record', () => {
    const { project, entityId } = projectWithTilemap();
    const stroke = beginTileStroke(project, entityId)!;
    let current = project;
    for (const x of [101, 140, 170, 199]) current = paintStrokeCell(stroke, current, { x, y: 40 }, 'paint', 3);
    expect(tiles(current, entityId)).toEqual([-1, -1, -1, -1, 3, 3, 3, 3, -1, -1, -1, -1]);
    expect(tiles(project, entityId).every((tile) => tile === -1)).toBe(true);
    expect(current.assets).toBe(project.assets);
    const before = project.scenes.find((s) => s.id === project.activeSceneId)!;
    const after = current.scenes.find((s) => s.id === project.activeSceneId)!;
    const others = after.entities.filter((e) => e.id !== entityId);
    expect(others.every((e, i) => e === before.entities.filter((b) => b.id !== entityId)[i])).toBe(true);
  });

  it.each([
    { name: 'left of the grid', point: { x: 99, y: 10 } },
    { name: 'below the grid', point: { x: 110, y: 96 } },
    { name: 'above the grid', point: { x: 110, y: -1 } },
  ])('painting $name changes nothing', ({ point }) => {
    const { project, entityId } = projectWithTilemap();
    const stroke = beginTileStroke(project, entityId)!;
    expect(paintStrokeCell(stroke, project, point, 'paint', 1)).toBe(project);
  });

  it('answers the same document when the cell already holds the tile, and erases with -1', () => {
    const { project, entityId } = projectWithTilemap();
    const stroke = beginTileStroke(project, entityId)!;
    const painted = paintStrokeCell(stroke, project, { x: 110, y: 10 }, 'paint', 2);
    expect(paintStrokeCell(stroke, painted, { x: 120, y: 20 }, 'paint', 2)).toBe(painted);
    const erased = paintStrokeCell(stroke, painted, { x: 120, y: 20 }, 'erase', 2);
    expect(tiles(erased, entityId)[0]).toBe(-1);
  });

  it('re-resolves auto-tiles around each painted cell as a whole-layer pass would', () => {
    const { project, entityId } = projectWithTilemap(true);
    const stroke = beginTileStroke(project, entityId)!;
    let current = project;
    for (const point of [{ x: 110, y: 10 }, { x: 142, y: 10 }, { x: 142, y: 42 }]) current = paintStrokeCell(stroke, current, point, 'paint', 0);
    // (0,0) has east; (1,0) west and south; (1,1) north.
    expect(tiles(current, entityId).slice(0, 6)).toEqual([102, 112, -1, -1, -1, 101]);
  });

  it('does not start without a Tilemap', () => {
    const project = createStarterProject();
    const scene = project.scenes.find((s) => s.id === project.activeSceneId)!;
    expect(beginTileStroke(project, scene.entities[0]?.id ?? 'missing')).toBeNull();
  });
});
