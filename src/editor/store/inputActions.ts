// The project's input map: actions, their bindings and the touch-controls layout.
import type { InputActionDefinition, InputConfiguration, ProjectData } from '../../shared/types';
import { DEFAULT_TOUCH_CONTROLS } from '../../shared/types';
import { createInputBinding } from '../../engine/input/defaultInput';
import { cloneValue } from '../../shared/utils';
import { removedTouchButtonWarning } from './danglingReferences';
import type { InputActions } from './editorStoreTypes';
import type { StoreContext } from './storeContext';

const ACTION_NAME = /^[A-Za-z_][A-Za-z0-9_]*$/;

/** Why a new action name cannot be used, or null when it can. */
export function inputActionNameError(name: string, actions: readonly InputActionDefinition[]): string | null {
  const trimmed = name.trim();
  if (trimmed === '') return 'Enter an action name.';
  if (!ACTION_NAME.test(trimmed)) return 'Use letters, numbers, and underscores; start with a letter or underscore.';
  const lower = trimmed.toLowerCase();
  if (actions.some((action) => action.name.toLowerCase() === lower)) return `Action \u201c${trimmed}\u201d already exists.`;
  return null;
}

function withInput(project: ProjectData, input: InputConfiguration): ProjectData {
  return { ...project, input };
}

export function createInputActions(ctx: StoreContext): InputActions {
  /** Changes one action's bindings; an unknown action changes nothing. */
  const editBindings = (
    actionName: string,
    key: string,
    change: (bindings: InputActionDefinition['bindings']) => InputActionDefinition['bindings'],
  ) => {
    const { project } = ctx.get();
    const index = project.input.actions.findIndex((action) => action.name === actionName);
    if (index < 0) return;
    const actions = [...project.input.actions];
    actions[index] = { ...actions[index], bindings: change(actions[index].bindings) };
    ctx.commit(withInput(project, { ...project.input, actions }), key);
  };

  return {
    createInputAction(name) {
      const { project } = ctx.get();
      if (inputActionNameError(name, project.input.actions) !== null) return;
      const trimmed = name.trim();
      const action: InputActionDefinition = { name: trimmed, bindings: [{ kind: 'key', code: '' }] };
      ctx.commit(withInput(project, { ...project.input, actions: [...project.input.actions, action] }), `input:create:${trimmed}`);
    },

    removeInputAction(name) {
      const { project } = ctx.get();
      const actions = project.input.actions.filter((action) => action.name !== name);
      if (actions.length === project.input.actions.length) return;
      ctx.commit(withInput(project, { ...project.input, actions }), `input:remove:${name}`);
    },

    addInputBinding(action, kind) {
      editBindings(action, `input:add-binding:${action}`, (bindings) => [...bindings, createInputBinding(kind)]);
    },

    removeInputBinding(action, index) {
      editBindings(action, `input:remove-binding:${action}:${index}`, (bindings) =>
        bindings.filter((_, position) => position !== index),
      );
    },

    updateInputBinding(action, index, binding) {
      editBindings(action, `input:${action}:${index}`, (bindings) => {
        if (index < 0 || index >= bindings.length) return bindings;
        const copy = [...bindings];
        copy[index] = cloneValue(binding);
        return copy;
      });
    },

    updateTouchControls(update) {
      const { project } = ctx.get();
      const stored = project.input.touchControls ?? cloneValue(DEFAULT_TOUCH_CONTROLS);
      const touchControls = { ...stored, ...cloneValue(update) };
      const next = withInput(project, { ...project.input, touchControls });
      ctx.commit(next, 'input:touch-controls');
      const warning = removedTouchButtonWarning(project, next);
      if (warning) ctx.log('warning', warning, 'Input');
    },
  };
}
