// The runtime's physics world for one scene: the world adapter over the project's layer settings
// and assets, with contacts forwarded to the script host.
import { PhysicsWorld } from '../../physics/PhysicsWorld';
import type { PhysicsContactCallbacks, RuntimePhysics, SceneSystemContext } from '../runtimeSystems';

export function createScenePhysics(callbacks: PhysicsContactCallbacks, context: SceneSystemContext): RuntimePhysics {
  return new PhysicsWorld(callbacks, context.project.settings, context.assets);
}
