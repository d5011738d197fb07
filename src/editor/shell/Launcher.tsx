// The project launcher shown until a project is open: new, open, and the
// recent list with thumbnails.
import { useMemo } from 'react';
import { FolderOpen, Plus } from 'lucide-react';
import { ProjectStorage } from '../../engine/project/ProjectStorage';
import { Button } from '../ui';
import { StartScreen } from '../startScreen/StartScreen';
import { openProjectFromLauncher } from './launcherActions';
import { adoptOpenedFile, adoptProject } from './projectRoutes';
import { useShellStore } from './shellStore';

export function Launcher() {
  const storage = useMemo(() => new ProjectStorage(), []);
  const error = useShellStore((state) => state.launcherError);
  const busy = useShellStore((state) => state.launcherBusy);
  const openDialog = useShellStore((state) => state.openDialog);
  const bridge = typeof window === 'undefined' ? undefined : window.veltoDesktop;

  return (
    <div className="velto-launcher" data-testid="project-launcher">
      <section className="velto-launcher-intro">
        <div className="velto-brand">
          <span className="velto-brand-mark" aria-hidden="true">
            V
          </span>
          <span>
            <span className="velto-brand-name">Velto</span>
            <span className="velto-brand-tag">2D GAME ENGINE</span>
          </span>
        </div>
        <div className="velto-launcher-copy">
          <div className="velto-kicker">PROJECT LAUNCHER</div>
          <h1>Bring your next 2D world to life.</h1>
          <p className="velto-muted">Start a new project or continue where you left off.</p>
          <div className="velto-launcher-actions">
            <Button variant="primary" size="large" icon={<Plus size={16} aria-hidden="true" />} disabled={busy} onClick={() => openDialog('new-project')}>
              New Project
            </Button>
            <Button size="large" icon={<FolderOpen size={16} aria-hidden="true" />} disabled={busy} onClick={() => void openProjectFromLauncher()}>
              Open Project
            </Button>
          </div>
        </div>
      </section>
      <section className="velto-launcher-recent">
        <StartScreen
          bridge={bridge}
          storage={storage}
          message={error}
          busy={busy}
          onOpenLocalWorkspace={(project) => adoptProject(project, 'local storage')}
          onOpenProjectFile={(opened) => adoptOpenedFile(opened)}
        />
      </section>
    </div>
  );
}
