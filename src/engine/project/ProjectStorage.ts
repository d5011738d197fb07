// The only way a document enters the editor: `parse` of text (files, the host, the assistant) and
// `load` of the local workspace. Both apply the shape test and the load normalisation.
import type { ProjectData } from '../../shared/types';
import { errorMessage } from '../../shared/utils/errors';
import { isProjectData } from './isProjectData';
import { normalizeOwnedProjectData } from './normalizeProjectData';

export const LOCAL_WORKSPACE_KEY = 'velto.phase-one.project';

/** The part of a key-value store (the web view's local storage) that the workspace needs. */
export interface KeyValueStorage {
  getItem(key: string): string | null;
  setItem(key: string, value: string): void;
}

/** Used where no local storage exists (Node tools): keeps the workspace for the life of the process. */
export function createMemoryStorage(): KeyValueStorage {
  const values = new Map<string, string>();
  return {
    getItem: (key) => values.get(key) ?? null,
    setItem: (key, value) => {
      values.set(key, value);
    },
  };
}

function defaultStorage(): KeyValueStorage {
  try {
    const candidate = (globalThis as { localStorage?: KeyValueStorage }).localStorage;
    if (candidate) return candidate;
  } catch {
    // Reading localStorage throws where the page may not use storage (sandboxed frames, blocked cookies).
  }
  return createMemoryStorage();
}

function parseChecked(text: string, shapeMessage: string): ProjectData {
  const value: unknown = JSON.parse(text);
  if (!isProjectData(value)) throw new Error(shapeMessage);
  // Freshly parsed, so nobody else holds it: normalised in place without another copy.
  return normalizeOwnedProjectData(value);
}

export class ProjectStorage {
  lastLoadError: string | null = null;

  constructor(private readonly storage: KeyValueStorage = defaultStorage()) {}

  /** Writes the document as the local workspace; storage errors (a full quota) reach the caller. */
  save(project: ProjectData): void {
    this.storage.setItem(LOCAL_WORKSPACE_KEY, JSON.stringify(project));
  }

  /** The normalised local workspace, or null when there is none or it cannot be loaded (see `lastLoadError`). */
  load(): ProjectData | null {
    this.lastLoadError = null;
    try {
      const text = this.storage.getItem(LOCAL_WORKSPACE_KEY);
      if (text === null) return null;
      return parseChecked(text, 'The local workspace is not a valid Velto project');
    } catch (error) {
      this.lastLoadError = errorMessage(error, 'The local workspace could not be loaded');
      return null;
    }
  }

  /** Parses and normalises project text; failures are thrown with their fixed messages. */
  parse(text: string): ProjectData {
    return ProjectStorage.parse(text);
  }

  static parse(text: string): ProjectData {
    return parseChecked(text, 'This file is not a valid Velto project');
  }
}
