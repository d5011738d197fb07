import { describe, expect, it } from 'vitest';
import { createProjectFromDialog } from '../../editor/shell/newProject';
import { inertInput, type RuntimeSystemFactories } from '../../runtime/runtimeSystems';
import { startHeadless } from '../../runtime/testing/runtimeFixtures';
import { getTransform } from '../../shared/utils/transforms';
import { compileScriptAsset } from '../compiler/compileScriptAsset';
import { registerScriptTemplateGenerator } from '../../editor/shell/starterScripts';
import { SCRIPT_TEMPLATES } from './scriptTemplates';

// The platformer a user makes from the new-project dialog, played with the real physics: the
// template's controller lands on the ground, walks right and jumps.
describe('the platformer starter scripts from the templates', () => {
  it('land, walk right on MoveRight and jump on Jump', async () => {
    registerScriptTemplateGenerator((id, className) => SCRIPT_TEMPLATES.find((entry) => entry.id === id)?.generate(className) ?? null);
    const project = await createProjectFromDialog('platformer', compileScriptAsset);
    let right = 0;
    let jump = false;
    const systems: Partial<RuntimeSystemFactories> = {
      createInput: () => ({
        ...inertInput(),
        getAxis: (negative, positive) => (positive === 'MoveRight' ? right : 0) - (negative === 'MoveRight' ? right : 0),
        isJustPressed: (action) => action === 'Jump' && jump,
      }),
    };
    const game = await startHeadless(project, { systems });
    const playerPosition = () => getTransform(game.runtime.getScene().entities.find((entity) => entity.name === 'Player')!)!.position;
    game.frames.frames(120);
    const landed = { ...playerPosition() };
    game.frames.frames(10);
    expect(playerPosition().y).toBeCloseTo(landed.y, 0);
    right = 1;
    game.frames.frames(20);
    expect(playerPosition().x).toBeGreaterThan(landed.x + 20);
    jump = true;
    game.frames.frames(1);
    jump = false;
    game.frames.frames(8);
    expect(playerPosition().y).toBeLessThan(landed.y - 10);
    expect(game.messages('error')).toEqual([]);
    game.runtime.stop();
  });
});
