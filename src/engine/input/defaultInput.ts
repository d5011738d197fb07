// The default input map, the default touch layout, the starting binding of each kind and the
// migration of stored input maps, gathered where the input manager and scripts look for them. The
// records live with the project document and the migration with the loader; this module only
// re-exports them, so there is one definition of each.
export { DEFAULT_INPUT_CONFIGURATION, DEFAULT_TOUCH_CONTROLS } from '../../shared/types/project';
export { createInputBinding, type InputBindingOfKind } from '../project/inputBindings';
export { normalizeTouchControls, withDefaultDeviceBindings } from '../project/inputMigration';
