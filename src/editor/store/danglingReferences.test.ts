// Removals that leave or clear references say so once, naming what they found.
import { describe, expect, it } from 'vitest';
import type { AssetData, ProjectData, SpriteFrameData } from '../../shared/types';
import { createParticleEmitter, createSpriteRenderer, createTextRenderer, createTransform } from '../../engine/components';
import { createEmptyProject } from '../../engine/project/templates';
import { ProjectStorage } from '../../engine/project/ProjectStorage';
import { Scene } from '../../engine/core/Scene';
import { driveStore, entityNamed } from './testing/storeDriver';

const image: AssetData = { id: 'img', name: 'hero.png', type: 'image', mimeType: 'image/png', src: 'data:image/png;base64,AA==', size: 2, width: 64, height: 32 };
const font: AssetData = { id: 'font', name: 'Pixel.ttf', type: 'font', mimeType: 'font/ttf', src: 'data:font/ttf;base64,AA==', size: 2 };
const frame = (index: number): SpriteFrameData => ({ sourceAssetId: 'img', rect: { x: index * 32, y: 0, width: 32, height: 32 }, pivot: { x: 0.5, y: 0.5 }, border: { left: 0, top: 0, right: 0, bottom: 0 } });

function project(): ProjectData {
  const base = createEmptyProject();
  const scene = new Scene(base.scenes[0]);
  scene.createEntity('Sparks', null, [createTransform(), { ...createParticleEmitter(), assetId: 'img' }]);
  scene.createEntity('Title', null, [createTransform(), { ...createTextRenderer('Hi'), fontAssetId: 'font', fontFamily: 'VeltoFont_font' }]);
  scene.createEntity('Hero', null, [createTransform(), createSpriteRenderer('img')]);
  base.scenes = [scene.serialize()];
  base.assets = [image, font];
  return ProjectStorage.parse(JSON.stringify(base));
}

const warnings = (driver: ReturnType<typeof driveStore>) => driver.store.getState().consoleEntries.filter((entry) => entry.level === 'warning').map((entry) => entry.message);

describe('references left by removals', () => {
  it('removing an image keeps the particle texture as the rules say, and says which component still names it', () => {
    const driver = driveStore({ project: project() });
    driver.store.getState().deleteAsset('img');
    const scene = driver.store.getState().activeScene();
    expect(entityNamed(scene, 'Hero').components[1]).toMatchObject({ assetId: null });
    expect(entityNamed(scene, 'Sparks').components[1]).toMatchObject({ assetId: 'img' });
    expect(warnings(driver)).toEqual(['hero.png removed; still named by Particle Emitter texture of Sparks (Main Scene)']);
  });

  it('removing several assets reports every kept reference in one warning', () => {
    const driver = driveStore({ project: project() });
    driver.store.getState().deleteAssets(['img', 'font']);
    expect(warnings(driver)).toEqual(['hero.png, Pixel.ttf removed; still named by Particle Emitter texture of Sparks (Main Scene), Text Renderer font of Title (Main Scene)']);
  });

  it('re-slicing into fewer frames clears the sprites that showed a dropped frame, in the same undo step', () => {
    const driver = driveStore({ project: project() });
    const state = () => driver.store.getState();
    state().sliceSpriteAsset('img', [frame(0), frame(1)]);
    const frames = state().project.assets.filter((asset) => asset.type === 'sprite-frame');
    const hero = entityNamed(state().activeScene(), 'Hero');
    state().updateComponent(hero.id, { ...(hero.components[1] as ReturnType<typeof createSpriteRenderer>), assetId: frames[1].id });
    state().sliceSpriteAsset('img', [frame(0)]);
    expect(entityNamed(state().activeScene(), 'Hero').components[1]).toMatchObject({ assetId: null });
    expect(warnings(driver)).toEqual([`Re-slicing hero.png removed ${frames[1].name}; cleared SpriteRenderer of Hero (Main Scene)`]);
    state().undo();
    expect(entityNamed(state().activeScene(), 'Hero').components[1]).toMatchObject({ assetId: frames[1].id });
  });

  it('re-slicing that drops no frame in use says nothing', () => {
    const driver = driveStore({ project: project() });
    driver.store.getState().sliceSpriteAsset('img', [frame(0), frame(1)]);
    driver.store.getState().sliceSpriteAsset('img', [frame(0)]);
    expect(warnings(driver)).toEqual([]);
  });

  it('removing a touch button keeps the bindings that name it and says which actions still do', () => {
    const driver = driveStore({ project: project() });
    const state = () => driver.store.getState();
    const buttons = state().project.input.touchControls?.buttons ?? [];
    const bound = state().project.input.actions.filter((action) => action.bindings.some((b) => b.kind === 'touch' && buttons.some((button) => button.id === b.control)));
    expect(bound.length).toBeGreaterThan(0);
    const removed = buttons.find((button) => bound.some((action) => action.bindings.some((b) => b.kind === 'touch' && b.control === button.id)))!;
    state().updateTouchControls({ buttons: buttons.filter((button) => button !== removed) });
    const still = bound.filter((action) => action.bindings.some((b) => b.kind === 'touch' && b.control === removed.id)).map((action) => action.name);
    expect(warnings(driver)).toEqual([`Touch button ${removed.id} removed; still bound by ${still.join(', ')}`]);
    state().updateTouchControls({ buttons: buttons.filter((button) => button !== removed) });
    expect(warnings(driver)).toHaveLength(1);
  });
});
