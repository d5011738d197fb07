// @vitest-environment jsdom
import { beforeEach, describe, expect, it } from 'vitest';
import { createMemoryStorage, ProjectStorage } from '../../engine/project/ProjectStorage';
import { createStarterProject } from '../../engine/project/templates';
import { useEditorStore } from '../store';
import { openLocalFromLauncher } from './launcherActions';
import { useShellStore } from './shellStore';

beforeEach(() => {
  useShellStore.setState({ editorShown: false, launcherError: null });
});

describe('the launcher’s "open-local" menu command', () => {
  it('says so when no local project was saved, and stays on the launcher', () => {
    openLocalFromLauncher(new ProjectStorage(createMemoryStorage()));
    expect(useShellStore.getState()).toMatchObject({ editorShown: false, launcherError: 'No local project has been saved yet' });
  });

  it('opens the saved workspace into the editor', () => {
    const storage = new ProjectStorage(createMemoryStorage());
    const project = { ...createStarterProject(), name: 'Saved Locally' };
    storage.save(project);
    openLocalFromLauncher(storage);
    expect(useShellStore.getState()).toMatchObject({ editorShown: true, launcherError: null });
    expect(useEditorStore.getState().project.name).toBe('Saved Locally');
    expect(useEditorStore.getState().consoleEntries.at(-1)).toMatchObject({ source: 'Desktop', message: 'Project opened from local storage' });
  });
});
