// A conversation written in the editor and played: the project has a dialogue box laid out on a
// UI canvas (speaker, line, a panel for the choices and a choice-button prefab) and a script that
// starts the conversation when the scene starts. The user wires the box to its UI entities in the
// inspector, writes two lines with a choice in the Dialogue Editor and plays it, first in the
// editor's Play Mode (choosing with the keyboard), then in a web build of the saved project
// (choosing with the pointer). The game draws to its canvas only, so what the box shows is read
// back by a small script that logs the texts of its UI entities whenever they change; screenshots
// show the same.
import path from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { Browser, Page } from 'playwright-core';
import {
  createAnchor,
  createDialogueBox,
  createScript,
  createSpriteRenderer,
  createTextRenderer,
  createUIButton,
  createUICanvas,
  createUIPanel,
  vec,
} from '../src/engine/components/factories';
import { createEmptyProject } from '../src/engine/project/templates';
import { attach, compiledScript, entity } from '../src/runtime/testing/runtimeFixtures';
import type { AnchorComponent, EntityData, PrefabData, ProjectData, TextRendererComponent } from '../src/shared/types';
import { stageWebBuild, waitForGameRunning, WEBGL_ARGS } from './render-support/page';
import { openEditorOnProject, saveToLocalWorkspace, SCREENSHOTS_DIR as shotsDir, type EditorWebSession } from './support/editorWeb';
import { launchChromium, startStaticServer } from './support/web';

const START_DIALOGUE = `import { Script, Dialogue, Scene } from '@engine/runtime';
export default class StartDialogue extends Script {
  start() {
    const box = Scene.findByName('Dialogue');
    if (box) Dialogue.start(box.id);
  }
}`;

// Logs "shown: <speaker> | <line> | <choice labels>" (or "shown: nothing" while the box is hidden).
const SHOWN_TEXT = `import { Script, Debug, Scene, TextRenderer, Entity } from '@engine/runtime';
export default class ShownText extends Script {
  private shown = '';
  update() {
    const text = (entity: Entity | null | undefined): string => (entity?.getComponent(TextRenderer) as { text: string } | undefined)?.text ?? '';
    const label = (button: Entity): string => text(button.children.find((child) => child.hasComponent(TextRenderer)));
    const box = Scene.findByName('Dialogue');
    const choices = Scene.findByName('Choices')?.children ?? [];
    const shown = box?.enabled ? [text(Scene.findByName('Speaker')), text(Scene.findByName('Line')), choices.map(label).join(', ')].join(' | ') : 'nothing';
    if (shown === this.shown) return;
    this.shown = shown;
    Debug.log('shown: ' + shown);
  }
}`;

const FIRST_LINE = 'shown: Guard | Halt! Who goes there? | A friend';
const SECOND_LINE = 'shown:  | Then pass. | ';

function anchored(point: AnchorComponent['point'], size: [number, number], offset: [number, number]): AnchorComponent {
  return { ...createAnchor(point, vec(...size)), offset: vec(...offset) };
}

function label(text: string, fontSize: number, fill: string, fontWeight: TextRendererComponent['fontWeight'] = 'normal'): TextRendererComponent {
  return { ...createTextRenderer(text), fontSize, fill, fontWeight };
}

function child(parent: EntityData, name: string, components: EntityData['components']): EntityData {
  const made = entity(name, components);
  attach(parent, made);
  return made;
}

/**
 * The box sits at the bottom centre of the screen, small enough for the editor's scene view; on the
 * 1280 x 720 screen of the build it is (260, 488, 760 x 200), with the speaker and the line at its
 * top left and the choices panel at its bottom right, whose first button is (684, 608, 304 x 56).
 */
async function dialogueProject(): Promise<ProjectData> {
  const [start, shown] = await Promise.all([compiledScript('StartDialogue.ts', START_DIALOGUE), compiledScript('ShownText.ts', SHOWN_TEXT)]);
  const canvas = entity('Canvas', [createUICanvas(), createScript(start.id), createScript(shown.id)]);
  const box = child(canvas, 'Dialogue', [anchored('bottom-center', [760, 200], [0, -32]), { ...createSpriteRenderer(null), tint: '#1d2733' }, createDialogueBox()]);
  const speaker = child(box, 'Speaker', [anchored('top-left', [600, 40], [32, 18]), label('Speaker', 28, '#ffd27a', 'bold')]);
  const line = child(box, 'Line', [anchored('top-left', [696, 48], [32, 66]), label('Line', 30, '#ffffff')]);
  const choices = child(box, 'Choices', [anchored('bottom-right', [320, 72], [-24, -16]), { ...createUIPanel(), layout: 'vertical' }]);

  const button = entity('Choice Button', [anchored('top-left', [304, 56], [0, 0]), { ...createUIButton(), cornerRadius: 8 }]);
  const buttonLabel = entity('Label', [anchored('stretch', [0, 0], [16, 0]), label('Choice', 24, '#ffffff')]);
  attach(button, buttonLabel);
  const prefab: PrefabData = { schemaVersion: 1, id: 'prefab_choice_button', name: 'Choice Button', rootEntityId: button.id, entities: [button, buttonLabel] };

  const project = createEmptyProject();
  project.name = 'Gate Guard';
  project.assets = [start, shown];
  project.prefabs = [prefab];
  const scene = project.scenes[0];
  scene.entities.push(canvas, box, speaker, line, choices);
  scene.rootEntityIds.push(canvas.id);
  return project;
}

// The first choice button's centre on the game screen (see dialogueProject).
const FIRST_CHOICE = { x: 684 + 152, y: 608 + 28 };

let session: EditorWebSession;
let page: Page;
let saved: ProjectData;

beforeAll(async () => {
  session = await openEditorOnProject(await dialogueProject());
  page = session.page;
});

afterAll(async () => {
  await session?.close();
});

const consoleLines = () => page.locator('.velto-console-message').allTextContents();

describe('a dialogue written in the editor, in Play Mode', () => {
  it('is wired to its UI entities in the inspector and gets two lines with a choice in the Dialogue Editor', async () => {
    await page.getByRole('treeitem', { name: /Dialogue/ }).click();
    const card = page.getByRole('region', { name: 'Inspector' });
    await card.getByRole('combobox', { name: 'Text entity' }).selectOption({ label: 'Line' });
    await card.getByRole('combobox', { name: 'Speaker entity' }).selectOption({ label: 'Speaker' });
    await card.getByRole('combobox', { name: 'Choices container' }).selectOption({ label: 'Choices' });
    await card.getByRole('combobox', { name: 'Choice button prefab' }).selectOption({ label: 'Choice Button' });

    await card.getByRole('button', { name: 'Edit Dialogue…' }).click();
    const dialog = page.getByRole('dialog', { name: 'Dialogue Editor' });
    await dialog.getByRole('heading', { name: 'Line 1' }).waitFor();
    await dialog.getByRole('textbox', { name: 'Speaker' }).fill('Guard');
    await dialog.getByRole('textbox', { name: 'Text' }).fill('Halt! Who goes there?');
    await dialog.getByRole('button', { name: 'Add Line' }).click();
    await dialog.getByRole('textbox', { name: 'Text' }).fill('Then pass.');
    await dialog.getByRole('listbox', { name: 'Dialogue lines' }).getByRole('option', { name: /Guard: Halt/ }).click();
    await dialog.getByRole('button', { name: 'Add Choice' }).click();
    await dialog.getByRole('textbox', { name: 'Choice 1 text' }).fill('A friend');
    await dialog.getByRole('combobox', { name: 'Choice 1 target' }).selectOption({ label: '2. Then pass.' });
    await dialog.getByRole('button', { name: 'Done' }).click();
    await dialog.waitFor({ state: 'detached' });
    expect(await card.getByRole('combobox', { name: 'Start line' }).locator('option:checked').textContent()).toBe('1. Guard: Halt! Who goes there?');
    await page.screenshot({ path: path.join(shotsDir, 'dialogue-wired.png') });
    expect(session.errors).toEqual([]);
  });

  it('starts with the scene, shows the speaker, the line and the choice, and Enter on the focused choice shows the next line', async () => {
    await page.getByRole('tab', { name: 'Console' }).click();
    await page.getByRole('button', { name: 'Play', exact: true }).click();
    await expect.poll(() => page.getByTestId('play-status').textContent()).toBe('LIVE');
    await expect.poll(consoleLines, { timeout: 5000 }).toContain(FIRST_LINE);
    await page.getByTestId('scene-canvas').screenshot({ path: path.join(shotsDir, 'dialogue-play-first-line.png') });
    // The first choice has the keyboard focus; nothing moves on before it is chosen.
    await page.waitForTimeout(300);
    expect((await consoleLines()).at(-1)).toBe(FIRST_LINE);

    await page.keyboard.press('Enter');
    await expect.poll(consoleLines, { timeout: 5000 }).toContain(SECOND_LINE);
    await page.getByTestId('scene-canvas').screenshot({ path: path.join(shotsDir, 'dialogue-play-second-line.png') });
    await page.getByRole('button', { name: 'Stop' }).click();
    await expect.poll(() => page.getByTestId('play-status').textContent()).toBe('2D');
    expect(session.errors).toEqual([]);
    saved = await saveToLocalWorkspace(page);
  });
});

describe('the same dialogue in a web build of the saved project', () => {
  let browser: Browser;
  let game: Page;
  const logs: string[] = [];
  const cleanups: Array<() => Promise<void>> = [];
  const shownLines = () => logs.filter((line) => line.includes('shown: ')).map((line) => line.slice(line.indexOf('shown: ')));

  beforeAll(async () => {
    if (!saved) throw new Error('the Play Mode test did not save the project');
    browser = await launchChromium({ extraArgs: WEBGL_ARGS });
    const build = await stageWebBuild(saved, { target: 'web', width: 1280, height: 720, fullscreen: false, resizable: true, appName: saved.name });
    const server = await startStaticServer(build.dir);
    cleanups.push(() => server.close(), build.remove);
    game = await browser.newPage({ viewport: { width: 1280, height: 720 }, deviceScaleFactor: 1 });
    game.on('console', (message) => logs.push(message.text()));
    game.on('pageerror', (error) => logs.push(`page error: ${error.message}`));
    await game.goto(server.url);
    await waitForGameRunning(game);
  });

  afterAll(async () => {
    await browser?.close();
    for (const cleanup of cleanups) await cleanup();
  });

  it('shows the first line with its choice, a click on the choice shows the second line, and a click then ends it', async () => {
    await expect.poll(shownLines, { timeout: 10000 }).toContain(FIRST_LINE);
    await game.screenshot({ path: path.join(shotsDir, 'dialogue-web-first-line.png') });
    await game.mouse.click(FIRST_CHOICE.x, FIRST_CHOICE.y);
    await expect.poll(shownLines, { timeout: 5000 }).toContain(SECOND_LINE);
    await game.screenshot({ path: path.join(shotsDir, 'dialogue-web-second-line.png') });
    // The last line has no choices: a click moves on, past its end, and the box hides.
    await game.mouse.click(200, 200);
    await expect.poll(() => shownLines().at(-1), { timeout: 5000 }).toBe('shown: nothing');
    expect(logs.filter((line) => line.startsWith('page error'))).toEqual([]);
  });
});
