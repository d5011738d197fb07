// The input manager of a running game, built once from the project's input map (the default map
// when the project has none) with the default device bindings applied as at load.
import { InputManager, type InputManagerOptions } from '../../engine/input/InputManager';
import { withDefaultDeviceBindings } from '../../engine/project/inputMigration';
import { DEFAULT_INPUT_CONFIGURATION, type ProjectData } from '../../shared/types';
import { cloneValue } from '../../shared/utils/clone';
import type { RuntimeInput } from '../runtimeSystems';

export function createGameInput(project: ProjectData, options?: InputManagerOptions): RuntimeInput {
  const stored = project.input && Array.isArray(project.input.actions) ? project.input : cloneValue(DEFAULT_INPUT_CONFIGURATION);
  return new InputManager(withDefaultDeviceBindings(stored), options);
}
