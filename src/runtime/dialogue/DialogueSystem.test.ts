import { describe, expect, it } from 'vitest';
import {
  createAnchor,
  createDialogueBox,
  createDialogueChoice,
  createDialogueLine,
  createTextRenderer,
  createUIButton,
  createUICanvas,
  createUIPanel,
  vec,
} from '../../engine/components/factories';
import { createPrefab } from '../../engine/prefabs/prefabs';
import type { DialogueBoxComponent, EntityData, SceneData, TextRendererComponent } from '../../shared/types';
import { findSceneEntity } from '../../shared/utils/transforms';
import { gameSystemFactories } from '../gameSystems';
import { inertInput, type RuntimeDialogue } from '../runtimeSystems';
import { attach, compiledScript, entity, project, scene, scriptComponent, startHeadless } from '../testing/runtimeFixtures';

function textOf(live: SceneData, name: string): string {
  const found = live.entities.find((candidate) => candidate.name === name) as EntityData;
  return (found.components.find((component) => component.type === 'TextRenderer') as TextRendererComponent).text;
}

/**
 * A dialogue box under a canvas with a speaker text, a line text and a vertical choices
 * container, a choice-button prefab with a label child, and lines: greet → ask (two choices:
 * "Yes" → thanks, "No" → end).
 */
function dialogueScene(edit: (box: DialogueBoxComponent) => void = () => {}) {
  const canvas = entity('Canvas', [createUICanvas()]);
  const box = entity('Box', [createAnchor('bottom-center', vec(800, 200))], { enabled: false });
  const speaker = entity('Speaker', [createAnchor('top-left', vec(200, 30)), createTextRenderer('')]);
  const line = entity('Line', [createAnchor('center', vec(700, 80)), createTextRenderer('')]);
  const choices = entity('Choices', [createAnchor('bottom-right', vec(200, 120)), { ...createUIPanel(), layout: 'vertical' as const }]);
  attach(canvas, box);
  for (const child of [speaker, line, choices]) attach(box, child);
  const template = entity('Choice', [createAnchor('top-left', vec(200, 40)), createUIButton()]);
  const label = entity('Label', [createAnchor('stretch', vec(0, 0)), createTextRenderer('')]);
  attach(template, label);
  const templateScene = scene('Templates', [template, label]);
  const prefab = createPrefab(templateScene, template.id, 'Choice Button');

  const greet = { ...createDialogueLine('Hello there', 'Guide'), id: 'greet', nextLineId: 'ask' };
  const ask = {
    ...createDialogueLine('Ready?', 'Guide'),
    id: 'ask',
    choices: [
      { ...createDialogueChoice('Yes', 'thanks'), id: 'yes' },
      { ...createDialogueChoice('No', null), id: 'no' },
    ],
  };
  const thanks = { ...createDialogueLine('Thanks!', 'Hero'), id: 'thanks', nextLineId: null };
  const dialogue: DialogueBoxComponent = {
    ...createDialogueBox(),
    lines: [greet, ask, thanks],
    startLineId: 'greet',
    typewriterSpeed: 20,
    textEntityId: line.id,
    speakerEntityId: speaker.id,
    choicesContainerId: choices.id,
    choiceButtonPrefabId: prefab.id,
  };
  edit(dialogue);
  box.components.push(dialogue);
  const game = project([scene('Talk', [canvas, box, speaker, line, choices])]);
  game.prefabs = [prefab];
  return { game, boxId: box.id, choicesId: choices.id };
}

async function play(edit?: (box: DialogueBoxComponent) => void) {
  const { game, boxId, choicesId } = dialogueScene(edit);
  let dialogue: RuntimeDialogue | undefined;
  // The mouse as the game's input reports it: `click()` holds the left button down for one frame.
  let leftButtonDown = false;
  const headless = await startHeadless(game, {
    systems: {
      createDialogue: (context) => (dialogue = gameSystemFactories.createDialogue(context)),
      createInput: () => ({ ...inertInput(), mouseButtonDown: (button) => button === 0 && leftButtonDown }),
    },
  });
  const live = headless.runtime.getScene();
  const spawned = () => (findSceneEntity(live, choicesId) as EntityData).children;
  const click = () => {
    leftButtonDown = true;
    headless.frames.frames(1);
    leftButtonDown = false;
  };
  return { ...headless, live, boxId, spawned, click, dialogue: () => (dialogue as RuntimeDialogue).api, system: () => dialogue as RuntimeDialogue };
}

describe('dialogue at run time', () => {
  it('types a line at its speed, shows the speaker, and an advance while typing reveals the rest first', async () => {
    const game = await play();
    game.dialogue().start(game.boxId);
    expect(findSceneEntity(game.live, game.boxId)?.enabled).toBe(true);
    expect(textOf(game.live, 'Speaker')).toBe('Guide');
    expect(textOf(game.live, 'Line')).toBe('');
    game.frames.frames(15); // a quarter second at 20 characters a second
    expect(textOf(game.live, 'Line')).toBe('Hello');
    game.dialogue().advance(game.boxId);
    expect(textOf(game.live, 'Line')).toBe('Hello there');
    expect(game.dialogue().currentLineId(game.boxId)).toBe('greet');
    game.dialogue().advance(game.boxId);
    expect(game.dialogue().currentLineId(game.boxId)).toBe('ask');
  });

  it('shows a 10-character line whole after half a second of unpaused time', async () => {
    const game = await play((box) => {
      box.lines[0].text = 'abcdefghij';
    });
    game.dialogue().start(game.boxId);
    game.runtime.pause();
    game.frames.frames(60);
    expect(textOf(game.live, 'Line')).toBe('');
    game.runtime.resume();
    game.frames.frames(29);
    expect(textOf(game.live, 'Line')).not.toBe('abcdefghij');
    game.frames.frames(2);
    expect(textOf(game.live, 'Line')).toBe('abcdefghij');
  });

  it('spawns one labelled button per choice, takes the clicked one, and ending removes the buttons and hides the box', async () => {
    const game = await play((box) => {
      box.typewriterSpeed = 0;
      box.startLineId = 'ask';
    });
    game.dialogue().start(game.boxId);
    const buttons = game.spawned();
    expect(buttons).toHaveLength(2);
    expect(buttons.map((id) => {
      const label = findSceneEntity(game.live, findSceneEntity(game.live, id)?.children[0] as string) as EntityData;
      return (label.components.find((component) => component.type === 'TextRenderer') as TextRendererComponent).text;
    })).toEqual(['Yes', 'No']);
    game.runtime.dispatchUIEvent(buttons[1], 'click');
    expect(game.dialogue().isActive(game.boxId)).toBe(false);
    expect(game.spawned()).toEqual([]);
    expect(buttons.every((id) => findSceneEntity(game.live, id) === undefined)).toBe(true);
    const subtree = ['Box', 'Speaker', 'Line', 'Choices'].map((name) => game.live.entities.find((candidate) => candidate.name === name)?.enabled);
    expect(subtree).toEqual([false, false, false, false]);
  });

  it('goes to the second choice\'s next line when the second button is clicked, and an advance waits for a choice', async () => {
    const game = await play((box) => {
      box.typewriterSpeed = 0;
      box.startLineId = 'ask';
      box.lines[1].choices[1].nextLineId = 'thanks';
      box.lines[1].choices[0].nextLineId = 'greet';
    });
    game.dialogue().start(game.boxId);
    game.dialogue().advance(game.boxId);
    expect(game.dialogue().currentLineId(game.boxId)).toBe('ask');
    game.runtime.dispatchUIEvent(game.spawned()[1], 'click');
    expect(game.dialogue().currentLineId(game.boxId)).toBe('thanks');
    expect(textOf(game.live, 'Speaker')).toBe('Hero');
    expect(game.spawned()).toEqual([]);
  });

  it('a left click moves a shown line on, but not while it types or while it waits for a choice', async () => {
    const game = await play();
    game.dialogue().start(game.boxId);
    game.click();
    expect(textOf(game.live, 'Line')).not.toBe('Hello there');
    game.frames.frames(40);
    expect(game.dialogue().currentLineId(game.boxId)).toBe('greet');
    game.click();
    expect(game.dialogue().currentLineId(game.boxId)).toBe('ask');
    game.frames.frames(40);
    game.click();
    expect(game.dialogue().currentLineId(game.boxId)).toBe('ask');
    expect(game.spawned()).toHaveLength(2);
  });

  it('advances on its own after the delay, and a missing line ends the conversation', async () => {
    const game = await play((box) => {
      box.typewriterSpeed = 0;
      box.autoAdvance = true;
      box.autoAdvanceDelay = 0.5;
      box.lines[0].nextLineId = 'missing';
    });
    game.dialogue().start(game.boxId);
    game.frames.frames(20);
    expect(game.dialogue().currentLineId(game.boxId)).toBe('greet');
    game.frames.frames(15);
    expect(game.dialogue().isActive(game.boxId)).toBe(false);
    expect(findSceneEntity(game.live, game.boxId)?.enabled).toBe(false);
  });

  it('is started by a script through the Dialogue global and reports a text entity without a text once', async () => {
    const starter = await compiledScript(
      'Starter.ts',
      `import { Script, Dialogue, Scene } from '@engine/runtime';
export default class Starter extends Script { start() { Dialogue.start(Scene.findByName('Box')!.id); } }`,
    );
    const { game, boxId } = dialogueScene();
    const line = game.scenes[0].entities.find((candidate) => candidate.name === 'Line') as EntityData;
    line.components = line.components.filter((component) => component.type !== 'TextRenderer');
    game.scenes[0].entities.push(entity('Starter', [scriptComponent(starter.id)]));
    game.assets.push(starter);
    const warnings: string[] = [];
    let system: RuntimeDialogue | undefined;
    const original = console.warn;
    console.warn = (message: string) => warnings.push(message);
    try {
      const headless = await startHeadless(game, {
        systems: { createDialogue: (context) => (system = gameSystemFactories.createDialogue(context)) },
      });
      headless.frames.frames(20);
      expect(headless.messages('error')).toEqual([]);
    } finally {
      console.warn = original;
    }
    expect(system?.api.currentLineId(boxId)).toBe('greet');
    expect(textOf(game.scenes[0], 'Speaker')).toBe('');
    expect(warnings).toEqual(['[Velto] Line does not have a TextRenderer component']);
  });
});
