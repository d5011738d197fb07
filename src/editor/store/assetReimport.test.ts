import { describe, expect, it } from 'vitest';
import type { AssetData, ProjectData } from '../../shared/types';
import { bytesToDataUrl } from '../../engine/assets/dataUrl';
import { encodePng } from '../../engine/assets/testing/imageFixtures';
import { driveStore, sampleProject } from './testing/storeDriver';

function picture(width: number, height: number, extra: Partial<AssetData> = {}): AssetData {
  return { id: 'asset_hero', name: 'hero.png', type: 'image', mimeType: 'image/png', src: bytesToDataUrl(encodePng(width, height), 'image/png'), size: 10, width, height, sourcePath: 'assets/hero.png', ...extra };
}

describe('reimporting external assets', () => {
  it('adopts the host\'s changed files, reads a changed picture\'s new size and says what changed', async () => {
    const project: ProjectData = { ...sampleProject(), assets: [picture(8, 4)] };
    const driver = driveStore({ project });
    const reimported: ProjectData = { ...project, assets: [{ ...picture(16, 12, { sourceChanged: true }), width: 8, height: 4 }] };
    driver.setBridge({ reimportProjectAssets: async () => ({ path: '/game/Game.velto', project: reimported }) });
    await driver.store.getState().reimportExternalAssets();
    const asset = driver.store.getState().project.assets[0];
    expect(asset).toMatchObject({ width: 16, height: 12, sourceChanged: true });
    expect(driver.store.getState().consoleEntries.at(-1)).toMatchObject({ level: 'info', message: 'Reimported 1 changed source', source: 'Assets' });
  });

  it('reports missing files as a warning and keeps the stored size of an unreadable picture', async () => {
    const project: ProjectData = { ...sampleProject(), assets: [picture(8, 4)] };
    const driver = driveStore({ project });
    const broken = { ...picture(8, 4, { sourceChanged: true, missing: true }), src: 'data:image/png;base64,AAAA' };
    driver.setBridge({ reimportProjectAssets: async () => ({ path: '/game/Game.velto', project: { ...project, assets: [broken] } }) });
    await driver.store.getState().reimportExternalAssets();
    expect(driver.store.getState().project.assets[0]).toMatchObject({ width: 8, height: 4 });
    expect(driver.store.getState().consoleEntries.at(-1)).toMatchObject({ level: 'warning', message: 'Reimported 1 changed source; 1 missing' });
  });
});
