// @vitest-environment jsdom
// The inspector on the real editor store, edited as a user would.
import { cleanup, fireEvent, render, screen, within } from '@testing-library/react';
import { afterEach, describe, expect, it } from 'vitest';
import type { AssetData, EntityData, ProjectData } from '../../shared/types';
import { createAnchor, createScript, createSpriteRenderer, createTextRenderer, createTransform } from '../../engine/components';
import { createEmptyProject } from '../../engine/project/templates';
import { ProjectStorage } from '../../engine/project/ProjectStorage';
import { Scene } from '../../engine/core/Scene';
import { driveStore, entityNamed } from '../store/testing/storeDriver';
import { InspectorPanel } from './InspectorPanel';

afterEach(cleanup);

const script = (id: string, speed: number): AssetData => ({
  id,
  name: `${id}.ts`,
  type: 'script',
  mimeType: 'text/typescript',
  src: '',
  size: 0,
  scriptProperties: [{ name: 'speed', label: 'Speed', type: 'number', defaultValue: speed }],
});

function project(): ProjectData {
  const base = createEmptyProject();
  const scene = new Scene(base.scenes[0]);
  scene.createEntity('Label', null, [createTransform(), { ...createSpriteRenderer(), sortingLayer: 3 }, { ...createTextRenderer(), sortingLayer: 100 }]);
  scene.createEntity('Widget', null, [createTransform(), createAnchor()]);
  scene.createEntity('Runner', null, [createTransform(), { ...createScript('walk'), properties: { speed: 9 } }]);
  base.scenes = [scene.serialize()];
  base.assets = [script('walk', 2), script('fly', 7)];
  base.settings = { ...base.settings, layers: ['Default', 'Player', 'Enemy'], collisionMatrix: { Player: { Default: false } } };
  return ProjectStorage.parse(JSON.stringify(base));
}

function open(name: string) {
  const driver = driveStore({ project: project() });
  const entity = (): EntityData => entityNamed(driver.store.getState().activeScene(), name);
  driver.store.getState().selectEntity(entity().id);
  render(<InspectorPanel store={driver.store} />);
  return { ...driver, entity };
}

function type(field: HTMLElement, value: string) {
  fireEvent.change(field, { target: { value } });
  fireEvent.keyDown(field, { key: 'Enter' });
}

describe('inspector', () => {
  it('shows the largest sorting layer as the Order and writes a new one to every sorted component', () => {
    const { entity } = open('Label');
    const order = screen.getByLabelText('Order') as HTMLInputElement;
    expect(order.value).toBe('100');
    type(order, '5');
    expect(entity().components.filter((c) => 'sortingLayer' in c).map((c) => (c as { sortingLayer: number }).sortingLayer)).toEqual([5, 5]);
  });

  it('a typed number is one undo step and a half-typed one never reaches the document', () => {
    const { store, entity, clock } = open('Label');
    const x = within(screen.getByRole('region', { name: 'Transform' })).getByLabelText('Position X');
    fireEvent.change(x, { target: { value: '1' } });
    clock.advance(100);
    fireEvent.change(x, { target: { value: '12' } });
    fireEvent.change(x, { target: { value: '12-' } });
    fireEvent.blur(x);
    expect(entity().components[0]).toMatchObject({ position: { x: 0 } });
    type(x, '125');
    expect(entity().components[0]).toMatchObject({ position: { x: 125 } });
    store.getState().undo();
    expect(entity().components[0]).toMatchObject({ position: { x: 0 } });
    expect(store.getState().canUndo).toBe(false);
  });

  it('adding Button to an entity that has an Anchor adds only the button', () => {
    const { entity } = open('Widget');
    fireEvent.change(screen.getByLabelText('Search all components'), { target: { value: 'button' } });
    fireEvent.click(screen.getByRole('button', { name: 'Button' }));
    expect(entity().components.map((c) => c.type)).toEqual(['Transform', 'Anchor', 'UIButton']);
    expect(screen.getByRole('region', { name: 'UI Button' })).toBeTruthy();
  });

  it('choosing another script resets its values to that script\'s defaults; switching back does not restore them', () => {
    const { entity } = open('Runner');
    expect((screen.getByLabelText('Speed') as HTMLInputElement).value).toBe('9');
    const choice = screen.getByLabelText('Script') as HTMLSelectElement;
    fireEvent.change(choice, { target: { value: 'fly' } });
    expect((entity().components[1] as { properties: object }).properties).toEqual({ speed: 7 });
    fireEvent.change(screen.getByLabelText('Script'), { target: { value: 'walk' } });
    expect((entity().components[1] as { properties: object }).properties).toEqual({ speed: 2 });
  });

  it('removing a card removes its component; the Transform card has no remove button', () => {
    const { entity } = open('Label');
    expect(screen.queryByRole('button', { name: 'Remove Transform' })).toBeNull();
    fireEvent.click(screen.getByRole('button', { name: 'Remove Text Renderer' }));
    expect(entity().components.map((c) => c.type)).toEqual(['Transform', 'SpriteRenderer']);
  });

  it('with nothing selected shows the settings; a missing matrix pair shows checked and toggling stores both directions', () => {
    const { store } = driveStore({ project: project() });
    render(<InspectorPanel store={store} />);
    expect(screen.getByText('Nothing selected')).toBeTruthy();
    const box = (title: string) => screen.getByTitle(title).querySelector('input') as HTMLInputElement;
    expect(box('Player ↔ Enemy').checked).toBe(true);
    expect(box('Player ↔ Default').checked).toBe(false);
    fireEvent.click(box('Player ↔ Enemy'));
    expect(store.getState().project.settings.collisionMatrix).toMatchObject({ Player: { Enemy: false }, Enemy: { Player: false } });
  });

  it('several selected entities show the count instead of cards', () => {
    const { store } = driveStore({ project: project() });
    const ids = store.getState().activeScene().entities.map((entity) => entity.id);
    store.getState().selectEntities(ids);
    render(<InspectorPanel store={store} />);
    expect(screen.getByText(`${ids.length} objects selected`)).toBeTruthy();
    expect(screen.getByText('Multi-edit is planned for the polish phase.')).toBeTruthy();
  });
});
