import { createScenePhysics } from './physics/physicsSystem';
import { inertSystemFactories, type RuntimeSystemFactories } from './runtimeSystems';

// The systems a game is played with unless its host asks for others: every system that has a
// real implementation, the inert defaults for the rest.
export const gameSystemFactories: RuntimeSystemFactories = {
  ...inertSystemFactories,
  createPhysics: createScenePhysics,
};
