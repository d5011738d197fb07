// Editing a scene in the built editor page with real pointer events: a sprite
// moved with the move gizmo, a row of tiles painted and undone in one step, and
// Play Mode letting a rigid body fall, holding still while paused, and Stop
// restoring the edited scene.
import path from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import { decodePng } from './render-support/png';
import type { EntityData, ProjectData, TilemapComponent, TransformComponent } from '../src/shared/types';
import { openEditorOnNewProject, saveToLocalWorkspace, SCREENSHOTS_DIR as shotsDir, type EditorWebSession } from './support/editorWeb';

/** The editor camera's start: world (0, 80) at the view's centre, 85 %. */
const START_ZOOM = 0.85;
const START_CENTRE = { x: 0, y: 80 };

let session: EditorWebSession;
let page: Page;
let errors: string[];

beforeAll(async () => {
  session = await openEditorOnNewProject();
  ({ page, errors } = session);
});

afterAll(async () => {
  await session?.close();
});

async function canvasBox(): Promise<{ x: number; y: number; width: number; height: number }> {
  const box = await page.getByTestId('scene-canvas').boundingBox();
  if (!box) throw new Error('the scene canvas is not shown');
  return box;
}

/** The page point where a world point is drawn under the editor camera's start view. */
async function screenOf(world: { x: number; y: number }): Promise<{ x: number; y: number }> {
  const box = await canvasBox();
  return { x: box.x + box.width / 2 + (world.x - START_CENTRE.x) * START_ZOOM, y: box.y + box.height / 2 + (world.y - START_CENTRE.y) * START_ZOOM };
}

async function drag(from: { x: number; y: number }, to: { x: number; y: number }): Promise<void> {
  await page.mouse.move(from.x, from.y);
  await page.mouse.down();
  await page.mouse.move(to.x, to.y, { steps: 12 });
  await page.mouse.up();
}

const inspector = () => page.getByRole('region', { name: 'Inspector' });
const positionField = (axis: 'X' | 'Y') => inspector().getByRole('region', { name: 'Transform' }).getByLabel(`Position ${axis}`);

async function inspectedPosition(): Promise<{ x: number; y: number }> {
  return { x: Number(await positionField('X').inputValue()), y: Number(await positionField('Y').inputValue()) };
}

/** Saves to the local workspace (Ctrl+S in the browser, with the view focused) and reads the stored document back. */
async function savedProject(): Promise<ProjectData> {
  await page.getByTestId('scene-canvas').focus();
  return saveToLocalWorkspace(page);
}

function savedEntity(project: ProjectData, name: string): EntityData {
  const scene = project.scenes.find((candidate) => candidate.id === project.activeSceneId)!;
  const entity = scene.entities.find((candidate) => candidate.name === name);
  if (!entity) throw new Error(`the saved scene has no ${name}`);
  return entity;
}

const snap = (value: number) => Math.floor(value / 32 + 0.5) * 32;

async function canvasPixels(name: string) {
  const png = await page.getByTestId('scene-canvas').locator('canvas').screenshot({ path: path.join(shotsDir, `${name}.png`) });
  return decodePng(png);
}

function differingShare(a: { data: Uint8Array }, b: { data: Uint8Array }): number {
  let differing = 0;
  for (let index = 0; index < a.data.length; index += 4) {
    if (Math.abs(a.data[index] - b.data[index]) + Math.abs(a.data[index + 1] - b.data[index + 1]) + Math.abs(a.data[index + 2] - b.data[index + 2]) > 24) differing += 1;
  }
  return differing / (a.data.length / 4);
}

describe('editing a scene', () => {
  it('drags a new sprite with the move gizmo: the inspector, the history and the saved document agree', async () => {
    await page.getByRole('button', { name: 'Create sprite entity' }).click();
    await expect.poll(() => inspector().getByLabel('Entity name').inputValue()).toBe('Sprite');
    const start = await inspectedPosition();
    const centre = await screenOf(start);
    // 30 px along the x arrow, then 100 px to the right and some way down: the arrow keeps y.
    await drag({ x: centre.x + 30, y: centre.y }, { x: centre.x + 130, y: centre.y + 60 });
    const moved = { x: snap(start.x + 100 / START_ZOOM), y: start.y };
    await expect.poll(inspectedPosition).toEqual(moved);
    await page.screenshot({ path: path.join(shotsDir, 'scene-view-moved-sprite.png') });

    const transform = savedEntity(await savedProject(), 'Sprite').components.find((c): c is TransformComponent => c.type === 'Transform');
    expect(transform?.position).toEqual(moved);

    await page.getByRole('button', { name: 'Undo' }).click();
    await expect.poll(inspectedPosition).toEqual(start);
    await page.getByRole('button', { name: 'Redo' }).click();
    await expect.poll(inspectedPosition).toEqual(moved);
  });

  it('paints a row of tiles in one stroke and undoes it in one step', async () => {
    await page.getByRole('tree', { name: 'Scene objects' }).click({ button: 'right', position: { x: 60, y: 200 } });
    await page.getByRole('menuitem', { name: 'Create Empty Object' }).click();
    await page.keyboard.press('Escape');
    await inspector().getByLabel('Search all components').fill('tilemap');
    await inspector().getByRole('button', { name: 'Tilemap', exact: true }).click();
    await page.getByRole('tab', { name: 'Tilemap' }).click();
    await page.getByRole('button', { name: 'Tile 3', exact: true }).click();
    // Row 2 of a 32-pixel map at the origin, from column 0 to column 5.
    await drag(await screenOf({ x: 16, y: 80 }), await screenOf({ x: 176, y: 80 }));
    await page.screenshot({ path: path.join(shotsDir, 'scene-view-painted-tiles.png') });
    const painted = savedEntity(await savedProject(), 'Game Object').components.find((c): c is TilemapComponent => c.type === 'Tilemap')!;
    const row = painted.layers[0].tiles.slice(2 * painted.columns, 2 * painted.columns + 7);
    expect(row).toEqual([3, 3, 3, 3, 3, 3, -1]);

    await page.getByRole('button', { name: 'Undo' }).click();
    const undone = savedEntity(await savedProject(), 'Game Object').components.find((c): c is TilemapComponent => c.type === 'Tilemap')!;
    expect(undone.layers[0].tiles.every((tile) => tile === -1)).toBe(true);
    // The entity with its Tilemap is still there: the stroke was one step of its own.
    expect(undone.layers).toHaveLength(1);
  });

  it('plays the scene: a rigid body falls, and Stop shows the edited scene as it was', async () => {
    await page.getByRole('treeitem', { name: /Sprite/ }).click();
    await inspector().getByLabel('Search all components').fill('rigid');
    await inspector().getByRole('button', { name: 'Rigidbody 2D' }).click();
    // A body needs a shape: the sprite card fits a box collider to the drawn sprite.
    await page.getByRole('tab', { name: 'Console' }).click();
    const sprite = inspector().getByRole('region', { name: 'Sprite Renderer' });
    await sprite.getByLabel('Collider').selectOption('box');
    await sprite.getByRole('button', { name: 'Generate' }).click();
    await expect.poll(() => page.locator('.velto-console-message').allTextContents()).toContain('Box Collider generated from Sprite');
    await expect(inspector().getByRole('region', { name: 'Box Collider 2D' }).getByLabel('Size W').inputValue()).resolves.toBe('96');
    const position = await inspectedPosition();
    const edited = await canvasPixels('scene-view-before-play');

    await page.getByRole('button', { name: 'Play', exact: true }).click();
    await expect.poll(() => page.getByTestId('play-status').textContent()).toBe('LIVE');
    const early = await canvasPixels('scene-view-playing-early');
    await page.waitForTimeout(700);
    const later = await canvasPixels('scene-view-playing-later');
    // The falling sprite changes the picture between the two game frames.
    expect(differingShare(early, later)).toBeGreaterThan(0.002);

    await page.getByRole('button', { name: 'Pause' }).click();
    await expect.poll(() => page.getByTestId('play-status').textContent()).toBe('PAUSED');
    const paused = await canvasPixels('scene-view-paused');
    await page.waitForTimeout(400);
    expect(differingShare(paused, await canvasPixels('scene-view-still-paused'))).toBe(0);
    await page.getByRole('button', { name: 'Resume' }).click();
    await expect.poll(() => page.getByTestId('play-status').textContent()).toBe('LIVE');

    await page.getByRole('button', { name: 'Stop' }).click();
    await expect.poll(() => page.getByTestId('play-status').textContent()).toBe('2D');
    // Play cleared the selection; selected again, the view is the one from before Play.
    await page.getByRole('treeitem', { name: /Sprite/ }).click();
    expect(await inspectedPosition()).toEqual(position);
    await expect.poll(async () => differingShare(edited, await canvasPixels('scene-view-after-stop'))).toBeLessThan(0.001);
    expect(errors).toEqual([]);
  });
});
