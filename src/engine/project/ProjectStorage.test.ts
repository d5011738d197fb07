import { describe, expect, it } from 'vitest';
import { createMemoryStorage, LOCAL_WORKSPACE_KEY, ProjectStorage } from './ProjectStorage';
import { createStarterProject } from './templates';

function storageHolding(text: string | null) {
  const storage = createMemoryStorage();
  if (text !== null) storage.setItem(LOCAL_WORKSPACE_KEY, text);
  return new ProjectStorage(storage);
}

function jsonMessage(text: string): string {
  try {
    JSON.parse(text);
    return '';
  } catch (error) {
    return (error as Error).message;
  }
}

describe('ProjectStorage', () => {
  it('saves under the workspace key and loads the normalised document back', () => {
    const storage = createMemoryStorage();
    const workspace = new ProjectStorage(storage);
    const project = createStarterProject();
    workspace.save(project);
    expect(JSON.parse(storage.getItem(LOCAL_WORKSPACE_KEY) ?? 'null')).toEqual(project);
    const loaded = workspace.load();
    expect(loaded?.id).toBe(project.id);
    expect(loaded?.animations[0].fps).toBe(12);
    expect(workspace.lastLoadError).toBeNull();
  });

  it('load returns null without an error when nothing is stored', () => {
    const workspace = storageHolding(null);
    expect(workspace.load()).toBeNull();
    expect(workspace.lastLoadError).toBeNull();
  });

  it.each<[string, string, string]>([
    ['text that is not JSON', '{"schemaVersion":', jsonMessage('{"schemaVersion":')],
    ['a failed shape test', '{"schemaVersion": 2}', 'The local workspace is not a valid Velto project'],
    [
      'a normalisation error',
      JSON.stringify({ ...createStarterProject(), name: ' ' }),
      'Project name cannot be empty',
    ],
  ])('load catches %s into lastLoadError', (_label, text, message) => {
    const workspace = storageHolding(text);
    expect(workspace.load()).toBeNull();
    expect(workspace.lastLoadError).toBe(message);
  });

  it('a later successful load clears lastLoadError', () => {
    const storage = createMemoryStorage();
    storage.setItem(LOCAL_WORKSPACE_KEY, 'nope');
    const workspace = new ProjectStorage(storage);
    workspace.load();
    expect(workspace.lastLoadError).not.toBeNull();
    workspace.save(createStarterProject());
    expect(workspace.load()).not.toBeNull();
    expect(workspace.lastLoadError).toBeNull();
  });

  it('a storage failure without a message is reported with the fallback text', () => {
    const workspace = new ProjectStorage({
      getItem: () => {
        throw new Error('');
      },
      setItem: () => undefined,
    });
    expect(workspace.load()).toBeNull();
    expect(workspace.lastLoadError).toBe('The local workspace could not be loaded');
  });

  it.each<[string, string, string]>([
    ['text that is not JSON', 'not json', jsonMessage('not json')],
    ['a failed shape test', '[]', 'This file is not a valid Velto project'],
    ['a shape with a wrong id type', JSON.stringify({ ...createStarterProject(), id: 5 }), 'This file is not a valid Velto project'],
  ])('parse throws for %s', (_label, text, message) => {
    expect(() => ProjectStorage.parse(text)).toThrow(message);
    expect(() => new ProjectStorage(createMemoryStorage()).parse(text)).toThrow(message);
  });

  it('save passes storage errors on to the caller', () => {
    const workspace = new ProjectStorage({
      getItem: () => null,
      setItem: () => {
        throw new Error('QuotaExceededError');
      },
    });
    expect(() => workspace.save(createStarterProject())).toThrow('QuotaExceededError');
  });
});
