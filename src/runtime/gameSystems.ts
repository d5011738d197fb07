import { AnimationSystem } from './animation/AnimationSystem';
import { createScenePhysics } from './physics/physicsSystem';
import { inertSystemFactories, type RuntimeSystemFactories } from './runtimeSystems';

// The systems a game is played with unless its host asks for others: every system that has a
// real implementation, the inert defaults for the rest.
export const gameSystemFactories: RuntimeSystemFactories = {
  ...inertSystemFactories,
  createPhysics: createScenePhysics,
  createAnimation: (context) =>
    new AnimationSystem(context.project, context.scene, {
      onAnimationEvent: (entityId, event) => context.onAnimationEvent(entityId, event),
      runCompletion: (ownerId, callback, animationName) => context.runAnimationCompletion(ownerId, callback, animationName),
    }),
};
