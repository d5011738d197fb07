// Every way a project reaches the editor ends the same way: the document is
// parsed and normalised, a file's untitled project takes the file's name, the
// store adopts it, and the editor is shown. Failures are thrown with the texts
// of each route; the caller shows them where the user acted (launcher or console).
import type { ProjectData } from '../../shared/types';
import { errorMessage } from '../../shared/utils/errors';
import { ProjectStorage } from '../../engine/project/ProjectStorage';
import { fixUntitledProjectName, PROJECT_FILE_ACCEPT, suggestedProjectFileName } from '../../desktop/recentProjects';
import type { OpenedProject } from '../../desktop/types';
import { useEditorStore } from '../store';
import { useShellStore } from './shellStore';

export const LOCAL_WORKSPACE_FAILED = 'The local workspace could not be loaded';
export const RECENT_NEEDS_DESKTOP = 'Recent project files require the desktop app';
export const RECENT_OPEN_FAILED = 'Recent project could not be opened';
export const PROJECT_FILE_FAILED = 'Project file could not be opened';
export const NO_LOCAL_PROJECT = 'No local project has been saved yet';

export class RouteError extends Error {}


const bridge = () => (typeof window === 'undefined' ? undefined : window.veltoDesktop);

/** Adopts a normalised document and shows the editor. */
export function adoptProject(project: ProjectData, path: string | null): void {
  const editor = useEditorStore.getState();
  editor.replaceProject(project);
  if (path !== null) editor.addConsole('info', `Project opened from ${path}`, 'Desktop');
  useShellStore.getState().showEditor();
}

/** A document that came from a file (host, picker): normalised, named after the file when untitled. */
export function adoptOpenedFile(opened: OpenedProject): void {
  const project = ProjectStorage.parse(JSON.stringify(opened.project));
  adoptProject(fixUntitledProjectName(project, opened.path), opened.path);
}

/** Project text read from a file the user chose; throws the parser's message. */
export function projectFromFileText(text: string, fileName: string): ProjectData {
  return fixUntitledProjectName(ProjectStorage.parse(text), fileName);
}

export function openLocalWorkspace(storage: Pick<ProjectStorage, 'load'> = new ProjectStorage()): void {
  const project = storage.load();
  if (!project) throw new RouteError(LOCAL_WORKSPACE_FAILED);
  adoptProject(project, 'local storage');
}

export async function openRecentFile(path: string): Promise<void> {
  const desktop = bridge();
  if (!desktop) throw new RouteError(RECENT_NEEDS_DESKTOP);
  adoptOpenedFile(await desktop.openRecentProject(path));
}

/** The desktop's open dialog; false when the user cancelled. */
export async function openProjectFileWithDialog(): Promise<boolean> {
  const desktop = bridge();
  if (!desktop) throw new RouteError(RECENT_NEEDS_DESKTOP);
  const opened = await desktop.openProjectFile();
  if (!opened) return false;
  adoptOpenedFile(opened);
  return true;
}

/** Lets the user pick a project file in the browser; resolves with null when nothing was chosen. */
export function pickProjectFile(): Promise<File | null> {
  return new Promise((resolve) => {
    const input = document.createElement('input');
    input.type = 'file';
    input.accept = PROJECT_FILE_ACCEPT;
    input.addEventListener('change', () => resolve(input.files?.[0] ?? null), { once: true });
    input.addEventListener('cancel', () => resolve(null), { once: true });
    input.click();
  });
}

export async function openPickedFile(file: File): Promise<void> {
  adoptProject(projectFromFileText(await file.text(), file.name), null);
}

/** Downloads the document as a project file named after the project. */
export function exportProject(project: ProjectData): void {
  const blob = new Blob([JSON.stringify(project, null, 2)], { type: 'application/x-velto-project' });
  const url = URL.createObjectURL(blob);
  const link = document.createElement('a');
  link.href = url;
  link.download = suggestedProjectFileName(project.name ?? '');
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(url), 1000);
  useEditorStore.getState().addConsole('info', 'Project file exported');
}

export async function importProject(): Promise<void> {
  const file = await pickProjectFile();
  if (!file) return;
  try {
    const project = projectFromFileText(await file.text(), file.name);
    useEditorStore.getState().replaceProject(project);
    useShellStore.getState().showEditor();
  } catch (reason) {
    useEditorStore.getState().addConsole('error', errorMessage(reason, 'Project import failed'));
  }
}
