// "Choose a template": one entry per project template; a click chooses, a
// double-click creates. The created document replaces the current one.
import { useState } from 'react';
import { Compass, Footprints, Square } from 'lucide-react';
import { PROJECT_TEMPLATES } from '../../engine/project/templates';
import { errorMessage } from '../../shared/utils/errors';
import { compileScriptAsset } from '../../script-workspace/compiler/compileScriptAsset';
import { Button, Dialog } from '../ui';
import type { DialogProps } from './dialogs';
import { createProjectFromDialog } from './newProject';
import { adoptProject } from './projectRoutes';

const ICONS: Record<string, typeof Square> = { empty: Square, platformer: Footprints, topdown: Compass };

export default function NewProjectDialog({ onClose }: DialogProps) {
  const [chosen, setChosen] = useState('platformer');
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<string | null>(null);

  const create = async (templateId: string) => {
    setBusy(true);
    setError(null);
    try {
      const project = await createProjectFromDialog(templateId, compileScriptAsset);
      adoptProject(project, null);
      onClose();
    } catch (reason) {
      setError(errorMessage(reason, 'Project creation failed'));
      setBusy(false);
    }
  };

  return (
    <Dialog
      kicker="NEW WORKSPACE"
      title="Choose a template"
      closeLabel="Close template window"
      onClose={onClose}
      busy={busy}
      width={720}
      footer={
        <>
          <span className="velto-dialog-footer-note" data-error={error !== null} role={error ? 'alert' : undefined}>
            {error ?? 'Creating a project replaces the current workspace. Save first if needed.'}
          </span>
          <Button disabled={busy} onClick={onClose}>
            Cancel
          </Button>
          <Button variant="primary" disabled={busy} onClick={() => void create(chosen)}>
            {busy ? 'Creating…' : 'Create'}
          </Button>
        </>
      }
    >
      <div className="velto-template-grid" role="listbox" aria-label="Project templates">
        {PROJECT_TEMPLATES.map((template) => {
          const Icon = ICONS[template.id] ?? Square;
          const selected = template.id === chosen;
          return (
            <button
              key={template.id}
              type="button"
              role="option"
              aria-selected={selected}
              className="velto-template"
              disabled={busy}
              data-autofocus={selected ? true : undefined}
              onClick={() => setChosen(template.id)}
              onDoubleClick={() => {
                setChosen(template.id);
                void create(template.id);
              }}
            >
              <span className="velto-template-icon" aria-hidden="true">
                <Icon size={22} />
              </span>
              <span className="velto-template-name">{template.name}</span>
              <span className="velto-template-description">{template.description}</span>
              <span className="velto-template-features">
                {template.features.map((feature) => (
                  <span key={feature} className="velto-chip">
                    {feature}
                  </span>
                ))}
              </span>
            </button>
          );
        })}
      </div>
    </Dialog>
  );
}
