// Creates a script from one of the templates, with a live preview of its source, and puts it in
// the folder the asset browser shows.
import { useMemo, useState } from 'react';
import type { DialogProps } from '../../editor/shell';
import { useAssetBrowserStore } from '../../editor/assets/assetBrowserStore';
import { useEditorStore } from '../../editor/store';
import { Dialog } from '../../editor/ui';
import { scriptFileName } from '../scriptAssets';
import { useScriptEditorStore } from '../scriptEditor/useScriptEditorStore';
import { SCRIPT_TEMPLATES, SCRIPT_TEMPLATE_CATEGORIES, findScriptTemplate, generateTemplateSource } from '../templates/scriptTemplates';
import './dialogs.css';

export default function CreateScriptDialog({ onClose }: DialogProps) {
  const [name, setName] = useState('NewScript');
  const [typed, setTyped] = useState(false);
  const [templateId, setTemplateId] = useState('empty-script');
  const [busy, setBusy] = useState(false);
  const assets = useEditorStore((state) => state.project.assets);
  const template = findScriptTemplate(templateId);
  const fileName = scriptFileName(name);
  const exists = assets.some((asset) => asset.name.toLowerCase() === fileName.toLowerCase());
  const source = useMemo(() => generateTemplateSource(templateId, fileName), [templateId, fileName]);

  const choose = (id: string) => {
    setTemplateId(id);
    if (!typed) setName(findScriptTemplate(id).defaultName);
  };
  const create = async () => {
    if (exists || busy) return;
    setBusy(true);
    const folderId = useAssetBrowserStore.getState().currentFolderId;
    const id = await useScriptEditorStore.getState().createScript(name, templateId);
    setBusy(false);
    if (!id) return;
    if (folderId) useEditorStore.getState().moveAssetsToFolder([id], folderId);
    onClose();
  };

  return (
    <Dialog
      title="Create TypeScript Script"
      closeLabel="Close"
      onClose={onClose}
      busy={busy}
      width={900}
      className="velto-create-script"
      footer={
        <>
          <span className="velto-toolbar-spacer" />
          <button type="button" className="velto-button" onClick={onClose} disabled={busy}>
            Cancel
          </button>
          <button type="button" className="velto-button velto-button-primary" onClick={() => void create()} disabled={exists || busy}>
            {busy ? 'Creating...' : 'Create Script'}
          </button>
        </>
      }
    >
      <div className="velto-create-grid">
        <div className="velto-create-form">
          <label className="velto-field">
            <span className="velto-field-label">Name</span>
            <input
              data-autofocus
              className="velto-input"
              value={name}
              onChange={(event) => {
                setTyped(true);
                setName(event.target.value);
              }}
              onKeyDown={(event) => {
                if (event.key === 'Enter') void create();
              }}
            />
          </label>
          {exists ? (
            <p className="velto-field-error" role="alert">
              {fileName} already exists.
            </p>
          ) : (
            <p className="velto-muted velto-field-note">Creates scripts/{fileName}</p>
          )}
          <div className="velto-field-label">Template</div>
          <div className="velto-chosen-template">
            <strong>{template.name}</strong>
            <span className="velto-muted">{template.description}</span>
          </div>
          <div className="velto-template-browser" role="listbox" aria-label="Script templates">
            {SCRIPT_TEMPLATE_CATEGORIES.map((category) => (
              <div key={category} role="group" aria-label={category}>
                <div className="velto-kicker">{category}</div>
                {SCRIPT_TEMPLATES.filter((entry) => entry.category === category).map((entry) => (
                  <button
                    key={entry.id}
                    type="button"
                    role="option"
                    aria-selected={entry.id === templateId}
                    className="velto-template-option"
                    onClick={() => choose(entry.id)}
                  >
                    <span className="velto-template-name">{entry.name}</span>
                    <span className="velto-muted">{entry.description}</span>
                  </button>
                ))}
              </div>
            ))}
          </div>
        </div>
        <div className="velto-create-preview" aria-label="Template preview">
          <div className="velto-preview-header">
            <span>Preview · {template.name}</span>
            <span className="velto-mono velto-muted">{fileName}</span>
          </div>
          <pre className="velto-preview-source">{source}</pre>
        </div>
      </div>
    </Dialog>
  );
}
