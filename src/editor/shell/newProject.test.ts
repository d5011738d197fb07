import { describe, expect, it } from 'vitest';
import { compileScriptAsset } from '../../script-workspace/compiler/compileScriptAsset';
import type { AssetData, Camera2DComponent, ScriptComponent } from '../../shared/types';
import { createProjectFromDialog } from './newProject';
import { registerScriptTemplateGenerator, starterScriptSource } from './starterScripts';

const scripts = (components: { type: string }[]) => components.filter((c): c is ScriptComponent => c.type === 'Script');

describe('creating a project from the dialog', () => {
  it.each([
    { template: 'platformer', name: 'Platformer Game', player: 'PlatformerController.ts', camera: { smoothness: 8, followSpeed: 1000 } },
    {
      template: 'topdown',
      name: 'Top-Down Game',
      player: 'TopDownController.ts',
      camera: { smoothness: 9, followSpeed: 1000, useBounds: true, boundsMin: { x: -250, y: -120 }, boundsMax: { x: 250, y: 120 } },
    },
  ])('$template: renamed, two compiled starter scripts, no built-in scripts, the camera no longer follows by itself', async ({ template, name, player, camera }) => {
    const project = await createProjectFromDialog(template, compileScriptAsset);
    expect(project.name).toBe(name);
    const added = project.assets.filter((asset) => asset.id.startsWith('asset_script'));
    expect(added.map((asset) => asset.name)).toEqual([player, 'CameraFollow.ts']);
    for (const asset of added) {
      expect(asset.diagnostics ?? []).toEqual([]);
      expect(typeof asset.compiledSource).toBe('string');
    }
    const entities = project.scenes[0].entities;
    expect(entities.flatMap((entity) => scripts(entity.components)).some((c) => (c.scriptAssetId ?? '').startsWith('builtin:'))).toBe(false);
    const playerEntity = entities.find((entity) => entity.name === 'Player')!;
    const cameraEntity = entities.find((entity) => entity.name === 'Main Camera')!;
    expect(scripts(playerEntity.components).map((c) => c.scriptAssetId)).toEqual([added[0].id]);
    expect(scripts(cameraEntity.components)).toEqual([expect.objectContaining({ scriptAssetId: added[1].id, properties: { target: playerEntity.id, ...camera } })]);
    expect((cameraEntity.components.find((c) => c.type === 'Camera2D') as Camera2DComponent).followTargetId).toBeNull();
  });

  it('the empty template is the template document itself', async () => {
    const project = await createProjectFromDialog('empty', async () => {
      throw new Error('no scripts for the empty template');
    });
    expect(project.assets.some((asset) => asset.type === 'script')).toBe(false);
  });

  it('a starter script that does not compile stops the creation with its diagnostics', async () => {
    const broken = async (asset: AssetData): Promise<AssetData> => ({ ...asset, diagnostics: ['(1,1): bad', '(2,1): worse'] });
    await expect(createProjectFromDialog('platformer', broken)).rejects.toThrow('PlatformerController starter script failed to compile: (1,1): bad\n(2,1): worse');
    const previous = registerScriptTemplateGenerator(() => null);
    try {
      await expect(createProjectFromDialog('topdown', compileScriptAsset)).rejects.toThrow('TopDownController starter script failed to compile: Unknown error');
    } finally {
      registerScriptTemplateGenerator(previous);
    }
    expect(starterScriptSource('camera-follow', 'Follow')).toContain('class Follow extends Script');
  });
});
