import { AnimationSystem } from './animation/AnimationSystem';
import { AudioSystem } from './audio/AudioSystem';
import { pageSoundFactory } from './audio/pageSound';
import { DialogueSystem } from './dialogue/DialogueSystem';
import { createGameInput } from './input/gameInput';
import { createScenePhysics } from './physics/physicsSystem';
import { inertSystemFactories, type RuntimeSystemFactories } from './runtimeSystems';
import { createSaveBackend } from './save/createSaveBackend';
import { SaveSystem } from './save/SaveSystem';
import { UIFocusNavigation } from './ui/UIFocusNavigation';

// The systems a game is played with unless its host asks for others: every system that has a
// real implementation, the inert defaults for the rest. Each is built per scene from the
// runtime's context.
export const gameSystemFactories: RuntimeSystemFactories = {
  ...inertSystemFactories,
  createInput: (project) => createGameInput(project),
  createPhysics: createScenePhysics,
  createAnimation: (context) =>
    new AnimationSystem(context.project, context.scene, {
      structure: context.structure,
      onAnimationEvent: (entityId, event) => context.onAnimationEvent(entityId, event),
      runCompletion: (ownerId, callback, animationName) => context.runAnimationCompletion(ownerId, callback, animationName),
    }),
  createDialogue: (context) =>
    new DialogueSystem({
      project: context.project,
      scene: context.scene,
      input: context.input,
      onStructureChanged: context.onStructureChanged,
      focusEntity: context.focusEntity,
    }),
  createUIFocus: (context) =>
    new UIFocusNavigation({
      scene: context.scene,
      structure: context.structure,
      input: context.input,
      viewport: context.viewport,
      dispatch: context.onUIFocusEvent,
      render: context.onUIFocusChanged,
    }),
  // The project id keeps each game's saves apart in a page's local storage.
  createSave: (project) => new SaveSystem(createSaveBackend(project.id)),
  createAudio: (context) => {
    const audio = new AudioSystem({
      scene: context.scene,
      assets: context.assets,
      mixer: context.audioMixer,
      createSound: pageSoundFactory(),
      log: (level, message) => context.log(level, message),
    });
    context.audioMixer.setRefreshCallback(() => audio.refreshVolumes());
    return audio;
  },
};
