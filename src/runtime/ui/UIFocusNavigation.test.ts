import { describe, expect, it } from 'vitest';
import { createAnchor, createUIButton, createUICanvas, vec } from '../../engine/components/factories';
import type { EntityData, SceneData } from '../../shared/types';
import { attach, entity, scene } from '../testing/runtimeFixtures';
import { SceneStructure } from '../scene/SceneStructure';
import { UIFocusNavigation } from './UIFocusNavigation';

/** Buttons of 100 x 40 at the given top-left corners, all under one canvas. */
function buttonsAt(places: Record<string, [number, number]>) {
  const canvas = entity('Canvas', [createUICanvas()]);
  const buttons: Record<string, EntityData> = {};
  for (const [name, [x, y]] of Object.entries(places)) {
    const anchor = { ...createAnchor('top-left', vec(100, 40)), offset: vec(x, y) };
    buttons[name] = entity(name, [anchor, createUIButton()]);
    attach(canvas, buttons[name]);
  }
  return { canvas, buttons, scene: scene('Menu', [canvas, ...Object.values(buttons)]) };
}

/** A navigation fed with the actions "pressed" in each frame; it records events and what it tells the renderer. */
function navigate(ui: SceneData, structure?: SceneStructure) {
  let pressed = new Set<string>();
  const events: string[] = [];
  const shown: Array<[string | null, boolean]> = [];
  const names = new Map(ui.entities.map((candidate) => [candidate.id, candidate.name]));
  const navigation = new UIFocusNavigation({
    scene: ui,
    structure,
    input: { isJustPressed: (action) => pressed.has(action) },
    viewport: vec(1280, 720),
    dispatch: (id, type) => events.push(`${type} ${names.get(id)}`),
    render: (id, isPressed) => shown.push([id ? (names.get(id) ?? id) : null, isPressed]),
  });
  const frame = (...actions: string[]) => {
    pressed = new Set(actions);
    navigation.update();
    return navigation.focusedId ? names.get(navigation.focusedId) : null;
  };
  return { navigation, frame, events, shown };
}

describe('UI focus navigation', () => {
  it('finds buttons under a canvas that is enabled, or added, while it runs', () => {
    const { canvas, scene: ui } = buttonsAt({ Only: [100, 100] });
    canvas.components[1].enabled = false;
    const structure = new SceneStructure(ui);
    const { frame } = navigate(ui, structure);
    expect(frame('UIDown')).toBeNull();
    canvas.components[1].enabled = true;
    expect(frame('UIDown')).toBe('Only');
    frame('UICancel');
    canvas.components.splice(1, 1);
    expect(frame('UIDown')).toBeNull();
    canvas.components.push(createUICanvas());
    structure.refresh();
    expect(frame('UIDown')).toBe('Only');
  });

  // Left and Right side by side, Below under Left.
  const layout = { Left: [100, 100], Right: [300, 100], Below: [100, 200] } as Record<string, [number, number]>;

  it('moves between side-by-side and stacked buttons by the nearest centre in the direction', () => {
    const { frame } = navigate(buttonsAt(layout).scene);
    expect(frame('UIRight')).toBe('Left'); // nothing focused: the first button
    expect(frame('UIRight')).toBe('Right');
    expect(frame('UILeft')).toBe('Left');
    expect(frame('UIDown')).toBe('Below');
    expect(frame('UIDown')).toBe('Below'); // nothing further down: the focus stays
    expect(frame('UIUp')).toBe('Left');
  });

  it('follows an explicit navigation link over the spatial choice, and falls back when the link is unknown', () => {
    const { buttons, scene: ui } = buttonsAt(layout);
    const button = buttons.Left.components[2] as ReturnType<typeof createUIButton>;
    button.navigation.right = buttons.Below.id;
    const { frame } = navigate(ui);
    frame('UIDown');
    expect(frame('UIRight')).toBe('Below');
    button.navigation.right = 'entity_missing';
    frame('UIUp');
    expect(frame('UIRight')).toBe('Right');
  });

  it('focuses and clicks the first button in the same frame when submit comes with nothing focused', () => {
    const { frame, events, shown } = navigate(buttonsAt(layout).scene);
    expect(frame('UISubmit')).toBe('Left');
    expect(events).toEqual(['focus Left', 'click Left']);
    expect(shown.at(-1)).toEqual(['Left', true]);
    frame();
    expect(shown.at(-1)).toEqual(['Left', false]);
  });

  it('sends blur and focus as the focus moves, and cancel drops it', () => {
    const { frame, events, shown } = navigate(buttonsAt(layout).scene);
    frame('UIDown');
    frame('UIRight');
    expect(frame('UICancel')).toBeNull();
    expect(events).toEqual(['focus Left', 'blur Left', 'focus Right', 'blur Right']);
    expect(shown.at(-1)).toEqual([null, false]);
  });

  it('never focuses a button on a disabled parent, a disabled, non-interactable or non-focusable one', () => {
    const { canvas, buttons, scene: ui } = buttonsAt({ A: [0, 0], B: [200, 0], C: [400, 0], D: [600, 0], E: [800, 0] });
    const group = entity('Hidden group', [], { enabled: false });
    attach(canvas, group);
    ui.entities.push(group);
    canvas.children = canvas.children.filter((id) => id !== buttons.A.id);
    buttons.A.parentId = group.id;
    group.children.push(buttons.A.id);
    group.components.push({ ...createAnchor('stretch', vec(0, 0)) });
    (buttons.B.components[2] as ReturnType<typeof createUIButton>).interactable = false;
    (buttons.C.components[2] as ReturnType<typeof createUIButton>).focusable = false;
    buttons.D.components[2].enabled = false;
    const { frame, navigation } = navigate(ui);
    expect(frame('UIRight')).toBe('E');
    navigation.focus(buttons.A.id);
    expect(navigation.focusedId).toBe(buttons.E.id);
  });

  it('drops the focus when the focused button stops being focusable', () => {
    const { buttons, scene: ui } = buttonsAt(layout);
    const { frame, events } = navigate(ui);
    frame('UIDown');
    buttons.Left.enabled = false;
    expect(frame()).toBeNull();
    expect(events).toEqual(['focus Left', 'blur Left']);
  });
});
