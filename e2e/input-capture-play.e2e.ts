// A key captured in the Input Map reaches a game script: the project's script watches the
// "Dash" action, the user adds that action and captures K for it from a real key press, then
// presses Play and K in the editor, and the script's line appears in the console.
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import { createScript } from '../src/engine/components/factories';
import { createEmptyProject } from '../src/engine/project/templates';
import { compileScriptAsset } from '../src/script-workspace/compiler/compileScriptAsset';
import type { AssetData, ProjectData } from '../src/shared/types';
import { openEditorOnProject, type EditorWebSession } from './support/editorWeb';

let session: EditorWebSession;
let page: Page;
let errors: string[];

async function projectWithDashWatcher(): Promise<ProjectData> {
  const source: AssetData = {
    id: 'asset_dash_watcher',
    name: 'DashWatcher.ts',
    type: 'script',
    mimeType: 'text/typescript',
    src: '',
    size: 0,
    sourceText: `import { Script, Input, Debug } from '@engine/runtime';
export default class DashWatcher extends Script {
  update() {
    if (Input.isJustPressed('Dash')) Debug.log('Dash pressed');
  }
}
`,
  };
  const script = await compileScriptAsset(source);
  if (typeof script.compiledSource !== 'string') throw new Error(`the fixture script did not compile: ${(script.diagnostics ?? []).join('; ')}`);
  const project = createEmptyProject();
  project.name = 'Dash Test';
  project.assets = [script];
  const scene = project.scenes[0];
  const watcher = { ...scene.entities[0], id: 'entity_watcher', name: 'Watcher', parentId: null, children: [], components: [scene.entities[0].components[0], createScript(script.id)] };
  scene.entities.push(watcher);
  scene.rootEntityIds.push(watcher.id);
  return project;
}

const consoleLines = () => page.locator('.velto-console-message').allTextContents();

beforeAll(async () => {
  session = await openEditorOnProject(await projectWithDashWatcher());
  ({ page, errors } = session);
});

afterAll(async () => {
  await session?.close();
});

describe('a captured key in Play Mode', () => {
  it('reaches the script that reads its action', async () => {
    await page.getByRole('tab', { name: /Input Map/ }).click();
    const name = page.getByRole('textbox', { name: 'New action' });
    await name.fill('Dash');
    await name.press('Enter');
    const row = page.getByRole('listitem', { name: 'Dash' });
    await row.waitFor();
    await row.getByRole('button', { name: 'Listen for Dash binding 1' }).click();
    await page.keyboard.press('KeyK');
    await expect.poll(() => row.getByRole('textbox', { name: 'Dash binding 1' }).inputValue()).toBe('KeyK');

    await page.getByRole('tab', { name: 'Console' }).click();
    await page.getByRole('button', { name: 'Play', exact: true }).click();
    await expect.poll(() => page.getByTestId('play-status').textContent()).toBe('LIVE');
    await page.getByTestId('scene-canvas').click();
    await page.waitForTimeout(300);
    expect((await consoleLines()).filter((line) => line === 'Dash pressed')).toEqual([]);
    await page.keyboard.press('KeyK');
    await expect.poll(async () => (await consoleLines()).filter((line) => line === 'Dash pressed').length, { timeout: 5000 }).toBe(1);
    // Another key does nothing for the action.
    await page.keyboard.press('KeyJ');
    await page.waitForTimeout(300);
    expect((await consoleLines()).filter((line) => line === 'Dash pressed')).toHaveLength(1);

    await page.getByRole('button', { name: 'Stop' }).click();
    await expect.poll(() => page.getByTestId('play-status').textContent()).toBe('2D');
    expect(errors).toEqual([]);
  });
});
