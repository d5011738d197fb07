// Keyboard and gamepad focus for UI buttons: the UI input actions move the focus between the
// scene's focusable buttons (explicit navigation links first, else the nearest button in that
// direction), submit clicks the focused one, cancel drops the focus. Runs every frame, also
// while the game is paused, so pause menus stay usable.
import type { EntityData, SceneData, UIButtonComponent } from '../../shared/types';
import { resolveUIRects, type UIRect } from '../../shared/utils/uiLayout';
import type { Vector2Like } from '../math/Vector2';
import type { InputReader, RuntimeInput } from '../runtimeSystems';
import type { SceneStructure } from '../scene/SceneStructure';

export type UIFocusEventType = 'click' | 'focus' | 'blur';
type Direction = 'up' | 'right' | 'down' | 'left';

const DIRECTION_ACTIONS: ReadonlyArray<[string, Direction]> = [
  ['UIUp', 'up'],
  ['UIRight', 'right'],
  ['UIDown', 'down'],
  ['UILeft', 'left'],
];
// How much sideways distance counts against a candidate in the spatial search.
const CROSS_AXIS_WEIGHT = 0.35;

export interface UIFocusNavigationOptions {
  scene: SceneData;
  // Lets a scene without a UI canvas skip the layout pass every frame.
  structure?: SceneStructure;
  input: Pick<InputReader, 'isJustPressed'> & Partial<Pick<RuntimeInput, 'consumeJustPressed'>>;
  viewport: Vector2Like;
  dispatch(entityId: string, type: UIFocusEventType): void;
  render(entityId: string | null, pressed: boolean): void;
}

interface FocusableButton {
  id: string;
  button: UIButtonComponent;
  rect: UIRect;
}

function enabledButton(entity: EntityData): UIButtonComponent | undefined {
  for (const component of entity.components) {
    if (component.type === 'UIButton' && component.enabled) return component;
  }
  return undefined;
}

/** Enabled, interactable, focusable buttons with a layout rectangle whose whole parent chain is enabled, in scene order. */
export function focusableButtons(scene: SceneData, viewport: Vector2Like): FocusableButton[] {
  const rects = resolveUIRects(scene, { x: viewport.x, y: viewport.y });
  if (rects.size === 0) return [];
  const byId = new Map(scene.entities.map((entity) => [entity.id, entity]));
  const chainEnabled = (entity: EntityData): boolean => {
    const seen = new Set<string>();
    for (let current: EntityData | undefined = entity; current; current = current.parentId ? byId.get(current.parentId) : undefined) {
      if (!current.enabled || seen.has(current.id)) return false;
      seen.add(current.id);
    }
    return true;
  };
  const list: FocusableButton[] = [];
  for (const entity of scene.entities) {
    const rect = rects.get(entity.id);
    const button = rect ? enabledButton(entity) : undefined;
    if (!rect || !button || !button.interactable || button.focusable === false || !chainEnabled(entity)) continue;
    list.push({ id: entity.id, button, rect });
  }
  return list;
}

/** The button focus moves to from `from` in a direction, or null when the focus stays. */
export function nextFocus(buttons: readonly FocusableButton[], from: FocusableButton, direction: Direction): FocusableButton | null {
  const linked = from.button.navigation?.[direction];
  if (linked) {
    const target = buttons.find((candidate) => candidate.id === linked);
    if (target) return target;
  }
  const centre = (rect: UIRect) => ({ x: rect.x + rect.width / 2, y: rect.y + rect.height / 2 });
  const origin = centre(from.rect);
  let best: FocusableButton | null = null;
  let bestScore = Infinity;
  for (const candidate of buttons) {
    if (candidate.id === from.id) continue;
    const point = centre(candidate.rect);
    const dx = point.x - origin.x;
    const dy = point.y - origin.y;
    const horizontal = direction === 'left' || direction === 'right';
    const primary = direction === 'left' ? -dx : direction === 'right' ? dx : direction === 'up' ? -dy : dy;
    if (primary <= 0) continue;
    const score = primary + CROSS_AXIS_WEIGHT * Math.abs(horizontal ? dy : dx);
    // Strictly lower: the earlier button keeps a tie.
    if (score < bestScore) {
      best = candidate;
      bestScore = score;
    }
  }
  return best;
}

const NO_BUTTONS: readonly FocusableButton[] = [];

export class UIFocusNavigation {
  readonly #options: UIFocusNavigationOptions;
  #focusedId: string | null = null;

  constructor(options: UIFocusNavigationOptions) {
    this.#options = options;
  }

  get focusedId(): string | null {
    return this.#focusedId;
  }

  update(): void {
    const { scene, input, viewport } = this.#options;
    const buttons = this.#mayHaveButtons() ? focusableButtons(scene, viewport) : NO_BUTTONS;
    // Without a button and without a focus no action can move, set or use the focus.
    if (buttons.length === 0 && this.#focusedId === null) {
      this.#options.render(null, false);
      return;
    }
    if (this.#focusedId !== null && !buttons.some((button) => button.id === this.#focusedId)) this.#setFocus(null);

    const direction = DIRECTION_ACTIONS.find(([action]) => input.isJustPressed(action))?.[1];
    if (direction) {
      const current = buttons.find((button) => button.id === this.#focusedId);
      if (!current) this.#setFocus(buttons[0]?.id ?? null);
      else {
        const next = nextFocus(buttons, current, direction);
        if (next) this.#setFocus(next.id);
      }
    }
    if (input.isJustPressed('UICancel')) this.#setFocus(null);

    const submit = input.isJustPressed('UISubmit');
    if (submit && this.#focusedId === null) this.#setFocus(buttons[0]?.id ?? null);
    if (submit && this.#focusedId !== null) {
      // The press clicked a button: gameplay actions on the same key (Space, gamepad button 0)
      // do not also see it in this frame.
      input.consumeJustPressed?.('UISubmit');
      this.#options.dispatch(this.#focusedId, 'click');
    }
    this.#options.render(this.#focusedId, submit && this.#focusedId !== null);
  }

  /** Focuses the button when it can take the focus right now (pointer enter or click, a dialogue's first choice). */
  focus(entityId: string): void {
    const { scene, viewport } = this.#options;
    if (focusableButtons(scene, viewport).some((button) => button.id === entityId)) this.#setFocus(entityId);
  }

  clear(): void {
    this.#focusedId = null;
    this.#options.render(null, false);
  }

  // Without an enabled canvas nothing is laid out, so there is no button to focus.
  #mayHaveButtons(): boolean {
    const structure = this.#options.structure;
    if (!structure) return true;
    const canvases = structure.entitiesWith('UICanvas');
    for (let i = 0; i < canvases.length; i += 1) {
      if (canvases[i].components.some((component) => component.type === 'UICanvas' && component.enabled)) return true;
    }
    return false;
  }

  #setFocus(entityId: string | null): void {
    if (entityId === this.#focusedId) return;
    const previous = this.#focusedId;
    this.#focusedId = entityId;
    if (previous !== null) this.#options.dispatch(previous, 'blur');
    if (entityId !== null) this.#options.dispatch(entityId, 'focus');
  }
}
