// Small project documents for the desktop tests.
import type { ProjectData } from '../../shared/types';

export function projectFixture(overrides: Partial<ProjectData> = {}): ProjectData {
  return {
    schemaVersion: 1,
    id: 'project_1',
    name: 'Space Race',
    activeSceneId: 'scene_1',
    settings: { width: 640, height: 360, backgroundColor: '#223344', gridSize: 32 },
    input: { actions: [] },
    scenes: [{ schemaVersion: 1, id: 'scene_1', name: 'Main', entities: [], rootEntityIds: [] }],
    assets: [],
    animations: [],
    animatorControllers: [],
    prefabs: [],
    ...overrides,
  };
}
