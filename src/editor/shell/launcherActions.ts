// The launcher's own routes besides its recent list: "Open Project" and the
// native menu's "open-local", with their failures shown under the list.
import { errorMessage } from '../../shared/utils/errors';
import { ProjectStorage } from '../../engine/project/ProjectStorage';
import {
  adoptProject,
  NO_LOCAL_PROJECT,
  openPickedFile,
  openProjectFileWithDialog,
  pickProjectFile,
  PROJECT_FILE_FAILED,
} from './projectRoutes';
import { useShellStore } from './shellStore';

const shell = () => useShellStore.getState();

export async function openProjectFromLauncher(): Promise<void> {
  shell().setLauncherError(null);
  // Older web views send no "cancel" for a dismissed file picker: the launcher stays usable while it is open.
  const file = window.veltoDesktop ? null : await pickProjectFile();
  if (!window.veltoDesktop && !file) return;
  shell().setLauncherBusy(true);
  try {
    if (file) await openPickedFile(file);
    else await openProjectFileWithDialog();
  } catch (reason) {
    shell().setLauncherError(errorMessage(reason, PROJECT_FILE_FAILED));
  } finally {
    shell().setLauncherBusy(false);
  }
}

/** The native menu's "open-local" on the launcher. */
export function openLocalFromLauncher(storage: Pick<ProjectStorage, 'load'> = new ProjectStorage()): void {
  const project = storage.load();
  if (!project) {
    shell().setLauncherError(NO_LOCAL_PROJECT);
    return;
  }
  shell().setLauncherError(null);
  adoptProject(project, 'local storage');
}
