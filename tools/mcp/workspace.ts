// The workspace file: the one document the server works on. Every call reads it fresh (the editor
// or another client may have replaced it since), and every edit writes a whole, normalised document
// back through a temporary file and a rename, so a reader never sees half of one. An edit that
// fails writes nothing: the file stays exactly as it was.
import { readFile, rename, unlink, writeFile } from 'node:fs/promises';
import { isProjectData, normalizeOwnedProjectData, ProjectStorage } from '../../src/engine/project';
import type { ProjectData } from '../../src/shared/types';

export async function readWorkspaceProject(path: string): Promise<ProjectData> {
  let text: string;
  try {
    text = await readFile(path, 'utf8');
  } catch (error) {
    throw new Error(`The workspace file could not be read: ${messageOf(error)}`);
  }
  try {
    return ProjectStorage.parse(text);
  } catch (error) {
    throw new Error(`The workspace file does not hold a valid project: ${messageOf(error)}`);
  }
}

/**
 * Two-space JSON with one final line feed. Keys keep the document's own order: sorting them would
 * triple the cost of every write of a large project, and readers (the host's watcher, the editor's
 * loader) compare documents, not key order.
 */
export function projectFileText(project: ProjectData): string {
  return `${JSON.stringify(project, null, 2)}\n`;
}

export async function writeWorkspaceProject(path: string, project: ProjectData): Promise<void> {
  const temporary = `${path}.${process.pid}.tmp`;
  try {
    await writeFile(temporary, projectFileText(project), 'utf8');
    await rename(temporary, path);
  } catch (error) {
    await unlink(temporary).catch(() => {});
    throw new Error(`The workspace file could not be written: ${messageOf(error)}`);
  }
}

/**
 * Reads the project, lets `edit` change it (the freshly parsed copy belongs to this call), checks
 * the result with the loader's own normalisation and writes it. Whatever `edit` throws, or a
 * result the loader rejects, leaves the file untouched.
 */
export async function editWorkspaceProject<T>(path: string, edit: (project: ProjectData) => T | Promise<T>): Promise<T> {
  const project = await readWorkspaceProject(path);
  const answer = await edit(project);
  try {
    // The project is this call's own copy, so it is checked and completed in place.
    if (!isProjectData(project)) throw new Error('This file is not a valid Velto project');
    normalizeOwnedProjectData(project);
  } catch (error) {
    throw new Error(`The change would leave an invalid project: ${messageOf(error)}`);
  }
  await writeWorkspaceProject(path, project);
  return answer;
}

export function messageOf(error: unknown): string {
  if (error instanceof Error && error.message) return error.message;
  return String(error);
}
