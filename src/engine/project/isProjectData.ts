import type { ProjectData } from '../../shared/types';
import { isRecord } from '../../shared/utils';

/** The shape test every document passes before normalisation; the normalisation supplies or rejects the rest. */
export function isProjectData(value: unknown): value is ProjectData {
  return (
    isRecord(value) &&
    value.schemaVersion === 1 &&
    typeof value.id === 'string' &&
    typeof value.name === 'string' &&
    typeof value.activeSceneId === 'string' &&
    Array.isArray(value.scenes) &&
    Array.isArray(value.assets)
  );
}
