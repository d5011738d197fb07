// The bottom dock's authoring panels in the built editor page: an input action whose key is
// captured from a real key press, a two-line dialogue with a choice written in the Dialogue Editor,
// a sprite whose position is keyed on the animation timeline and scrubbed, the animator graph and
// its live state in Play (also when a script written in the script editor flips a parameter), the
// touch layout dragged over the scene view, and a sprite clip.
import path from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import type { ProjectData } from '../src/shared/types';
import { decodePng, encodePng, type Rgba } from './render-support/png';
import { openEditorOnNewProject, saveToLocalWorkspace, SCREENSHOTS_DIR as shotsDir, type EditorWebSession } from './support/editorWeb';

let session: EditorWebSession;
let page: Page;
let errors: string[] = [];

const savedProject = (): Promise<ProjectData> => saveToLocalWorkspace(page);

beforeAll(async () => {
  session = await openEditorOnNewProject();
  page = session.page;
  errors = session.errors;
});

afterAll(async () => {
  await session?.close();
});

describe('input map', () => {
  it('refuses a name clash, adds "Dash" and captures its key from a key press typed into another field', async () => {
    await page.getByRole('tab', { name: /Input Map/ }).click();
    const name = page.getByRole('textbox', { name: 'New action' });
    await name.fill('jump');
    await page.getByRole('button', { name: 'Add input action' }).click();
    await expect.poll(() => page.getByRole('alert').textContent()).toBe('Action “jump” already exists.');
    await name.fill('Dash');
    expect(await page.getByRole('alert').count()).toBe(0);
    await name.press('Enter');
    const row = page.getByRole('listitem', { name: 'Dash' });
    await row.waitFor();

    await row.getByRole('button', { name: 'Listen for Dash binding 1' }).click();
    await expect.poll(() => row.getByRole('button', { name: 'Listen for Dash binding 1' }).textContent()).toBe('Press…');
    // Escape cancels and leaves the binding as it was.
    await page.keyboard.press('Escape');
    await expect.poll(() => row.getByRole('button', { name: 'Listen for Dash binding 1' }).textContent()).toBe('Listen');
    expect(await row.getByRole('textbox', { name: 'Dash binding 1' }).inputValue()).toBe('');

    await row.getByRole('button', { name: 'Listen for Dash binding 1' }).click();
    await name.focus();
    await page.keyboard.press('KeyK');
    await expect.poll(() => row.getByRole('textbox', { name: 'Dash binding 1' }).inputValue()).toBe('KeyK');
    expect(await name.inputValue()).toBe('');

    await row.getByRole('button', { name: 'Mouse', exact: true }).click();
    await row.getByRole('button', { name: 'Listen for Dash binding 2' }).click();
    await page.getByRole('heading', { name: 'Input Actions' }).click({ button: 'right' });
    await expect.poll(() => row.getByRole('textbox', { name: 'Dash mouse button' }).inputValue()).toBe('2');
    await page.screenshot({ path: path.join(shotsDir, 'input-map.png') });

    const project = await savedProject();
    const dash = project.input.actions.find((action) => action.name === 'Dash');
    expect(dash?.bindings).toEqual([
      { kind: 'key', code: 'KeyK' },
      { kind: 'mouse', button: 2 },
    ]);
    expect(errors).toEqual([]);
  });
});

describe('dialogue editor', () => {
  it('writes two lines with a choice that leads from the first to the second', async () => {
    await page.getByRole('button', { name: 'Create text entity' }).click();
    const inspector = page.getByRole('complementary').or(page.locator('.velto-inspector')).first();
    await page.getByRole('searchbox', { name: 'Search all components' }).fill('Dialogue');
    await page.getByRole('button', { name: 'Dialogue Box', exact: true }).click();
    await page.getByRole('button', { name: 'Edit Dialogue…' }).click();
    const dialog = page.getByRole('dialog', { name: 'Dialogue Editor' });
    await dialog.waitFor();
    // A new Dialogue Box comes with one line, which is its start.
    await dialog.getByRole('heading', { name: 'Line 1' }).waitFor();
    await dialog.getByRole('textbox', { name: 'Speaker' }).fill('Guard');
    await dialog.getByRole('textbox', { name: 'Text' }).fill('Halt! Who goes there?');
    await dialog.getByRole('button', { name: 'Add Line' }).click();
    await dialog.getByRole('textbox', { name: 'Text' }).fill('Then pass.');
    await dialog.getByRole('listbox', { name: 'Dialogue lines' }).getByRole('option', { name: /Guard: Halt/ }).click();
    await dialog.getByRole('button', { name: 'Add Choice' }).click();
    // With a choice the line's own next line is hidden.
    expect(await dialog.getByRole('combobox', { name: 'Next line' }).count()).toBe(0);
    await dialog.getByRole('textbox', { name: 'Choice 1 text' }).fill('A friend');
    await dialog.getByRole('combobox', { name: 'Choice 1 target' }).selectOption({ label: '2. Then pass.' });
    expect(await dialog.getByText('2 lines').count()).toBe(1);
    await page.screenshot({ path: path.join(shotsDir, 'dialogue-editor.png') });
    await dialog.getByRole('button', { name: 'Done' }).click();
    await dialog.waitFor({ state: 'detached' });
    await inspector.waitFor();
    expect(await page.getByRole('combobox', { name: 'Start line' }).locator('option:checked').textContent()).toBe('1. Guard: Halt! Who goes there?');

    const project = await savedProject();
    const box = project.scenes[0].entities.flatMap((entity) => entity.components).find((component) => component.type === 'DialogueBox');
    if (box?.type !== 'DialogueBox') throw new Error('no dialogue box was saved');
    const [first, second] = box.lines;
    expect(box.startLineId).toBe(first.id);
    expect(first).toMatchObject({ speaker: 'Guard', text: 'Halt! Who goes there?', choices: [{ text: 'A friend', nextLineId: second.id }] });
    expect(second).toMatchObject({ speaker: '', text: 'Then pass.', choices: [], nextLineId: null });
    expect(errors).toEqual([]);
  });
});

describe('animation timeline', () => {
  const inspector = () => page.getByRole('region', { name: 'Inspector' });
  const positionX = () => inspector().getByRole('region', { name: 'Transform' }).getByLabel('Position X');
  const scrubTo = (time: number) => page.getByRole('slider', { name: 'Scrub' }).fill(String(time));
  const canvas = async (name?: string) => decodePng(await page.getByTestId('scene-canvas').locator('canvas').screenshot(name ? { path: path.join(shotsDir, `${name}.png`) } : {}));
  const differing = (a: { data: Uint8Array }, b: { data: Uint8Array }) => {
    let count = 0;
    for (let i = 0; i < a.data.length; i += 4) if (Math.abs(a.data[i] - b.data[i]) + Math.abs(a.data[i + 1] - b.data[i + 1]) + Math.abs(a.data[i + 2] - b.data[i + 2]) > 24) count += 1;
    return count;
  };

  it('keys two x positions of a sprite and scrubbing moves it in the scene view', async () => {
    await page.getByRole('button', { name: 'Create sprite entity' }).click();
    const startX = Number(await positionX().inputValue());
    await page.getByRole('tab', { name: 'Animation' }).click();
    await page.getByRole('button', { name: 'New property clip' }).click();
    await page.getByText('Capture a property to add the first keyframe.').waitFor();
    await page.getByRole('combobox', { name: 'Property' }).selectOption({ label: 'Position X' });
    await page.getByRole('button', { name: 'Add key' }).click();
    await scrubTo(1);
    await expect.poll(() => page.locator('output[aria-label="Preview time"]').textContent()).toBe('1.00s');
    await positionX().fill(String(startX + 200));
    await positionX().press('Enter');
    await page.getByRole('button', { name: 'Add key' }).click();
    const keys = page.getByRole('group', { name: 'Position X keys' }).getByRole('button');
    await expect.poll(() => keys.count()).toBe(2);

    await scrubTo(0);
    await expect.poll(() => page.locator('output[aria-label="Preview time"]').textContent()).toBe('0.00s');
    await page.waitForTimeout(300);
    const atStart = await canvas('timeline-at-0');
    await scrubTo(0.5);
    await expect.poll(async () => differing(atStart, await canvas('timeline-at-half'))).toBeGreaterThan(500);
    await page.getByRole('button', { name: 'Add Event' }).click();
    await page.getByRole('group', { name: 'Event markers' }).getByRole('button', { name: 'animationEvent · 0.500s' }).waitFor();
    await page.screenshot({ path: path.join(shotsDir, 'animation-timeline.png') });

    const project = await savedProject();
    const clip = project.animations.find((entry) => entry.name === 'Clip 1');
    expect(clip?.tracks.map((track) => [track.property, track.keyframes.map((key) => [key.time, key.value])])).toEqual([
      ['transform.position.x', [[0, startX], [1, startX + 200]]],
    ]);
    expect(clip?.events?.map((marker) => [marker.name, marker.time])).toEqual([['animationEvent', 0.5]]);
    expect(errors).toEqual([]);
  });
});

describe('animator graph', () => {
  const graph = () => page.getByRole('application', { name: 'Animator graph' });
  const centre = async (name: string) => {
    const box = await graph().getByRole('button', { name, exact: true }).boundingBox();
    if (!box) throw new Error(`${name} is not shown`);
    return { x: box.x + box.width / 2, y: box.y + box.height / 2 };
  };

  it('connects two states by dragging from a node handle, and a node drag undoes in one step', async () => {
    await page.getByRole('region', { name: 'Inspector' }).getByRole('button', { name: 'Create Animator Controller' }).click();
    await graph().waitFor();
    await graph().getByRole('button', { name: 'State Clip 1', exact: true }).waitFor();
    await page.getByRole('button', { name: 'Add State' }).click();
    await graph().getByRole('button', { name: 'State State 2', exact: true }).waitFor();

    const from = await centre('Connect from Clip 1');
    const to = await centre('State State 2');
    await page.mouse.move(from.x, from.y);
    await page.mouse.down();
    await page.mouse.move(to.x, to.y, { steps: 8 });
    await page.mouse.up();
    await page.screenshot({ path: path.join(shotsDir, 'animator-connect.png') });
    await page.getByRole('button', { name: /Clip 1 → State 2/ }).waitFor({ timeout: 3000 });
    await page.getByRole('heading', { name: 'Transition', exact: true }).waitFor();

    await page.getByRole('button', { name: 'Add parameter' }).click();
    await page.locator('.velto-animator-inspector').getByRole('button', { name: 'Add', exact: true }).click();
    expect(await page.getByRole('combobox', { name: 'Condition operator' }).inputValue()).toBe('equals');

    const node = await centre('State State 2');
    await page.mouse.move(node.x, node.y);
    await page.mouse.down();
    for (let step = 1; step <= 6; step += 1) await page.mouse.move(node.x + step * 20, node.y + step * 5);
    await page.mouse.up();
    const moved = await centre('State State 2');
    expect(Math.round(moved.x - node.x)).toBe(120);
    await page.screenshot({ path: path.join(shotsDir, 'animator-graph.png') });
    await page.getByRole('button', { name: 'Undo' }).click();
    await expect.poll(async () => Math.round((await centre('State State 2')).x - node.x)).toBe(0);

    const project = await savedProject();
    const controller = project.animatorControllers.find((entry) => entry.name === 'Animator Controller 1');
    expect(controller?.states.map((state) => state.name)).toEqual(['Clip 1', 'State 2']);
    expect(controller?.transitions.map((transition) => [transition.fromStateId, transition.toStateId, transition.conditions.length])).toEqual([[controller?.states[0].id, controller?.states[1].id, 1]]);
    expect(errors).toEqual([]);
  });
});

describe('touch layout over the scene view', () => {
  it('drags a touch button to the left over the scene view and undoes the drag in one step', async () => {
    await page.getByRole('tab', { name: /Input Map/ }).click();
    await page.getByRole('button', { name: 'Edit Layout (drag in viewport)' }).click();
    const overlay = page.getByTestId('touch-layout-overlay');
    await overlay.getByText('Drag to reposition · drag the square corner to resize').waitFor();
    const field = page.getByRole('textbox', { name: 'A X%' });
    const before = Number(await field.inputValue());
    const handle = overlay.getByRole('button', { name: 'Touch button A' });
    const box = await handle.boundingBox();
    const width = (await overlay.boundingBox())!.width;
    if (!box) throw new Error('the A button handle is not shown');
    await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
    await page.mouse.down();
    for (let step = 1; step <= 5; step += 1) await page.mouse.move(box.x + box.width / 2 - step * 20, box.y + box.height / 2);
    await overlay.getByText(/%, /).waitFor();
    await page.screenshot({ path: path.join(shotsDir, 'touch-layout.png') });
    await page.mouse.up();
    const expected = Math.round((before + (100 / width) * 100) * 10) / 10;
    await expect.poll(async () => Number(await field.inputValue())).toBeCloseTo(expected, 0);

    await page.getByRole('button', { name: 'Undo' }).click();
    await expect.poll(async () => Number(await field.inputValue())).toBe(before);
    await page.getByRole('button', { name: 'Done editing layout' }).click();
    await overlay.waitFor({ state: 'detached' });
    expect(errors).toEqual([]);
  });
});

describe('sprite clip workspace', () => {
  const square = (rgba: Rgba) => encodePng(16, 16, Array.from({ length: 256 }, () => rgba));

  it('makes a clip from two imported frames and steps through them with onion skin on', async () => {
    await page.getByRole('tab', { name: /Project \/ Assets/ }).click();
    await page.getByTestId('asset-import-input').setInputFiles([
      { name: 'walk_0.png', mimeType: 'image/png', buffer: square([255, 80, 80, 255]) },
      { name: 'walk_1.png', mimeType: 'image/png', buffer: square([80, 80, 255, 255]) },
    ]);
    const assets = page.getByRole('listbox', { name: 'Assets' });
    await assets.getByRole('option', { name: 'walk_1.png' }).waitFor();
    await assets.getByRole('option', { name: 'walk_0.png' }).click();
    await assets.getByRole('option', { name: 'walk_1.png' }).click({ modifiers: ['Control'] });
    await assets.getByRole('option', { name: 'walk_1.png' }).click({ button: 'right' });
    await page.getByRole('menuitem', { name: 'Create Animation Clip' }).click();

    // The animator opened by the earlier test stays open until the user goes back to the clips.
    const controller = page.getByRole('region', { name: 'Animator Controller' }).or(page.locator('.velto-animator-column')).first().getByRole('combobox', { name: 'Controller', exact: true });
    if (await controller.count()) await controller.selectOption({ label: '← Animation Clips' });
    const strip = page.getByRole('list', { name: 'Frames' });
    await expect.poll(() => strip.getByRole('listitem').count()).toBe(2);
    expect(await page.locator('output[aria-label="Preview time"]').textContent()).toBe('0.00 / 0.17s');
    await page.getByRole('checkbox', { name: 'Onion Skin' }).check();
    await page.getByRole('button', { name: 'Next frame' }).click();
    await expect.poll(() => page.locator('output[aria-label="Preview time"]').textContent()).toBe('0.08 / 0.17s');
    await page.locator('[title="Previous frame 1"]').first().waitFor();
    await page.screenshot({ path: path.join(shotsDir, 'sprite-clip.png') });
    expect(errors).toEqual([]);
  });
});

describe('animator live state', () => {
  it('shows the running animator move on to the next state while playing', async () => {
    await page.getByRole('treeitem', { name: /Sprite/ }).click();
    await page.getByRole('region', { name: 'Inspector' }).getByRole('button', { name: 'Open Animator Controller' }).click();
    await page.getByRole('button', { name: /Clip 1 → State 2/ }).click();
    await page.getByRole('button', { name: 'Remove condition' }).click();
    await page.getByRole('checkbox', { name: 'Has Exit Time' }).check();
    const live = page.locator('output[aria-label="Current state"]');
    expect(await live.count()).toBe(0);

    await page.getByRole('button', { name: 'Play', exact: true }).click();
    await expect.poll(() => live.textContent()).toBe('Clip 1');
    await expect.poll(() => live.textContent(), { timeout: 5000 }).toBe('State 2');
    await expect.poll(() => page.locator('.velto-animator-node.is-live').textContent()).toContain('State 2');
    await page.screenshot({ path: path.join(shotsDir, 'animator-live.png') });
    await page.getByRole('button', { name: 'Stop' }).click();
    await expect.poll(() => live.count()).toBe(0);
    expect(errors).toEqual([]);
  });

  // The script is written in the script editor: a first draft with a type error on the animator's
  // parameter setter shows the engine's types reach the editor, the fixed one is saved and attached.
  const openOnJump = (value: string) => `import { Script, Input, Animator, RuntimeAnimator } from '@engine/runtime';

export default class OpenOnJump extends Script {
  update() {
    if (!Input.isJustPressed('Jump')) return;
    const animator = this.entity.getComponent(Animator) as RuntimeAnimator | undefined;
    animator?.setBool('Open', ${value});
  }
}
`;

  async function writeScript(name: string, draft: string, problem: string, final: string): Promise<void> {
    await page.context().grantPermissions(['clipboard-read', 'clipboard-write'], { origin: new URL(session.server.url).origin });
    await page.getByRole('tab', { name: /Project \/ Assets/ }).click();
    await page.getByRole('button', { name: 'Script', exact: true }).click();
    const dialog = page.getByRole('dialog', { name: 'Create TypeScript Script' });
    await dialog.getByLabel('Name').fill(name);
    await dialog.getByRole('button', { name: 'Create Script' }).click();
    const editor = page.locator('.velto-code-editor[data-pane="primary"]');
    const problems = page.getByRole('region', { name: 'TypeScript problems' });
    for (const [source, listed] of [[draft, problem], [final, 'No TypeScript problems in open scripts.']]) {
      // Pasted, as the editor leaves pasted text as it is (typing would auto-indent and auto-close).
      await page.evaluate((text) => navigator.clipboard.writeText(text), source);
      await editor.locator('.view-lines').click();
      await page.keyboard.press('Control+a');
      await page.keyboard.press('Control+v');
      await problems.getByText(listed).waitFor({ timeout: 30000 });
    }
    await page.screenshot({ path: path.join(shotsDir, 'animator-script.png') });
    await page.keyboard.press('Control+s');
    await page.getByRole('tab', { name: 'Console' }).click();
    await page.locator('.velto-console-message', { hasText: `${name}.ts saved and compiled` }).first().waitFor({ timeout: 30000 });
    await page.getByRole('button', { name: `Close ${name}.ts` }).click();
    await page.getByTestId('scene-canvas').waitFor();
  }

  it('moves on when a script sets the transition\'s bool parameter on a key press, and not before', async () => {
    await writeScript('OpenOnJump', openOnJump("'yes'"), "Argument of type 'string' is not assignable to parameter of type 'boolean'.", openOnJump('true'));
    await page.getByRole('treeitem', { name: /Sprite/ }).click();
    const inspector = page.getByRole('region', { name: 'Inspector' });
    await inspector.getByRole('button', { name: 'Add Script' }).click();
    await inspector.getByRole('button', { name: 'OpenOnJump.ts', exact: true }).waitFor();

    await inspector.getByRole('button', { name: 'Open Animator Controller' }).click();
    await page.getByRole('textbox', { name: 'Parameter name' }).fill('Open');
    await page.getByRole('textbox', { name: 'Parameter name' }).press('Enter');
    await page.getByRole('button', { name: /Clip 1 → State 2/ }).click();
    await page.getByRole('checkbox', { name: 'Has Exit Time' }).uncheck();
    await page.locator('.velto-animator-inspector').getByRole('button', { name: 'Add', exact: true }).click();
    expect(await page.getByRole('combobox', { name: 'Condition parameter' }).locator('option:checked').textContent()).toBe('Open');
    expect(await page.getByRole('combobox', { name: 'Condition value' }).inputValue()).toBe('true');
    await page.getByRole('button', { name: /Clip 1 → State 2.*1 condition/ }).waitFor();

    const live = page.locator('output[aria-label="Current state"]');
    const liveNode = page.locator('.velto-animator-node.is-live');
    await page.getByRole('button', { name: 'Play', exact: true }).click();
    await expect.poll(() => live.textContent()).toBe('Clip 1');
    await page.getByTestId('scene-canvas').click();
    // Without the key the bool stays false and the state stays put.
    await page.waitForTimeout(600);
    expect(await live.textContent()).toBe('Clip 1');
    expect(await liveNode.textContent()).toContain('Clip 1');
    await page.keyboard.press('Space');
    await expect.poll(() => live.textContent(), { timeout: 5000 }).toBe('State 2');
    await expect.poll(() => liveNode.textContent()).toContain('State 2');
    await page.screenshot({ path: path.join(shotsDir, 'animator-live-parameter.png') });
    await page.getByRole('button', { name: 'Stop' }).click();
    await expect.poll(() => live.count()).toBe(0);
    expect(errors).toEqual([]);
  });
});
