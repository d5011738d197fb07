// @vitest-environment jsdom
// The hierarchy and scene tabs on the real editor store, driven as a user would.
import { cleanup, fireEvent, render, screen, within } from '@testing-library/react';
import { afterEach, describe, expect, it } from 'vitest';
import { driveStore, entityNamed, sampleProject } from '../store/testing/storeDriver';
import { ENTITY_MEDIA_TYPE, HierarchyPanel } from './HierarchyPanel';
import { SceneTabs } from './SceneTabs';

afterEach(cleanup);

function dataTransfer() {
  const data = new Map<string, string>();
  return {
    get types() {
      return [...data.keys()];
    },
    setData: (type: string, value: string) => data.set(type, value),
    getData: (type: string) => data.get(type) ?? '',
    effectAllowed: 'all',
    dropEffect: 'none',
  };
}

describe('hierarchy panel', () => {
  it('renames in place on double-click; a blank name keeps the old one, Escape cancels', () => {
    const { store } = driveStore({ project: sampleProject() });
    render(<HierarchyPanel store={store} />);
    fireEvent.doubleClick(screen.getByText('Other'));
    const field = screen.getByLabelText('Entity name');
    fireEvent.change(field, { target: { value: '   ' } });
    fireEvent.keyDown(field, { key: 'Enter' });
    expect(entityNamed(store.getState().activeScene(), 'Other')).toBeTruthy();
    fireEvent.doubleClick(screen.getByText('Other'));
    fireEvent.change(screen.getByLabelText('Entity name'), { target: { value: '  Crate ' } });
    fireEvent.keyDown(screen.getByLabelText('Entity name'), { key: 'Enter' });
    expect(screen.getByText('Crate')).toBeTruthy();
    fireEvent.doubleClick(screen.getByText('Crate'));
    fireEvent.change(screen.getByLabelText('Entity name'), { target: { value: 'Nope' } });
    fireEvent.keyDown(screen.getByLabelText('Entity name'), { key: 'Escape' });
    expect(screen.getByText('Crate')).toBeTruthy();
  });

  it('Ctrl-click selects a whole subtree and a second one removes it', () => {
    const { store } = driveStore({ project: sampleProject() });
    render(<HierarchyPanel store={store} />);
    const scene = store.getState().activeScene();
    fireEvent.click(screen.getByText('Parent'), { ctrlKey: true });
    expect(store.getState().selectedIds).toEqual([entityNamed(scene, 'Parent').id, entityNamed(scene, 'Child').id]);
    fireEvent.click(screen.getByText('Parent'), { ctrlKey: true });
    expect(store.getState().selectedIds).toEqual([]);
  });

  it('dropping a parent onto its own child leaves the tree alone and reports why', () => {
    const { store } = driveStore({ project: sampleProject() });
    render(<HierarchyPanel store={store} />);
    const transfer = dataTransfer();
    fireEvent.dragStart(screen.getByText('Parent').closest('[role="treeitem"]')!, { dataTransfer: transfer });
    expect(transfer.getData(ENTITY_MEDIA_TYPE)).toBe(entityNamed(store.getState().activeScene(), 'Parent').id);
    const before = store.getState().project;
    fireEvent.drop(screen.getByText('Child').closest('[role="treeitem"]')!, { dataTransfer: transfer });
    expect(store.getState().project).toBe(before);
    expect(store.getState().consoleEntries.at(-1)?.message).toBe('An entity cannot be parented to itself or its descendants');
    fireEvent.drop(screen.getByText('Parent').closest('[role="treeitem"]')!.parentElement!, { dataTransfer: transfer });
    fireEvent.drop(screen.getByText('Other').closest('[role="treeitem"]')!, { dataTransfer: transfer });
    expect(entityNamed(store.getState().activeScene(), 'Parent').parentId).toBe(entityNamed(store.getState().activeScene(), 'Other').id);
  });

  it('arrow keys walk the visible rows and fold a row', () => {
    const { store } = driveStore({ project: sampleProject() });
    render(<HierarchyPanel store={store} />);
    const scene = store.getState().activeScene();
    const row = (name: string) => screen.getByText(name).closest('[role="treeitem"]')!;
    fireEvent.click(screen.getByText('Parent'));
    fireEvent.keyDown(row('Parent'), { key: 'ArrowDown' });
    expect(store.getState().selectedIds).toEqual([entityNamed(scene, 'Child').id]);
    fireEvent.keyDown(row('Child'), { key: 'ArrowUp' });
    fireEvent.keyDown(row('Parent'), { key: 'ArrowLeft' });
    expect(screen.queryByText('Child')).toBeNull();
    fireEvent.keyDown(row('Parent'), { key: 'ArrowDown' });
    expect(store.getState().selectedIds).toEqual([entityNamed(scene, 'Other').id]);
  });

  it('a search for a child shows it with its ancestors; nothing found says so', () => {
    const { store } = driveStore({ project: sampleProject() });
    render(<HierarchyPanel store={store} />);
    fireEvent.change(screen.getByLabelText('Search objects'), { target: { value: 'chi' } });
    expect(screen.getAllByRole('treeitem').map((row) => row.textContent)).toEqual(['Parent', 'Child']);
    fireEvent.change(screen.getByLabelText('Search objects'), { target: { value: 'zzz' } });
    expect(screen.getByText('No matching objects')).toBeTruthy();
  });

  it('the context menu makes an empty child and offers Move to Scene Root only for a child', () => {
    const { store } = driveStore({ project: sampleProject() });
    render(<HierarchyPanel store={store} />);
    fireEvent.contextMenu(screen.getByText('Other'));
    expect(screen.queryByRole('menuitem', { name: 'Move to Scene Root' })).toBeNull();
    fireEvent.click(screen.getByRole('menuitem', { name: 'Create Empty Child' }));
    const other = entityNamed(store.getState().activeScene(), 'Other');
    expect(other.children).toHaveLength(1);
    fireEvent.keyDown(screen.getByLabelText('Entity name'), { key: 'Escape' });
    fireEvent.contextMenu(screen.getByText('Child'));
    fireEvent.click(screen.getByRole('menuitem', { name: 'Move to Scene Root' }));
    expect(entityNamed(store.getState().activeScene(), 'Child').parentId).toBeNull();
  });
});

describe('scene tabs', () => {
  it('Delete Scene is disabled with one scene; dragging the third tab onto the first makes it first', () => {
    const { store } = driveStore({ project: sampleProject() });
    render(<SceneTabs store={store} />);
    fireEvent.click(screen.getByRole('button', { name: /Open options for/ }));
    const menu = screen.getByRole('menu', { name: 'Scene options' });
    expect((within(menu).getByRole('menuitem', { name: 'Delete Scene' }) as HTMLButtonElement).disabled).toBe(true);
    fireEvent.click(within(menu).getByRole('menuitem', { name: 'New Scene' }));
    fireEvent.click(screen.getByRole('button', { name: 'Create scene' }));
    const names = () => store.getState().project.scenes.map((scene) => scene.name);
    const third = names()[2];
    const tabs = () => screen.getAllByRole('tab').map((tab) => tab.parentElement!);
    const transfer = dataTransfer();
    fireEvent.dragStart(tabs()[2], { dataTransfer: transfer });
    fireEvent.dragOver(tabs()[0], { dataTransfer: transfer });
    fireEvent.drop(tabs()[0], { dataTransfer: transfer });
    expect(names()[0]).toBe(third);
  });
});
